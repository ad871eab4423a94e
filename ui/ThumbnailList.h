// The image list of thumbnails for a list of files (80 x 80, 16-bit).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win/ScopedImageList.h"

// The local path (ANSI text) of the picture that an entry of a list names.
// The lists' owners know what their entries are (local paths, file URLs)
// and hand this down with them.
using PicturePathOf = std::function<std::string(const std::string& aEntry)>;

// One thumbnail per entry, in order: entry i gets the thumbnail of the file
// at aPathOf(entry i), the placeholder when it cannot be read. aPathOf must
// not be empty. The list is the caller's (a list view that shows it takes it
// over); null when it cannot be created.
win::ScopedImageList MakeThumbnailList(const std::vector<std::string>& aList,
                                       const PicturePathOf& aPathOf);
