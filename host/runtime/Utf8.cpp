/*
 * Converts between UTF-16 and UTF-8 in two Win32 calls, one that measures and one that fills a
 * string of that size. A failed measurement gives an empty string, just as empty input does.
 */
#include "host/runtime/Utf8.h"

#include <windows.h>

std::string WideToUtf8(const std::wstring& aText) {
  // Win32 treats a length of 0 as an error.
  if (aText.empty()) return std::string();
  // With an explicit length, embedded zeros are converted too and the size counts no terminator.
  int size = WideCharToMultiByte(CP_UTF8, 0, aText.data(), static_cast<int>(aText.size()),
                                 nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::string();
  std::string result(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, aText.data(), static_cast<int>(aText.size()), &result[0], size,
                      nullptr, nullptr);
  return result;
}

std::wstring Utf8ToWide(const std::string& aText) {
  if (aText.empty()) return std::wstring();
  int size = MultiByteToWideChar(CP_UTF8, 0, aText.data(), static_cast<int>(aText.size()),
                                 nullptr, 0);
  if (size <= 0) return std::wstring();
  std::wstring result(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, aText.data(), static_cast<int>(aText.size()), &result[0], size);
  return result;
}
