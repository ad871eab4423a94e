// Whole-file reads and atomic rewrites of the host's small profile files.
#pragma once

#include <string>

namespace TextFile {

// False when the file cannot be read.
bool Read(const std::wstring& aPath, std::string& aText);
// Writes a temporary file beside aPath, then moves it over aPath.
bool Write(const std::wstring& aPath, const std::string& aText);

}  // namespace TextFile
