// An open registry key, closed with RegCloseKey. The predefined roots
// (HKEY_CURRENT_USER...) are never owned: keep them as plain HKEY.
#pragma once

#include "win/ScopedGeneric.h"

namespace win {

struct RegKeyTraits {
  using Handle = HKEY;
  static Handle Null() { return nullptr; }
  static bool IsValid(Handle aKey) {
    return aKey != nullptr && aKey != reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE);
  }
  static void Close(Handle aKey) { ::RegCloseKey(aKey); }
};

class ScopedRegKey : public ScopedGeneric<RegKeyTraits> {
 public:
  using ScopedGeneric::ScopedGeneric;

  // Creates or opens aParent\aSubKey (non-volatile), replacing the key held.
  // The registry's error code.
  LONG Create(HKEY aParent, const wchar_t* aSubKey, REGSAM aAccess = KEY_ALL_ACCESS) {
    return ::RegCreateKeyExW(aParent, aSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, aAccess,
                             nullptr, Receive(), nullptr);
  }

  // Opens an existing aParent\aSubKey, replacing the key held.
  LONG Open(HKEY aParent, const wchar_t* aSubKey, REGSAM aAccess) {
    return ::RegOpenKeyExW(aParent, aSubKey, 0, aAccess, Receive());
  }
};

}  // namespace win
