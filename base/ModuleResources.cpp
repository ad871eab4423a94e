/*
 * Finds the module that contains this code by the address of one of its functions, and reads
 * string table entries from it; the narrow loader converts what the wide one returns.
 */
#include "base/ModuleResources.h"

HINSTANCE ModuleInstance() {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                              GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCWSTR>(&ModuleInstance), &module))
    return nullptr;
  return module;
}

std::wstring LoadModuleStringW(UINT aId) {
  // A zero buffer size asks for a pointer to the read-only resource text.
  const wchar_t* text = nullptr;
  int length = LoadStringW(ModuleInstance(), aId, reinterpret_cast<LPWSTR>(&text), 0);
  if (length <= 0 || !text) return std::wstring();
  // Resource strings are counted and need not end in a zero, so the length must be passed.
  return std::wstring(text, static_cast<size_t>(length));
}

std::string LoadModuleStringA(UINT aId) {
  std::wstring wide = LoadModuleStringW(aId);
  if (wide.empty()) return std::string();
  int length = WideCharToMultiByte(CP_THREAD_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                   nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::string();
  // The source length was explicit, so the measured length counts no terminating zero.
  std::string narrow(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_THREAD_ACP, 0, wide.data(), static_cast<int>(wide.size()), &narrow[0],
                      length, nullptr, nullptr);
  return narrow;
}
