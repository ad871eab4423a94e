// Paths as the person at the Unix side knows them.
#pragma once

#include <optional>
#include <string>

// The Unix path of a Windows path under Wine (UTF-8); the Windows path
// itself when there is none.
std::string UnixPathOf(const std::wstring& aWindowsPath);

// The Windows path under which Wine shows the Unix path aUnixPath (UTF-8),
// such as Z:\tmp\a.png for /tmp/a.png; outside Wine, the path itself.
std::wstring WindowsPathOf(const std::string& aUnixPath);

// The Unix path that a "file:///" address names ("file:///tmp/a%20b.png"
// names /tmp/a b.png; its escapes are bytes of UTF-8, as a Linux browser
// writes them); nothing for any other text, and for an address of a Windows
// path ("file:///C:/a.png", "file:///C|/a.png"), which a Windows browser
// writes and the module reads as it is.
std::optional<std::string> UnixPathOfFileUrl(const std::string& aUrl);

// The system's text for a Win32 error code, without its line break.
std::string SystemErrorText(unsigned long aError);
