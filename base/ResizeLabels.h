// The resize label table: the size options that uploads send and the image
// options dialog lists (also string table entries 250 to 258).
#pragma once

#include <cstddef>

constexpr size_t kResizeLabelCount = 9;

// Entry aEntry (0 to 8) of the table; null outside it.
const char* ResizeLabelA(size_t aEntry);
const wchar_t* ResizeLabelW(size_t aEntry);
