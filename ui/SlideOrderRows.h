// What the two slide order dialogs share: the list's column and rows, one
// row per path with its thumbnail, each row's item data its path's index.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Fills the report-view list aList: column 0 headed by string aColumnId
// ("File Name" when it cannot be loaded), 400 pixels wide; full-row
// selection; the paths' thumbnails as the small image list, which the list
// destroys with itself; then row i for path i with image i and item data i.
// Its text is the whole path, or with aNameOnly the part after the last
// backslash.
void FillSlideOrderList(HWND aList, const std::vector<std::string>& aPaths, UINT aColumnId,
                        bool aNameOnly);
