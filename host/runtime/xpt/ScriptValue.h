// A value as a script hands it to the bridge or gets it back: null, a
// boolean, a number, a text (narrow or wide), an object or a list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ComPtr.h"
#include "platform/nsISupports.h"

namespace xpt {

struct ScriptValue {
  enum class Kind { kNull, kBool, kNumber, kString, kWString, kObject, kArray };

  Kind kind = Kind::kNull;
  bool boolean = false;
  int64_t number = 0;
  std::string text;  // kString
  std::wstring wide;  // kWString
  ComPtr<nsISupports> object;
  std::vector<ScriptValue> items;

  static ScriptValue Null() { return ScriptValue(); }
  static ScriptValue Bool(bool aValue);
  static ScriptValue Number(int64_t aValue);
  static ScriptValue String(std::string aText);
  static ScriptValue WString(std::wstring aText);
  static ScriptValue Object(nsISupports* aObject);
  static ScriptValue Array(std::vector<ScriptValue> aItems);

  // For messages: "a number", "a wide string"...
  const char* KindName() const;
};

}  // namespace xpt
