#include "host/runtime/xpt/ScriptObject.h"

#include <cstring>
#include <list>

#include "host/runtime/xpt/StdcallThunk.h"
#include "platform/nsMemory.h"

namespace xpt {

namespace {

struct Range {
  int64_t low;
  int64_t high;
};

// The scalar types that travel in one stack word; false for the others.
bool ScalarRange(Tag aTag, Range& aRange) {
  switch (aTag) {
    case Tag::kInt8: aRange = {-128, 127}; return true;
    case Tag::kInt16: aRange = {-32768, 32767}; return true;
    case Tag::kInt32: aRange = {INT32_MIN, INT32_MAX}; return true;
    case Tag::kUint8:
    case Tag::kChar: aRange = {0, 0xFF}; return true;
    case Tag::kUint16:
    case Tag::kWChar: aRange = {0, 0xFFFF}; return true;
    case Tag::kUint32: aRange = {0, UINT32_MAX}; return true;
    default: return false;
  }
}

// What one call holds until it returns: the argument words and what they
// point to.
class Frame {
 public:
  explicit Frame(const InterfaceInfo& aOwner) : mOwner(aOwner) {}

  // The word of an in value of aType, or the reason it cannot be passed.
  std::string In(const Type& aType, const ScriptValue& aValue, uint32_t& aWord) {
    Range range;
    const bool pointer = aType.flags & kTypePointer;
    if (!pointer && ScalarRange(aType.tag, range)) {
      if (aValue.kind != ScriptValue::Kind::kNumber || aValue.number < range.low ||
          aValue.number > range.high)
        return "expects a " + TypeName(mOwner, aType) + " from " + std::to_string(range.low) +
               " to " + std::to_string(range.high) + ", not " +
               (aValue.kind == ScriptValue::Kind::kNumber ? std::to_string(aValue.number)
                                                          : aValue.KindName());
      aWord = static_cast<uint32_t>(aValue.number);
      return std::string();
    }
    if (!pointer && aType.tag == Tag::kBool) {
      if (aValue.kind != ScriptValue::Kind::kBool) return Expected(aType, aValue);
      aWord = aValue.boolean ? 1 : 0;
      return std::string();
    }
    if (!pointer) return "the bridge cannot pass a " + TypeName(mOwner, aType);
    if (aValue.kind == ScriptValue::Kind::kNull &&
        (aType.tag == Tag::kString || aType.tag == Tag::kWString ||
         aType.tag == Tag::kInterface || aType.tag == Tag::kArray)) {
      aWord = 0;
      return std::string();
    }
    switch (aType.tag) {
      case Tag::kString:
        if (aValue.kind != ScriptValue::Kind::kString) return Expected(aType, aValue);
        if (aValue.text.find('\0') != std::string::npos) return "a string holds a NUL";
        mStrings.push_back(aValue.text);
        aWord = reinterpret_cast<uint32_t>(mStrings.back().c_str());
        return std::string();
      case Tag::kWString:
        if (aValue.kind != ScriptValue::Kind::kWString) return Expected(aType, aValue);
        if (aValue.wide.find(L'\0') != std::wstring::npos) return "a wide string holds a NUL";
        mWides.push_back(aValue.wide);
        aWord = reinterpret_cast<uint32_t>(mWides.back().c_str());
        return std::string();
      case Tag::kInterface: {
        if (aValue.kind != ScriptValue::Kind::kObject) return Expected(aType, aValue);
        const InterfaceInfo* target = mOwner.InterfaceOf(aType);
        if (!target)
          return "the type " + mOwner.ReferenceOf(aType).name + " is described by no typelib";
        ComPtr<nsISupports> face;
        if (NS_FAILED(aValue.object->QueryInterface(target->iid(), face.ReceiveVoid())) || !face)
          return "the object is no " + target->name();
        aWord = reinterpret_cast<uint32_t>(face.Get());
        mObjects.push_back(std::move(face));
        return std::string();
      }
      case Tag::kArray: {
        if (aValue.kind != ScriptValue::Kind::kArray) return Expected(aType, aValue);
        std::vector<uint32_t> words(aValue.items.size());
        for (size_t i = 0; i < words.size(); ++i) {
          const std::string wrong = In(aType.element.at(0), aValue.items[i], words[i]);
          if (!wrong.empty()) return "item " + std::to_string(i) + ": " + wrong;
        }
        mArrays.push_back(std::move(words));
        aWord = reinterpret_cast<uint32_t>(mArrays.back().data());
        return std::string();
      }
      default:
        return "the bridge cannot pass a " + TypeName(mOwner, aType);
    }
  }

