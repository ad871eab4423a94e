// The host's interface-information service: every interface the type
// libraries of its components folders describe, with parents and the
// interfaces their methods name resolved across those files, as a
// browser's runtime knows them before its script bridge calls anything.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/runtime/xpt/Typelib.h"

namespace xpt {

class InterfaceInfo;
class InterfaceInfoService;

// An interface named by a typelib: by IID when it has one, else by name.
struct Reference {
  std::string name;
  nsIID iid{};
};

class InterfaceInfo {
 public:
  const std::string& name() const { return mName; }
  const nsIID& iid() const { return mIID; }
  // The typelib that describes it ("(built in)" for nsISupports).
  const std::string& file() const { return mFile; }
  // nsISupports, which the host knows without a typelib.
  bool builtIn() const { return mBuiltIn; }
  bool scriptable() const { return mFlags & kInterfaceScriptable; }
  uint8_t flags() const { return mFlags; }
  // Null for nsISupports, and when the parent is unknown (see problem()).
  const InterfaceInfo* parent() const { return mParent; }
  // Why scripts cannot use it (a parent no typelib describes, a parent
  // chain that does not reach nsISupports); empty when they can.
  const std::string& problem() const { return mProblem; }
  // Its own methods, in vtable order; the first sits at slot methodBase().
  const std::vector<Method>& methods() const { return mMethods; }
  const std::vector<Constant>& constants() const { return mConstants; }
  unsigned methodBase() const { return mMethodBase; }
  // What an interface type of one of its methods names.
  const Reference& ReferenceOf(const Type& aType) const { return mReferences.at(aType.interfaceIndex); }
  // The interface it names as described by a typelib; null when none does.
  const InterfaceInfo* InterfaceOf(const Type& aType) const;

 private:
  friend class InterfaceInfoService;
  std::string mName;
  nsIID mIID{};
  std::string mFile;
  bool mBuiltIn = false;
  uint8_t mFlags = 0;
  Reference mParentReference;
  bool mRoot = false;
  const InterfaceInfo* mParent = nullptr;
  std::string mProblem;
  std::vector<Method> mMethods;
  std::vector<Constant> mConstants;
  unsigned mMethodBase = 0;
  std::vector<Reference> mReferences;  // the typelib's directory
  const InterfaceInfoService* mService = nullptr;
};

class InterfaceInfoService {
 public:
  // Knows nsISupports from the start, as the runtime's own typelib gives it.
  InterfaceInfoService();
  InterfaceInfoService(const InterfaceInfoService&) = delete;
  InterfaceInfoService& operator=(const InterfaceInfoService&) = delete;

  // Reads every .xpt file of aFolder (in name order), then resolves.
  void LoadFolder(const std::wstring& aFolder);
  // Adds the interfaces of one typelib's bytes; aFile names it in messages.
  // A refused file adds nothing. Call Resolve() after the last one.
  bool AddTypelib(const std::string& aFile, const uint8_t* aData, size_t aSize);
  // Links parents and computes slots over everything added so far.
  void Resolve();

  // By name or by IID; null when no typelib describes it.
  const InterfaceInfo* Find(const std::string& aName) const;
  const InterfaceInfo* Find(const nsIID& aIID) const;
  const InterfaceInfo* Find(const Reference& aReference) const;
  // Every interface, by name.
  std::vector<const InterfaceInfo*> Interfaces() const;
  // One line per refused file or ignored interface: "FILE: FAULT".
  const std::vector<std::string>& messages() const { return mMessages; }
  // The typelib files read (those refused included).
  const std::vector<std::string>& files() const { return mFiles; }

 private:
  void Add(std::unique_ptr<InterfaceInfo> aInterface);

  std::vector<std::unique_ptr<InterfaceInfo>> mInterfaces;
  std::map<std::string, InterfaceInfo*> mByName;
  std::map<std::string, InterfaceInfo*> mByIID;
  std::vector<std::string> mMessages;
  std::vector<std::string> mFiles;
};

}  // namespace xpt
