/*
 * Fills report lists so that row, image and item data start out with the same index. When rows are
 * moved later, the item data still names the original entry, which lets the new order be read
 * back.
 */
#include "ui/ThumbnailRows.h"

#include <commctrl.h>

#include "base/ModuleResources.h"
#include "formats/AnsiText.h"
#include "ui/ListViewControl.h"
#include "ui/ThumbnailList.h"

namespace {

constexpr int kColumnWidth = 400;

std::string FileName(const std::string& aPath) {
  // For "C:\pics\a.jpg" the last backslash is at 7, so the name starts at 8: "a.jpg". A path
  // without one is returned whole.
  const size_t slash = MbFindLast(aPath, '\\');
  return slash == std::string::npos ? aPath : aPath.substr(slash + 1);
}

}  // namespace

void GiveSmallImageList(HWND aList, win::ScopedImageList aImages) {
  SetWindowLongPtrA(aList, GWL_STYLE, GetWindowLongPtrA(aList, GWL_STYLE) & ~LVS_SHAREIMAGELISTS);
  // Take gives up ownership, because the list view now destroys the images; keeping it would free
  // them twice.
  if (aImages)
    SendMessageA(aList, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(aImages.Take()));
}

int AppendThumbnailRow(HWND aList, std::string aText, int aIndex) {
  LVITEMA item = {};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  item.iItem = aIndex;
  // aText is a by-value copy, which provides the writable buffer LVITEMA asks for; the list view
  // stores its own copy on insertion.
  item.pszText = aText.data();
  item.iImage = aIndex;
  item.lParam = aIndex;
  return static_cast<int>(SendMessageA(aList, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

void FillSlideOrderList(HWND aList, const std::vector<std::string>& aPaths,
                        const PicturePathOf& aPathOf, UINT aColumnId, bool aNameOnly) {
  std::string header = LoadModuleStringA(aColumnId);
  if (header.empty()) header = "File Name";
  CListViewControl(aList).InsertColumn(0, header.c_str(), kColumnWidth);
  SendMessageA(aList, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  GiveSmallImageList(aList, MakeThumbnailList(aPaths, aPathOf));
  for (size_t i = 0; i < aPaths.size(); ++i)
    AppendThumbnailRow(aList, aNameOnly ? FileName(aPaths[i]) : aPaths[i], static_cast<int>(i));
}
