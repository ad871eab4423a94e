/*
 * Creates an image list sized for the entries and has a painter append their thumbnails in order,
 * so an entry's index is also its image index.
 */
#include "ui/ThumbnailList.h"

#include "ui/ThumbnailPainter.h"

win::ScopedImageList MakeThumbnailList(const std::vector<std::string>& aList,
                                       const PicturePathOf& aPathOf) {
  win::ScopedImageList list(ImageList_Create(CThumbnailPainter::kSize, CThumbnailPainter::kSize,
                                             ILC_COLOR16, static_cast<int>(aList.size()), 1));
  if (!list) return list;
  CThumbnailPainter painter(list.Get());
  for (const std::string& entry : aList) painter.AddFileThumbnail(aPathOf(entry));
  return list;
}
