// The preference store: typed values by full name, branches as views below a
// root, and the profile's prefs file ("prefs.js"), rewritten on every change.
#pragma once

#include <map>
#include <string>

#include "host/runtime/HostObject.h"
#include "host/runtime/NotImplemented.h"
#include "platform/ComPtr.h"
#include "platform/nsIPrefBranch.h"
#include "platform/nsIPrefService.h"

// One typed value. The type tells which field counts: text for a string, number for an int or
// bool. PrefStore::Set compares all three fields, so leave the unused one at its default.
struct PrefValue {
  PRInt32 type = nsIPrefBranch::PREF_INVALID;
  PRInt32 number = 0;  // int, or 0/1 for a bool
  std::string text;
};

// The map of values and its file. It does not check types: Set replaces a value of any type, and
// the rule against changing type is kept by PrefBranch::Store.
class PrefStore {
 public:
  explicit PrefStore(std::wstring aFile) : mFile(std::move(aFile)) {}

  // Returns null when the name isn't set. The pointer leads into the map, so don't keep it past a
  // Clear, ClearAll or reload.
  const PrefValue* Find(const std::string& aName) const;
  void Set(const std::string& aName, const PrefValue& aValue);
  // Returns whether the name was set; only then is the file rewritten.
  bool Clear(const std::string& aName);
  void ClearAll();

  // Reads aFile (the profile's file when empty); values it names replace ours.
  bool ReadFile(const std::wstring& aFile);
  // Writes to exactly the path given; unlike ReadFile, it does not replace an empty one with the
  // profile's file.
  bool WriteFile(const std::wstring& aFile) const;
  const std::wstring& file() const { return mFile; }

  static bool ParseLine(const std::string& aLine, std::string& aName, PrefValue& aValue);
  static std::string FormatLine(const std::string& aName, const PrefValue& aValue);

 private:
  std::wstring mFile;
  std::map<std::string, PrefValue> mValues;
};

// Holds no values of its own, so branches with overlapping roots see each other's changes at once.
class PrefBranch final : public HostObject<nsIPrefBranch> {
 public:
  PrefBranch(PrefStore& aStore, std::string aRoot, nsISupports* aOwner)
      : mStore(aStore), mRoot(std::move(aRoot)), mOwner(aOwner) {}

  NS_IMETHOD GetRoot(char** aRoot) override;
  NS_IMETHOD GetPrefType(const char* aPrefName, PRInt32* aResult) override;
  NS_IMETHOD GetBoolPref(const char* aPrefName, PRBool* aResult) override;
  NS_IMETHOD SetBoolPref(const char* aPrefName, PRInt32 aValue) override;
  NS_IMETHOD GetCharPref(const char* aPrefName, char** aResult) override;
  NS_IMETHOD SetCharPref(const char* aPrefName, const char* aValue) override;
  NS_IMETHOD GetIntPref(const char* aPrefName, PRInt32* aResult) override;
  NS_IMETHOD SetIntPref(const char* aPrefName, PRInt32 aValue) override;
  NS_IMETHOD ClearUserPref(const char* aPrefName) override;
  NS_IMETHOD PrefHasUserValue(const char* aPrefName, PRBool* aResult) override;

  // What nothing here calls.
  HOST_NOT_IMPLEMENTED(GetComplexValue(const char*, const nsIID&, void**))
  HOST_NOT_IMPLEMENTED(SetComplexValue(const char*, const nsIID&, nsISupports*))
  HOST_NOT_IMPLEMENTED(LockPref(const char*))
  HOST_NOT_IMPLEMENTED(PrefIsLocked(const char*, PRBool*))
  HOST_NOT_IMPLEMENTED(UnlockPref(const char*))
  HOST_NOT_IMPLEMENTED(DeleteBranch(const char*))
  HOST_NOT_IMPLEMENTED(GetChildList(const char*, PRUint32*, char***))
  HOST_NOT_IMPLEMENTED(ResetBranch(const char*))

 private:
  // Null unless the preference is set and has type aType.
  const PrefValue* Lookup(const char* aPrefName, PRInt32 aType) const;
  nsresult Store(const char* aPrefName, const PrefValue& aValue);

  // A plain reference into the PrefService, valid only as long as mOwner holds that service.
  PrefStore& mStore;
  std::string mRoot;
  ComPtr<nsISupports> mOwner;  // keeps the store's service alive
};

// Owns the store and hands out branches. It keeps no list of them, so the reference each branch
// holds on the service makes no cycle.
class PrefService final : public HostObject<nsIPrefService> {
 public:
  // Only records the path; nothing is loaded until ReadUserPrefs is called.
  explicit PrefService(std::wstring aFile);

  NS_IMETHOD ReadUserPrefs(nsIFile* aFile) override;
  NS_IMETHOD ResetUserPrefs() override;
  NS_IMETHOD SavePrefFile(nsIFile* aFile) override;
  NS_IMETHOD GetBranch(const char* aPrefRoot, nsIPrefBranch** aResult) override;

  // Direct access by full name, without a branch's type checks.
  PrefStore& store() { return mStore; }

  // What nothing here calls.
  HOST_NOT_IMPLEMENTED(ResetPrefs())
  HOST_NOT_IMPLEMENTED(GetDefaultBranch(const char*, nsIPrefBranch**))

 private:
  PrefStore mStore;
};
