#include "host/cli/UnixPath.h"

#include <windows.h>

#include <cctype>

#include "host/runtime/Utf8.h"

namespace {

// One of Wine's own functions of kernel32; null outside Wine.
template <class Function>
Function WineFunction(const char* aName) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), aName)));
}

int HexDigit(char aChar) {
  if (aChar >= '0' && aChar <= '9') return aChar - '0';
  if (aChar >= 'a' && aChar <= 'f') return aChar - 'a' + 10;
  if (aChar >= 'A' && aChar <= 'F') return aChar - 'A' + 10;
  return -1;
}

}  // namespace

std::string UnixPathOf(const std::wstring& aWindowsPath) {
  typedef char*(CDECL * UnixFileName)(const WCHAR*);
  auto convert = WineFunction<UnixFileName>("wine_get_unix_file_name");
  char* path = convert ? convert(aWindowsPath.c_str()) : nullptr;
  if (!path) return WideToUtf8(aWindowsPath);
  std::string unixPath(path);
  HeapFree(GetProcessHeap(), 0, path);  // raw: Wine's own allocation, freed once right here
  return unixPath;
}

std::wstring WindowsPathOf(const std::string& aUnixPath) {
  typedef WCHAR*(CDECL * DosFileName)(const char*);
  auto convert = WineFunction<DosFileName>("wine_get_dos_file_name");
  WCHAR* path = convert ? convert(aUnixPath.c_str()) : nullptr;
  if (!path) return Utf8ToWide(aUnixPath);
  std::wstring windowsPath(path);
  HeapFree(GetProcessHeap(), 0, path);  // raw: Wine's own allocation, freed once right here
  return windowsPath;
}

std::optional<std::string> UnixPathOfFileUrl(const std::string& aUrl) {
  static const char kPrefix[] = "file://";
  const size_t prefixLength = sizeof(kPrefix) - 1;
  if (aUrl.size() <= prefixLength || aUrl[prefixLength] != '/') return std::nullopt;
  for (size_t i = 0; i < prefixLength; ++i)
    if (std::tolower(static_cast<unsigned char>(aUrl[i])) != kPrefix[i]) return std::nullopt;
  const std::string rest = aUrl.substr(prefixLength);  // "/tmp/a.png" or "/C:/a.png"
  if (rest.size() >= 3 && std::isalpha(static_cast<unsigned char>(rest[1])) &&
      (rest[2] == ':' || rest[2] == '|'))
    return std::nullopt;
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    const int high = i + 2 < rest.size() && rest[i] == '%' ? HexDigit(rest[i + 1]) : -1;
    const int low = high >= 0 ? HexDigit(rest[i + 2]) : -1;
    if (low >= 0) {
      path += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      path += rest[i];
    }
  }
  return path;
}

std::string SystemErrorText(unsigned long aError) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, aError, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message(text ? text : L"", length);
  LocalFree(text);  // raw: freed once, right after the copy
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L' ' || message.back() == L'.'))
    message.pop_back();
  return message.empty() ? "error " + std::to_string(aError) : WideToUtf8(message);
}
