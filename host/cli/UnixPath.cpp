/*
 * Translates paths between Wine's Windows form and Unix form, decodes file addresses and words
 * Win32 error codes. Both path functions go through one template that looks up a kernel32 export
 * by name at run time; when it gives nothing they only recode their input between UTF-8 and
 * UTF-16, so a caller gets a string either way. No state is kept between calls.
 */
#include "host/cli/UnixPath.h"

#include <windows.h>

#include <cctype>

#include "host/runtime/Utf8.h"

namespace {

// The result of one of Wine's own path conversions of kernel32, which
// returns a block of the process heap; nothing outside Wine or on failure.
template <class Result, class Argument>
std::optional<std::basic_string<Result>> WineConversion(const char* aName,
                                                        const Argument* aPath) {
  // CDECL must match the exports: on 32-bit x86 another calling convention would leave the stack
  // unbalanced.
  typedef Result*(CDECL * Conversion)(const Argument*);
  auto convert = reinterpret_cast<Conversion>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), aName)));
  Result* converted = convert ? convert(aPath) : nullptr;
  if (!converted) return std::nullopt;
  std::basic_string<Result> copy(converted);
  HeapFree(GetProcessHeap(), 0, converted);  // raw: Wine's own allocation, freed once right here
  return copy;
}

int HexDigit(char aChar) {
  if (aChar >= '0' && aChar <= '9') return aChar - '0';
  if (aChar >= 'a' && aChar <= 'f') return aChar - 'a' + 10;
  if (aChar >= 'A' && aChar <= 'F') return aChar - 'A' + 10;
  return -1;
}

}  // namespace

std::string UnixPathOf(const std::wstring& aWindowsPath) {
  const std::optional<std::string> path =
      WineConversion<char>("wine_get_unix_file_name", aWindowsPath.c_str());
  return path ? *path : WideToUtf8(aWindowsPath);
}

std::wstring WindowsPathOf(const std::string& aUnixPath) {
  const std::optional<std::wstring> path =
      WineConversion<wchar_t>("wine_get_dos_file_name", aUnixPath.c_str());
  return path ? *path : Utf8ToWide(aUnixPath);
}

std::optional<std::string> UnixPathOfFileUrl(const std::string& aUrl) {
  static const char kPrefix[] = "file://";
  const size_t prefixLength = sizeof(kPrefix) - 1;
  if (aUrl.size() <= prefixLength || aUrl[prefixLength] != '/') return std::nullopt;
  for (size_t i = 0; i < prefixLength; ++i)
    if (std::tolower(static_cast<unsigned char>(aUrl[i])) != kPrefix[i]) return std::nullopt;
  const std::string rest = aUrl.substr(prefixLength);  // "/tmp/a.png" or "/C:/a.png"
  // For "/C:/a.png", rest[1] is 'C' and rest[2] is ':'. A Unix path with a one-letter start and a
  // colon, such as "/a:b", is refused as well.
  if (rest.size() >= 3 && std::isalpha(static_cast<unsigned char>(rest[1])) &&
      (rest[2] == ':' || rest[2] == '|'))
    return std::nullopt;
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    // An escape needs two characters after the '%', so "%2" at the very end is copied literally.
    const int high = i + 2 < rest.size() && rest[i] == '%' ? HexDigit(rest[i + 1]) : -1;
    const int low = high >= 0 ? HexDigit(rest[i + 2]) : -1;
    // "%00" stays as it is: a path ends at no escape.
    if (low >= 0 && high + low > 0) {
      // "%20" gives 2 * 16 + 0 = 32, a space; the two digits are skipped here and the '%' by the
      // loop.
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
  // On failure text is still null and length is 0, which makes an empty message and the numbered
  // text below.
  std::wstring message(text ? text : L"", length);
  LocalFree(text);  // raw: freed once, right after the copy
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L' ' || message.back() == L'.'))
    message.pop_back();
  return message.empty() ? "error " + std::to_string(aError) : WideToUtf8(message);
}
