// The content types of the image files the service takes, by extension.
#pragma once

#include <string>

// The MIME type for the text after the last "." of aFileName (compared
// without regard to case), or null when there is no dot or the extension is
// not in the table. The result is a static string.
const char* GetMimeTypeForFile(const std::string& aFileName);
