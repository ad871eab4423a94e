/*
 * Turns Windows paths and Win32 error codes into UTF-8 text for people to read, falling back to
 * the unchanged path or the error number.
 */
#include "host/cli/UnixPath.h"

#include <windows.h>

#include "host/runtime/Utf8.h"

std::string UnixPathOf(const std::wstring& aWindowsPath) {
  typedef char*(CDECL * UnixFileName)(const WCHAR*);
  // Only Wine exports this function, so it is looked up at run time; on plain Windows convert
  // stays null.
  auto convert = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  char* path = convert ? convert(aWindowsPath.c_str()) : nullptr;
  if (!path) return WideToUtf8(aWindowsPath);
  std::string unixPath(path);
  HeapFree(GetProcessHeap(), 0, path);
  return unixPath;
}

std::string SystemErrorText(unsigned long aError) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, aError, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message(text ? text : L"", length);
  LocalFree(text);
  // System messages end like "Access is denied.\r\n"; this leaves "Access is denied". A code
  // without text ends as "error N".
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L' ' || message.back() == L'.'))
    message.pop_back();
  return message.empty() ? "error " + std::to_string(aError) : WideToUtf8(message);
}
