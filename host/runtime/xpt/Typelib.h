// What one type library (.xpt, format 1.x) holds, read from its bytes: the
// interface directory with each resolved interface's descriptor. Plain C++
// without Windows; the reader checks every offset, index and argument number
// before it trusts it, and refuses what the browser's own runtime refuses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/nsID.h"

namespace xpt {

// The low five bits of a type descriptor's first byte.
enum class Tag : uint8_t {
  kInt8 = 0, kInt16, kInt32, kInt64, kUint8, kUint16, kUint32, kUint64, kFloat, kDouble,
  kBool, kChar, kWChar, kVoid, kIID, kDOMString, kString, kWString, kInterface,
  kInterfaceIs, kArray, kStringSized, kWStringSized, kUTF8String, kCString, kAString,
};
constexpr uint8_t kLastTag = static_cast<uint8_t>(Tag::kAString);

// Flags of a type descriptor's first byte.
constexpr uint8_t kTypePointer = 0x80;
constexpr uint8_t kTypeUniquePointer = 0x40;
constexpr uint8_t kTypeReference = 0x20;

struct Type {
  uint8_t flags = 0;  // kTypePointer...
  Tag tag = Tag::kVoid;
  // kInterface: 0-based index into the typelib's directory.
  uint16_t interfaceIndex = 0;
  // kInterfaceIs: the param holding the IID; kArray, kStringSized,
  // kWStringSized: the params holding the size and the length (0-based).
  uint8_t argument = 0;
  uint8_t lengthArgument = 0;
  // kArray: the element's type (never an array itself).
  std::vector<Type> element;
};

// Param flags.
constexpr uint8_t kParamIn = 0x80;
constexpr uint8_t kParamOut = 0x40;
constexpr uint8_t kParamRetval = 0x20;
constexpr uint8_t kParamShared = 0x10;
constexpr uint8_t kParamDipper = 0x08;

struct Param {
  uint8_t flags = 0;
  Type type;
  bool in() const { return flags & kParamIn; }
  bool out() const { return flags & kParamOut; }
  bool retval() const { return flags & kParamRetval; }
};

// Method flags.
constexpr uint8_t kMethodGetter = 0x80;
constexpr uint8_t kMethodSetter = 0x40;
constexpr uint8_t kMethodNotXPCOM = 0x20;
constexpr uint8_t kMethodConstructor = 0x10;
constexpr uint8_t kMethodHidden = 0x08;

struct Method {
  uint8_t flags = 0;
  std::string name;
  std::vector<Param> params;
  Param result;
  bool getter() const { return flags & kMethodGetter; }
  bool setter() const { return flags & kMethodSetter; }
};

struct Constant {
  std::string name;
  Type type;
  // The value, sign-extended for the signed types.
  int64_t value = 0;
};

// Interface flags.
constexpr uint8_t kInterfaceScriptable = 0x80;
constexpr uint8_t kInterfaceFunction = 0x40;

struct Descriptor {
  // 0-based directory index of the parent; -1 for a root.
  int parentIndex = -1;
  std::vector<Method> methods;
  std::vector<Constant> constants;
  uint8_t flags = 0;
};

struct Entry {
  nsIID iid{};
  std::string name;
  std::string nameSpace;
  bool resolved = false;  // false: described in another typelib
  Descriptor descriptor;  // when resolved
};

struct Typelib {
  uint8_t majorVersion = 0;
  uint8_t minorVersion = 0;
  std::vector<Entry> entries;
};

// Reads a whole file. On a fault returns false with aFault saying what and
// where ("interface 2 (nsIFoo), method 3: param type tag 27 is unknown").
// A file of a later major version reads as a typelib without interfaces,
// as the runtime treats it.
bool ReadTypelib(const uint8_t* aData, size_t aSize, Typelib& aTypelib, std::string& aFault);

// The IID in its braced lower-case text form.
std::string IIDText(const nsIID& aIID);
bool IsZeroIID(const nsIID& aIID);

}  // namespace xpt
