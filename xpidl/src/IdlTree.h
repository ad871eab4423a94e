// The declarations of one compilation: the main IDL file and everything it
// includes, as the parser read them. The builder checks and types them; no
// writer reads this tree directly.
#pragma once

#include <string>
#include <vector>

#include "IdlError.h"

namespace xpidl {

// A name inside [ ... ] with its optional argument: uuid(...), size_is(n).
struct IdlAttribute {
  std::string name;
  std::string argument;
  bool hasArgument = false;
  SourcePos pos;
};

struct IdlParam {
  std::string direction;  // "in", "out" or "inout"
  std::vector<IdlAttribute> attributes;
  std::string type;  // as written, spaces collapsed: "unsigned long"
  std::string name;
  SourcePos pos;
};

struct IdlMember {
  enum class Kind { kMethod, kAttribute };
  Kind kind = Kind::kMethod;
  std::vector<IdlAttribute> attributes;
  bool readonly = false;
  std::string type;  // the result of a method, the type of an attribute
  std::string name;
  std::vector<IdlParam> params;
  SourcePos pos;
};

struct IdlInterface {
  std::string name;
  std::string parent;  // empty for a root
  std::vector<IdlAttribute> attributes;
  std::vector<IdlMember> members;
  bool fromInclude = false;
  SourcePos pos;
};

struct IdlForward {
  std::string name;
  bool fromInclude = false;
  SourcePos pos;
};

struct IdlNative {
  std::string name;
  std::string cppType;
  std::vector<IdlAttribute> attributes;
  bool fromInclude = false;
  SourcePos pos;
};

struct IdlUnit {
  std::string mainFile;
  std::vector<IdlInterface> interfaces;
  std::vector<IdlForward> forwards;
  std::vector<IdlNative> natives;
};

}  // namespace xpidl
