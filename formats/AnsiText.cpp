/*
 * Converts text through the ANSI code page of the calling thread's locale and searches such text
 * by character. Each conversion and each search asks for the code page anew, so the result depends
 * on the thread's locale at the time of the call. The searches step from the first byte, because
 * only the bytes before a byte tell whether it is a trail byte.
 */
#include "formats/AnsiText.h"

#include <windows.h>

#include <cstring>
#include <new>

unsigned ThreadAnsiCodePage() {
  DWORD codePage = 0;
  // LOCALE_RETURN_NUMBER writes the value as a DWORD into the text buffer, whose size is counted
  // in WCHARs: 4 / 2 = 2. A locale without an ANSI code page reports 0 and takes the fallback.
  if (GetLocaleInfoW(GetThreadLocale(), LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                     reinterpret_cast<LPWSTR>(&codePage), sizeof(codePage) / sizeof(WCHAR)) &&
      codePage != 0 && codePage != CP_ACP)
    return codePage;
  return GetACP();
}

std::wstring AnsiToWide(const std::string& aText) {
  if (aText.empty()) return std::wstring();
  const UINT codePage = ThreadAnsiCodePage();
  const int length = static_cast<int>(aText.size());
  // The first call only measures. The explicit length keeps embedded zeros and adds no terminator
  // to the count; a length of 0 would be an error, hence the early return for empty text.
  const int size = MultiByteToWideChar(codePage, 0, aText.data(), length, nullptr, 0);
  if (size <= 0) throw std::bad_alloc();
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  if (MultiByteToWideChar(codePage, 0, aText.data(), length, wide.data(), size) != size)
    throw std::bad_alloc();
  return wide;
}

std::string WideToAnsi(const std::wstring& aText) {
  if (aText.empty()) return std::string();
  const UINT codePage = ThreadAnsiCodePage();
  const int length = static_cast<int>(aText.size());
  // Flags 0 and the null default character mean that a character the code page lacks is replaced,
  // not reported as a failure.
  const int size =
      WideCharToMultiByte(codePage, 0, aText.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) throw std::bad_alloc();
  std::string narrow(static_cast<std::size_t>(size), '\0');
  if (WideCharToMultiByte(codePage, 0, aText.data(), length, narrow.data(), size, nullptr,
                          nullptr) != size)
    throw std::bad_alloc();
  return narrow;
}

namespace {

// Bytes taken by the character that begins at aText[aPos].
std::size_t CharLength(UINT aCodePage, const std::string& aText, std::size_t aPos) {
  // A lead byte at the very end counts as one byte. In code page 932 the bytes 81 5C 41 give
  // lengths 2 and 1, so the 5C is never taken for a backslash.
  if (aPos + 1 < aText.size() &&
      IsDBCSLeadByteEx(aCodePage, static_cast<BYTE>(aText[aPos])))
    return 2;
  return 1;
}

}  // namespace

std::size_t MbFind(const std::string& aText, char aChar, std::size_t aFrom) {
  const UINT codePage = ThreadAnsiCodePage();
  // Starts at 0 even when aFrom is larger, since aFrom itself may point at a trail byte.
  for (std::size_t pos = 0; pos < aText.size(); pos += CharLength(codePage, aText, pos))
    if (pos >= aFrom && aText[pos] == aChar) return pos;
  return std::string::npos;
}

std::size_t MbFindLast(const std::string& aText, char aChar) {
  const UINT codePage = ThreadAnsiCodePage();
  std::size_t found = std::string::npos;
  for (std::size_t pos = 0; pos < aText.size(); pos += CharLength(codePage, aText, pos))
    if (aText[pos] == aChar) found = pos;
  return found;
}

std::size_t MbFind(const std::string& aText, const std::string& aNeedle, std::size_t aFrom) {
  // An empty needle matches at aFrom without a boundary check, the end of the text included.
  if (aNeedle.empty()) return aFrom <= aText.size() ? aFrom : std::string::npos;
  const UINT codePage = ThreadAnsiCodePage();
  for (std::size_t pos = 0; pos < aText.size(); pos += CharLength(codePage, aText, pos))
    if (pos >= aFrom && aText.compare(pos, aNeedle.size(), aNeedle) == 0) return pos;
  return std::string::npos;
}

namespace {

char AsciiLower(char aChar) {
  return (aChar >= 'A' && aChar <= 'Z') ? static_cast<char>(aChar - 'A' + 'a') : aChar;
}

}  // namespace

// The other texts are ASCII, so a lead byte (0x81 and above) never equals one
// of their bytes and the comparison cannot match inside a double-byte
// character of aText.
bool StartsWithNoCase(const std::string& aText, const char* aPrefix) {
  const std::size_t length = std::strlen(aPrefix);
  // Also keeps aText[i] within the text in the loop.
  if (aText.size() < length) return false;
  for (std::size_t i = 0; i < length; ++i)
    if (AsciiLower(aText[i]) != AsciiLower(aPrefix[i])) return false;
  return true;
}

bool EqualsNoCase(const std::string& aText, const char* aOther) {
  return aText.size() == std::strlen(aOther) && StartsWithNoCase(aText, aOther);
}