  // The word of an out param of aType: the address of a zeroed slot.
  std::string Out(const Type& aType, uint32_t& aWord) {
    Range range;
    const bool pointer = aType.flags & kTypePointer;
    const bool supported =
        pointer ? (aType.tag == Tag::kString || aType.tag == Tag::kWString ||
                   aType.tag == Tag::kInterface)
                : (ScalarRange(aType.tag, range) || aType.tag == Tag::kBool);
    if (!supported) return "the bridge cannot receive a " + TypeName(mOwner, aType);
    mOuts.push_back(0);
    aWord = reinterpret_cast<uint32_t>(&mOuts.back());
    return std::string();
  }

  // The value the callee left in out slot aWord; frees what it allocated.
  static ScriptValue Received(const Type& aType, uint32_t aWord) {
    const void* slot = reinterpret_cast<const void*>(aWord);
    uint32_t raw = 0;
    std::memcpy(&raw, slot, sizeof(raw));
    if (aType.flags & kTypePointer) {
      if (!raw) return ScriptValue::Null();
      switch (aType.tag) {
        case Tag::kString: {
          char* text = reinterpret_cast<char*>(raw);
          ScriptValue value = ScriptValue::String(text);
          nsMemory::Free(text);
          return value;
        }
        case Tag::kWString: {
          PRUnichar* text = reinterpret_cast<PRUnichar*>(raw);
          ScriptValue value = ScriptValue::WString(reinterpret_cast<const wchar_t*>(text));
          nsMemory::Free(text);
          return value;
        }
        default: {
          // The callee's reference becomes the value's.
          ComPtr<nsISupports> object = ComPtr<nsISupports>::Adopt(reinterpret_cast<nsISupports*>(raw));
          return ScriptValue::Object(object.Get());
        }
      }
    }
    switch (aType.tag) {
      case Tag::kBool: return ScriptValue::Bool(raw != 0);
      case Tag::kInt8: return ScriptValue::Number(static_cast<int8_t>(raw));
      case Tag::kInt16: return ScriptValue::Number(static_cast<int16_t>(raw));
      case Tag::kInt32: return ScriptValue::Number(static_cast<int32_t>(raw));
      case Tag::kUint8:
      case Tag::kChar: return ScriptValue::Number(static_cast<uint8_t>(raw));
      case Tag::kUint16:
      case Tag::kWChar: return ScriptValue::Number(static_cast<uint16_t>(raw));
      default: return ScriptValue::Number(raw);
    }
  }

  std::string Expected(const Type& aType, const ScriptValue& aValue) const {
    return "expects a " + TypeName(mOwner, aType) + ", not " + aValue.KindName();
  }

