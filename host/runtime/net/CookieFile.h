// The file in which the host keeps its cookies between processes: text, one
// cookie a line, its fields apart by tabs (host, 1 for a domain cookie or 0,
// path, expiry in seconds since 1601 or 0 for a session cookie, name,
// value), with "%", tabs and line breaks within a field written as %XX.
// Lines starting with "#" are comments. It holds sign-ins, so it is written
// for its user alone.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "host/runtime/net/CookieJar.h"

namespace CookieFile {

// Its name in the host's profile folder.
constexpr const wchar_t kName[] = L"cookies.txt";

std::string Format(const std::vector<StoredCookie>& aCookies);
// The cookies of the lines that can be read; a damaged line is left out,
// and so is a cookie whose name or value would not fit a Cookie header.
std::vector<StoredCookie> Parse(const std::string& aText);

// The file's text; false when there is none or it cannot be read (one far
// larger than a full jar counts as unreadable).
bool Read(const std::wstring& aFile, std::string& aText);
// Writes a new file beside aFile, readable and writable by the user alone,
// puts it on disk and renames it over aFile. ERROR_SUCCESS, or why not.
DWORD Write(const std::wstring& aFile, const std::string& aText);

}  // namespace CookieFile
