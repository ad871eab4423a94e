/*
 * Fills a report-view list in one pass: column, row selection style, thumbnails, then rows. A
 * path's index in aPaths serves as row number, image index and item data alike, so the thumbnails
 * must be made one per path in the same order.
 */
#include "ui/SlideOrderRows.h"

#include <commctrl.h>

#include "base/ModuleResources.h"
#include "formats/AnsiText.h"
#include "ui/ListViewControl.h"
#include "ui/ThumbnailList.h"

namespace {

constexpr int kColumnWidth = 400;

// "C:\pics\a.jpg" gives "a.jpg"; a path without a backslash comes back whole.
std::string FileName(const std::string& aPath) {
  const size_t slash = MbFindLast(aPath, '\\');
  return slash == std::string::npos ? aPath : aPath.substr(slash + 1);
}

}  // namespace

void FillSlideOrderList(HWND aList, const std::vector<std::string>& aPaths, UINT aColumnId,
                        bool aNameOnly) {
  const CListViewControl list(aList);
  std::string header = LoadModuleStringA(aColumnId);
  if (header.empty()) header = "File Name";
  list.InsertColumn(0, header.c_str(), kColumnWidth);
  SendMessageA(aList, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);

  // The list destroys the image list with itself once it no longer shares it.
  SetWindowLongPtrA(aList, GWL_STYLE, GetWindowLongPtrA(aList, GWL_STYLE) & ~LVS_SHAREIMAGELISTS);
  // When no image list could be made, the rows are still added, with their text alone to show.
  if (win::ScopedImageList thumbnails = MakeThumbnailList(aPaths))
    SendMessageA(aList, LVM_SETIMAGELIST, LVSIL_SMALL,
                 reinterpret_cast<LPARAM>(thumbnails.Take()));

  for (size_t i = 0; i < aPaths.size(); ++i) {
    // A named copy is needed: pszText takes a writable pointer that must stay valid until the
    // insert message returns.
    std::string text = aNameOnly ? FileName(aPaths[i]) : aPaths[i];
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = static_cast<int>(i);
    item.pszText = text.data();
    item.iImage = static_cast<int>(i);
    item.lParam = static_cast<LPARAM>(i);
    SendMessageA(aList, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
}
