// Narrow text in the ANSI code page of the current thread's locale: the
// conversions to and from UTF-16 and the character searches that never match
// the trail byte of a double-byte character.
#pragma once

#include <cstddef>
#include <string>

// The ANSI code page of the thread's locale (the system's when the locale
// has none).
unsigned ThreadAnsiCodePage();

// Conversions through the thread's ANSI code page. They raise std::bad_alloc
// when a non-empty text cannot be converted.
std::wstring AnsiToWide(const std::string& aText);
std::string WideToAnsi(const std::wstring& aText);

// Position of the first / last character aChar in aText, std::string::npos
// when there is none. aChar is a single-byte character.
std::size_t MbFind(const std::string& aText, char aChar, std::size_t aFrom = 0);
std::size_t MbFindLast(const std::string& aText, char aChar);
// Position of the first occurrence of aNeedle that begins on a character
// boundary of aText at or after aFrom.
std::size_t MbFind(const std::string& aText, const std::string& aNeedle, std::size_t aFrom = 0);

// True when aText begins with aPrefix, compared over the prefix's length,
// ignoring the case of ASCII letters.
bool StartsWithNoCase(const std::string& aText, const char* aPrefix);
// Whole-text equality, ignoring the case of ASCII letters.
bool EqualsNoCase(const std::string& aText, const char* aOther);
