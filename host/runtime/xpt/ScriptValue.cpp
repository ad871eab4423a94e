#include "host/runtime/xpt/ScriptValue.h"

namespace xpt {

ScriptValue ScriptValue::Bool(bool aValue) {
  ScriptValue value;
  value.kind = Kind::kBool;
  value.boolean = aValue;
  return value;
}

ScriptValue ScriptValue::Number(int64_t aValue) {
  ScriptValue value;
  value.kind = Kind::kNumber;
  value.number = aValue;
  return value;
}

ScriptValue ScriptValue::String(std::string aText) {
  ScriptValue value;
  value.kind = Kind::kString;
  value.text = std::move(aText);
  return value;
}

ScriptValue ScriptValue::WString(std::wstring aText) {
  ScriptValue value;
  value.kind = Kind::kWString;
  value.wide = std::move(aText);
  return value;
}

ScriptValue ScriptValue::Object(nsISupports* aObject) {
  if (!aObject) return Null();
  ScriptValue value;
  value.kind = Kind::kObject;
  value.object = ComPtr<nsISupports>(aObject);
  return value;
}

ScriptValue ScriptValue::Array(std::vector<ScriptValue> aItems) {
  ScriptValue value;
  value.kind = Kind::kArray;
  value.items = std::move(aItems);
  return value;
}

const char* ScriptValue::KindName() const {
  switch (kind) {
    case Kind::kNull: return "null";
    case Kind::kBool: return "a boolean";
    case Kind::kNumber: return "a number";
    case Kind::kString: return "a string";
    case Kind::kWString: return "a wide string";
    case Kind::kObject: return "an object";
    case Kind::kArray: return "an array";
  }
  return "a value";
}

}  // namespace xpt
