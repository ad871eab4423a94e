// The image list of thumbnails for a list of files (80 x 80, 16-bit).
#pragma once

#include <string>
#include <vector>

#include "win/ScopedImageList.h"

// One thumbnail per entry, in order: entry i (a local path or a "file:///"
// URL, ANSI text) gets thumbnail i, the placeholder when it cannot be read.
// The list is the caller's (a list view that shows it takes it over); null
// when it cannot be created.
win::ScopedImageList MakeThumbnailList(const std::vector<std::string>& aList);
