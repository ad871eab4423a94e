// Local paths and file URLs, and the URL list handed to the uploader.
#pragma once

#include <string>
#include <vector>

#include "win/ScopedSafeArray.h"

// Begins with "file:///", case ignored.
bool IsFileUrl(const std::string& aText);
// "file:///" put in front unless the text begins with it; nothing else
// changes (no slashes turned, nothing escaped).
std::string EnsureFileUrl(std::string aText);
// A file URL without "file:///", with back-slashes and escapes decoded;
// any other text unchanged.
std::string FileUrlToPath(std::string aText);
// A VT_BSTR vector with lower bound 0: page and file URLs as they are, local
// paths as file URLs, empty texts as null elements. Raises std::bad_alloc.
win::ScopedSafeArray PathsToUrlArray(const std::vector<std::string>& aList);