 private:
  const InterfaceInfo& mOwner;
  // Lists: what they hold stays where it is while more is added.
  std::list<std::string> mStrings;
  std::list<std::wstring> mWides;
  std::list<std::vector<uint32_t>> mArrays;
  std::list<uint64_t> mOuts;
  std::vector<ComPtr<nsISupports>> mObjects;
};

CallResult Refused(std::string aError) {
  CallResult result;
  result.error = std::move(aError);
  result.rv = NS_ERROR_INVALID_ARG;
  return result;
}

}  // namespace

std::string HiddenReason(const Method& aMethod) {
  if (aMethod.flags & kMethodHidden) return "it is [noscript]";
  if (aMethod.flags & kMethodNotXPCOM) return "it is [notxpcom]";
  return std::string();
}

std::string TypeName(const InterfaceInfo& aInterface, const Type& aType) {
  switch (aType.tag) {
    case Tag::kInt8: return "int8";
    case Tag::kInt16: return "short";
    case Tag::kInt32: return "long";
    case Tag::kInt64: return "long long";
    case Tag::kUint8: return "octet";
    case Tag::kUint16: return "unsigned short";
    case Tag::kUint32: return "unsigned long";
    case Tag::kUint64: return "unsigned long long";
    case Tag::kFloat: return "float";
    case Tag::kDouble: return "double";
    case Tag::kBool: return "boolean";
    case Tag::kChar: return "char";
    case Tag::kWChar: return "wchar";
    case Tag::kVoid: return aType.flags & kTypePointer ? "void*" : "void";
    case Tag::kIID: return aType.flags & kTypeReference ? "nsIIDRef" : "nsIID";
    case Tag::kDOMString: return "DOMString";
    case Tag::kString:
    case Tag::kStringSized: return "string";
    case Tag::kWString:
    case Tag::kWStringSized: return "wstring";
    case Tag::kInterface: return aInterface.ReferenceOf(aType).name;
    case Tag::kInterfaceIs: return "nsQIResult";
    case Tag::kArray: return TypeName(aInterface, aType.element.at(0)) + "[]";
    case Tag::kUTF8String: return "AUTF8String";
    case Tag::kCString: return "ACString";
    case Tag::kAString: return "AString";
  }
  return "?";
}

bool ScriptObject::Wrap(nsISupports* aObject, const InterfaceInfo& aInterface,
                        ScriptObject& aResult, std::string& aError) {
  aResult = ScriptObject();
  if (!aInterface.scriptable()) {
    aError = aInterface.name() + " is not scriptable";
    return false;
  }
  if (!aInterface.problem().empty()) {
    aError = aInterface.name() + " cannot be used: " + aInterface.problem();
    return false;
  }
  ComPtr<nsISupports> face;
  if (!aObject || NS_FAILED(aObject->QueryInterface(aInterface.iid(), face.ReceiveVoid())) ||
      !face) {
    aError = "the object does not implement " + aInterface.name();
    return false;
  }
  aResult.mObject = face;
  aResult.mInterface = &aInterface;
  return true;
}

FoundMethod ScriptObject::Find(const std::string& aName, uint8_t aAccessorFlag) const {
  for (const InterfaceInfo* at = mInterface; at; at = at->parent()) {
    const std::vector<Method>& methods = at->methods();
    for (size_t i = 0; i < methods.size(); ++i) {
      const Method& method = methods[i];
      if (method.name != aName || !HiddenReason(method).empty()) continue;
      if ((method.flags & (kMethodGetter | kMethodSetter)) != aAccessorFlag) continue;
      return FoundMethod{at, &method, at->methodBase() + static_cast<unsigned>(i)};
    }
  }
  return FoundMethod();
}

CallResult ScriptObject::Call(const std::string& aName,
                              const std::vector<ScriptValue>& aArguments) const {
  if (!*this) return Refused("no object");
  const FoundMethod found = Find(aName, 0);
  if (found.method) return Invoke(found, aArguments);
  if (Find(aName, kMethodGetter).method)
    return Refused(mInterface->name() + "." + aName + " is an attribute, not a method");
  return Refused(mInterface->name() + " has no method " + aName);
}

CallResult ScriptObject::Get(const std::string& aAttribute) const {
  if (!*this) return Refused("no object");
  const FoundMethod found = Find(aAttribute, kMethodGetter);
  if (found.method) return Invoke(found, {});
  if (Find(aAttribute, 0).method)
    return Refused(mInterface->name() + "." + aAttribute + " is a method, not an attribute");
  return Refused(mInterface->name() + " has no attribute " + aAttribute);
}

CallResult ScriptObject::Set(const std::string& aAttribute, const ScriptValue& aValue) const {
  if (!*this) return Refused("no object");
  const FoundMethod found = Find(aAttribute, kMethodSetter);
  if (found.method) return Invoke(found, {aValue});
  if (Find(aAttribute, kMethodGetter).method)
    return Refused(mInterface->name() + "." + aAttribute + " is read-only");
  return Refused(mInterface->name() + " has no attribute " + aAttribute);
}

CallResult ScriptObject::Invoke(const FoundMethod& aFound,
                                const std::vector<ScriptValue>& aArguments) const {
  const Method& method = *aFound.method;
  const std::string name = mInterface->name() + "." + method.name;
  const std::vector<Param>& params = method.params;
  const size_t given = params.size() - (!params.empty() && params.back().retval() ? 1 : 0);
  if (aArguments.size() != given)
    return Refused(name + " takes " + std::to_string(given) + " argument" +
                   (given == 1 ? "" : "s") + ", not " + std::to_string(aArguments.size()));
  Frame frame(*aFound.owner);
  std::vector<uint32_t> words(1 + params.size());
  words[0] = reinterpret_cast<uint32_t>(mObject.Get());
  for (size_t i = 0; i < params.size(); ++i) {
    const Param& param = params[i];
    const std::string where = name + ", argument " + std::to_string(i + 1) + ": ";
    if ((param.flags & kParamDipper) || (param.in() && param.out()))
      return Refused(where + "the bridge cannot pass an in-out or dipper param");
    std::string wrong;
    if (param.out()) {
      if (i < given && aArguments[i].kind != ScriptValue::Kind::kNull)
        return Refused(where + "an out param takes null, not " + aArguments[i].KindName());
      wrong = frame.Out(param.type, words[i + 1]);
    } else {
      wrong = frame.In(param.type, aArguments[i], words[i + 1]);
    }
    if (!wrong.empty()) return Refused(where + wrong);
  }
  // An array must hold at least as many items as its size says.
  for (size_t i = 0; i < params.size(); ++i) {
    const Type& type = params[i].type;
    if (!params[i].in() || type.tag != Tag::kArray) continue;
    if (params[type.argument].out() ||
        aArguments[type.argument].kind != ScriptValue::Kind::kNumber)
      return Refused(name + ": the size of argument " + std::to_string(i + 1) +
                     " is no in number");
    const ScriptValue& count = aArguments[type.argument];
    const size_t items = aArguments[i].kind == ScriptValue::Kind::kArray ? aArguments[i].items.size() : 0;
    if (static_cast<uint64_t>(count.number) > items)
      return Refused(name + ": argument " + std::to_string(type.argument + 1) + " says " +
                     std::to_string(count.number) + " items, argument " + std::to_string(i + 1) +
                     " holds " + std::to_string(items));
  }
  void* const* vtable = *reinterpret_cast<void* const* const*>(mObject.Get());
  uint32_t popped = 0;
  CallResult result;
  result.rv = static_cast<nsresult>(
      XptCallStdcall(vtable[aFound.slot], words.data(), static_cast<uint32_t>(words.size()), &popped));
  if (popped != 4 * words.size()) {
    result.error = name + " (slot " + std::to_string(aFound.slot) + ") took " +
                   std::to_string(popped) + " bytes of arguments where the typelib lays out " +
                   std::to_string(4 * words.size()) + ": the typelib does not match the object";
    if (NS_SUCCEEDED(result.rv)) result.rv = NS_ERROR_FAILURE;
    return result;
  }
  if (NS_FAILED(result.rv)) return result;
  for (size_t i = 0; i < params.size(); ++i) {
    if (!params[i].out()) continue;
    ScriptValue value = Frame::Received(params[i].type, words[i + 1]);
    if (params[i].retval())
      result.value = std::move(value);
    else
      result.outs.push_back(std::move(value));
  }
  return result;
}

}  // namespace xpt
