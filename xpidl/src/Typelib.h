// A type library as the .xpt format holds it: directory entries with their
// interface descriptors, methods, params and type descriptors. Interfaces
// are named here; the writer turns names into directory indexes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "IdlError.h"

namespace xpidl {

using Iid = std::array<uint8_t, 16>;  // in file order: m0, m1, m2 big-endian, then m3

// The IID of an interface known only by name.
inline bool IsZeroIid(const Iid& aIid) {
  for (uint8_t byte : aIid)
    if (byte) return false;
  return true;
}

namespace xpt {

// Type descriptor prefix bits and tags.
constexpr uint8_t kPointer = 0x80;
constexpr uint8_t kReference = 0x20;
constexpr uint8_t kTagInt32 = 2;
constexpr uint8_t kTagUint32 = 6;
constexpr uint8_t kTagBool = 10;
constexpr uint8_t kTagVoid = 13;
constexpr uint8_t kTagString = 16;
constexpr uint8_t kTagWString = 17;
constexpr uint8_t kTagInterface = 18;
constexpr uint8_t kTagArray = 20;

// Param flags.
constexpr uint8_t kIn = 0x80;
constexpr uint8_t kOut = 0x40;
constexpr uint8_t kRetval = 0x20;

// Method flags.
constexpr uint8_t kGetter = 0x80;
constexpr uint8_t kSetter = 0x40;
constexpr uint8_t kHidden = 0x08;

// Interface flags.
constexpr uint8_t kScriptable = 0x80;

}  // namespace xpt

struct TypeDesc {
  uint8_t prefix = 0;         // pointer bits | tag
  std::string interfaceName;  // tag 18
  uint8_t sizeIs = 0;         // tag 20: argument numbers
  uint8_t lengthIs = 0;
  std::vector<TypeDesc> element;  // tag 20: exactly one

  uint8_t Tag() const { return prefix & 0x1F; }
};

struct ParamDesc {
  uint8_t flags = 0;
  TypeDesc type;
};

struct MethodDesc {
  uint8_t flags = 0;
  std::string name;
  std::vector<ParamDesc> params;
  ParamDesc result;
};

struct InterfaceDesc {
  std::string parent;  // empty for a root
  std::vector<MethodDesc> methods;
  uint8_t flags = 0;
};

struct DirectoryEntry {
  Iid iid{};
  std::string name;
  bool resolved = false;
  InterfaceDesc descriptor;  // only when resolved
  SourcePos pos;             // its definition, or its first mention
};

struct Typelib {
  std::vector<DirectoryEntry> entries;
};

}  // namespace xpidl
