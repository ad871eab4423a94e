// Paths as the person at the Unix side knows them.
#pragma once

#include <string>

// The Unix path of a Windows path under Wine (UTF-8); the Windows path
// itself when there is none.
std::string UnixPathOf(const std::wstring& aWindowsPath);

// The system's text for a Win32 error code, without its line break.
std::string SystemErrorText(unsigned long aError);
