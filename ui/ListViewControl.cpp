/*
 * Turns each call into one list view message, filling the structure the control expects; only
 * reading a cell may take several messages, because the text's length is not known beforehand.
 */
#include "ui/ListViewControl.h"

#include <vector>

int CListViewControl::InsertColumn(int aIndex, const char* aHeader, int aWidth) const {
  LVCOLUMNA column = {};
  column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  column.fmt = LVCFMT_LEFT;
  column.cx = aWidth;
  column.pszText = const_cast<char*>(aHeader);
  column.iSubItem = aIndex;
  return static_cast<int>(
      SendMessageA(mHwnd, LVM_INSERTCOLUMNA, aIndex, reinterpret_cast<LPARAM>(&column)));
}

int CListViewControl::InsertItem(int aIndex, const char* aText) const {
  LVITEMA item = {};
  item.mask = LVIF_TEXT;
  item.iItem = aIndex;
  item.pszText = const_cast<char*>(aText);
  return static_cast<int>(SendMessageA(mHwnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

// The row travels in wParam, so item.iItem stays zero; LVM_SETITEMTEXT takes only the column and
// the text from the structure.
BOOL CListViewControl::SetItemText(int aItem, int aSubItem, const char* aText) const {
  LVITEMA item = {};
  item.iSubItem = aSubItem;
  item.pszText = const_cast<char*>(aText);
  return static_cast<BOOL>(
      SendMessageA(mHwnd, LVM_SETITEMTEXTA, aItem, reinterpret_cast<LPARAM>(&item)));
}

std::string CListViewControl::GetItemText(int aItem, int aSubItem) const {
  // LVM_GETITEMTEXT answers the number of characters copied; a full buffer
  // may mean a cut text, so grow and ask again.
  for (size_t size = 256;; size *= 2) {
    std::vector<char> buffer(size, '\0');
    LVITEMA item = {};
    item.iSubItem = aSubItem;
    item.pszText = buffer.data();
    item.cchTextMax = static_cast<int>(size);
    const LRESULT copied =
        SendMessageA(mHwnd, LVM_GETITEMTEXTA, aItem, reinterpret_cast<LPARAM>(&item));
    // A 300-character cell fills the first buffer with 255 characters, then fits in the second of
    // 512. Growth stops at 65536 bytes, where whatever was copied is returned.
    if (copied < static_cast<LRESULT>(size) - 1 || size >= 65536)
      return std::string(buffer.data(), copied > 0 ? copied : 0);
  }
}
