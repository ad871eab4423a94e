// The script bridge: an object seen through one scriptable interface of
// the host's typelibs. Methods and attributes are found by name, the
// arguments are checked against the params, and the call goes to the
// vtable slot the typelib names with the words laid out as the param
// types say (x86 __stdcall: the object, then each param's word(s)).
#pragma once

#include <string>
#include <vector>

#include "host/runtime/xpt/InterfaceInfo.h"
#include "host/runtime/xpt/ScriptValue.h"
#include "platform/ComPtr.h"
#include "platform/nscore.h"

namespace xpt {

struct CallResult {
  // Set when the call was refused before it was made (a wrong argument, an
  // unknown name, a type the bridge cannot lay out) or when the callee did
  // not take the words the typelib describes; rv is then a failure too.
  std::string error;
  nsresult rv = NS_OK;
  // The out-retval param, if any.
  ScriptValue value;
  // The other out params, in order.
  std::vector<ScriptValue> outs;

  bool ok() const { return error.empty() && NS_SUCCEEDED(rv); }
};

// A method found by name along the parent chain, with its slot.
struct FoundMethod {
  const InterfaceInfo* owner = nullptr;
  const Method* method = nullptr;
  unsigned slot = 0;
};

class ScriptObject {
 public:
  ScriptObject() = default;
  // aObject's face for aInterface (QueryInterface with its IID). Fails with
  // aError when the interface is not scriptable or cannot be used, or the
  // object does not implement it.
  static bool Wrap(nsISupports* aObject, const InterfaceInfo& aInterface, ScriptObject& aResult,
                   std::string& aError);

  // A method (no attribute), an attribute's getter, an attribute's setter.
  CallResult Call(const std::string& aName, const std::vector<ScriptValue>& aArguments) const;
  CallResult Get(const std::string& aAttribute) const;
  CallResult Set(const std::string& aAttribute, const ScriptValue& aValue) const;

  // The first method named aName (getter first for an attribute) that a
  // script can see; null owner when there is none.
  FoundMethod Find(const std::string& aName, uint8_t aAccessorFlag) const;

  const InterfaceInfo* info() const { return mInterface; }
  nsISupports* object() const { return mObject.Get(); }
  explicit operator bool() const { return mObject && mInterface; }

 private:
  CallResult Invoke(const FoundMethod& aMethod, const std::vector<ScriptValue>& aArguments) const;

  ComPtr<nsISupports> mObject;  // the pointer of mInterface's vtable
  const InterfaceInfo* mInterface = nullptr;
};

// Whether scripts can see aMethod at all (not hidden, not notxpcom) and,
// when not, why.
std::string HiddenReason(const Method& aMethod);

// For messages and listings: "wstring", "nsISupports", "wstring[]"...
std::string TypeName(const InterfaceInfo& aInterface, const Type& aType);

}  // namespace xpt
