// Rows with thumbnails in the report-view lists of the slide order and page
// image dialogs: one row per entry, each row's item data its entry's index,
// which is how the order the user gave them is read back.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/ThumbnailList.h"
#include "win/ScopedImageList.h"

// Gives aList aImages as its small image list, which the list destroys with
// itself (LVS_SHAREIMAGELISTS is cleared first). A null list is not set.
void GiveSmallImageList(HWND aList, win::ScopedImageList aImages);
// Appends a row showing aText with image aIndex and item data aIndex; its
// index, or -1 when it could not be inserted.
int AppendThumbnailRow(HWND aList, std::string aText, int aIndex);

// Fills a slide order list: column 0 headed by string aColumnId ("File
// Name" when it cannot be loaded), 400 pixels wide; full-row selection; the
// thumbnails of the entries' pictures (aPathOf, not empty); then row i for
// entry i. Its text is the whole entry, or with aNameOnly the part after the
// last backslash.
void FillSlideOrderList(HWND aList, const std::vector<std::string>& aPaths,
                        const PicturePathOf& aPathOf, UINT aColumnId, bool aNameOnly);
