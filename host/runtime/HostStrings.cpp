// The string container entry points the host exports.
#include <string>

#include "platform/nsStringAPI.h"

// Treats the first storage slot of a string container as a pointer to a heap string. The exported
// functions get at the text through this slot, so nothing else may write to it.
struct HostStringAccess {
  template <class S, class Text>
  static Text*& Storage(S& aString) {
    return reinterpret_cast<Text*&>(const_cast<S&>(aString).mStorage[0]);
  }
};

namespace {

// Creates the string on first use. A null slot means "no string yet", so the slot must be null
// before the first call.
template <class Text, class S>
Text& TextOf(S& aString) {
  Text*& storage = HostStringAccess::Storage<S, Text>(aString);
  if (!storage) storage = new Text();
  return *storage;
}

// Resets the slot after deleting, so a second finish does nothing and a later use starts with a
// new empty string.
template <class Text, class S>
void Finish(S& aString) {
  Text*& storage = HostStringAccess::Storage<S, Text>(aString);
  delete storage;
  storage = nullptr;
}

template <class Text, class S, class Char>
nsresult SetData(S& aString, const Char* aData, PRUint32 aLength) {
  Text& text = TextOf<Text>(aString);
  // Null data empties the string, whatever the length says.
  if (!aData) {
    text.clear();
    return NS_OK;
  }
  // The largest length means that the text ends at its first null character. Any other length is
  // taken literally, so 3 copies three units even if one of them is null.
  if (aLength == UINT32_MAX) {
    text.assign(aData);
  } else {
    text.assign(aData, aLength);
  }
  return NS_OK;
}

}  // namespace

extern "C" {

__declspec(dllexport) nsresult NS_CStringContainerInit(nsACString& aString) {
  TextOf<std::string>(aString);
  return NS_OK;
}

__declspec(dllexport) void NS_CStringContainerFinish(nsACString& aString) {
  Finish<std::string>(aString);
}

// The pointer belongs to the container and holds only until the string is changed or finished. The
// returned length leaves out the closing null.
__declspec(dllexport) PRUint32 NS_CStringGetData(const nsACString& aString,
                                                 const char** aData) {
  // Const is cast away because reading a container that has no string yet creates an empty one.
  const std::string& text = TextOf<std::string>(const_cast<nsACString&>(aString));
  *aData = text.c_str();
  return static_cast<PRUint32>(text.size());
}

__declspec(dllexport) nsresult NS_CStringSetData(nsACString& aString,
                                                 const char* aData,
                                                 PRUint32 aLength) {
  return SetData<std::string>(aString, aData, aLength);
}

// The wide functions mirror the narrow ones with std::wstring behind the slot. A container must
// stay with one family, since the slot doesn't record which type it points to.
__declspec(dllexport) nsresult NS_StringContainerInit(nsAString& aString) {
  TextOf<std::wstring>(aString);
  return NS_OK;
}

__declspec(dllexport) void NS_StringContainerFinish(nsAString& aString) {
  Finish<std::wstring>(aString);
}

// The length counts 16-bit units, not bytes, and a character outside the basic plane takes two.
__declspec(dllexport) PRUint32 NS_StringGetData(const nsAString& aString,
                                                const PRUnichar** aData) {
  const std::wstring& text = TextOf<std::wstring>(const_cast<nsAString&>(aString));
  *aData = text.c_str();
  return static_cast<PRUint32>(text.size());
}

__declspec(dllexport) nsresult NS_StringSetData(nsAString& aString,
                                                const PRUnichar* aData,
                                                PRUint32 aLength) {
  return SetData<std::wstring>(aString, aData, aLength);
}

}  // extern "C"
