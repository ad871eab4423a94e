// Owns one registry key handle.
#pragma once

#include <windows.h>

class CRegistryKey {
 public:
  CRegistryKey() = default;
  CRegistryKey(const CRegistryKey&) = delete;
  CRegistryKey& operator=(const CRegistryKey&) = delete;
  CRegistryKey(CRegistryKey&& aOther) noexcept : mKey(aOther.mKey) { aOther.mKey = nullptr; }
  CRegistryKey& operator=(CRegistryKey&& aOther) noexcept {
    if (this != &aOther) {
      Close();
      mKey = aOther.mKey;
      aOther.mKey = nullptr;
    }
    return *this;
  }

  virtual ~CRegistryKey() { Close(); }

  // Closes the handle (keeping GetLastError) and clears it.
  virtual void Close() {
    if (IsOpen()) {
      DWORD error = GetLastError();
      RegCloseKey(mKey);
      SetLastError(error);
    }
    mKey = nullptr;
  }

  // Open when the handle is neither null nor all bits set.
  virtual bool IsOpen() const {
    return mKey != nullptr && mKey != reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE);
  }

  // Creates or opens aParent\aSubKey (no class, non-volatile, all access),
  // replacing and closing any handle held. Returns the registry's error code.
  LONG Create(HKEY aParent, const wchar_t* aSubKey) {
    Close();
    HKEY key = nullptr;
    LONG result = RegCreateKeyExW(aParent, aSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (result == ERROR_SUCCESS) mKey = key;
    return result;
  }

  // Opens an existing aParent\aSubKey with aAccess, replacing any handle held.
  LONG Open(HKEY aParent, const wchar_t* aSubKey, REGSAM aAccess) {
    Close();
    HKEY key = nullptr;
    LONG result = RegOpenKeyExW(aParent, aSubKey, 0, aAccess, &key);
    if (result == ERROR_SUCCESS) mKey = key;
    return result;
  }

  HKEY Get() const { return mKey; }

 private:
  HKEY mKey = nullptr;
};
