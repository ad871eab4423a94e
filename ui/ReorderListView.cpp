/*
 * Reorders a list view's rows during a mouse drag and later applies the row order to a list of
 * paths. The dialog's LVN_BEGINDRAG starts a drag and captures the mouse; the list's subclass
 * procedure then turns mouse moves into row moves until the button is released or the capture is
 * lost. A row moves by being deleted and inserted again, with its item data, which is what
 * ApplyListOrder reads at the end.
 */
#include "ui/ReorderListView.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "ui/ListViewControl.h"

UINT GetRowStateImage(HWND aList, int aRow) {
  const UINT state =
      static_cast<UINT>(SendMessageA(aList, LVM_GETITEMSTATE, aRow, LVIS_STATEIMAGEMASK));
  // The state image index sits in bits 12 to 15 of the item state: 0x2000 gives 2, kRowChecked.
  return (state & LVIS_STATEIMAGEMASK) >> 12;
}

void SetRowStateImage(HWND aList, int aRow, UINT aImage) {
  LVITEMA state = {};
  state.stateMask = LVIS_STATEIMAGEMASK;
  state.state = INDEXTOSTATEIMAGEMASK(aImage);
  SendMessageA(aList, LVM_SETITEMSTATE, aRow, reinterpret_cast<LPARAM>(&state));
}

bool CReorderListView::Attach(HWND aList) {
  Detach();
  if (!aList || !mSubclass.Install(aList, &CReorderListView::ListProc, this)) return false;
  mList = aList;
  return true;
}

void CReorderListView::Detach() {
  EndDrag();
  mSubclass.Remove();
  mList = nullptr;
}

INT_PTR CReorderListView::OnDialogMessage(UINT aMessage, WPARAM /*aWParam*/, LPARAM aLParam) {
  if (aMessage != WM_NOTIFY || !mList) return FALSE;
  const auto* header = reinterpret_cast<const NMHDR*>(aLParam);
  if (!header || header->hwndFrom != mList || header->code != LVN_BEGINDRAG) return FALSE;
  if (SendMessageA(mList, LVM_GETSELECTEDCOUNT, 0, 0) <= 0) return FALSE;
  mDragging = true;
  mLastRow = reinterpret_cast<const NMLISTVIEW*>(aLParam)->iItem;
  // The capture keeps the moves and the button's release coming to the list when the pointer
  // leaves it.
  SetCapture(mList);
  return FALSE;
}

LRESULT CReorderListView::ListProc(HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam,
                                   void* aContext) {
  auto* self = static_cast<CReorderListView*>(aContext);
  try {
    switch (aMessage) {
      case WM_MOUSEMOVE:
        self->OnMouseMove(aLParam);
        break;
      case WM_LBUTTONUP:
        self->EndDrag();
        break;
      case WM_CAPTURECHANGED:
        // Another window took the mouse: the button's release will not come.
        if (reinterpret_cast<HWND>(aLParam) != aWindow) {
          self->mDragging = false;
          self->mLastRow = -1;
        }
        break;
    }
  } catch (...) {
    // A row that could not be copied stays where it was.
  }
  return DefSubclassProc(aWindow, aMessage, aWParam, aLParam);
}

void CReorderListView::OnMouseMove(LPARAM aLParam) {
  if (!mDragging) return;
  LVHITTESTINFO hit = {};
  hit.pt.x = GET_X_LPARAM(aLParam);
  hit.pt.y = GET_Y_LPARAM(aLParam);
  const int target =
      static_cast<int>(SendMessageA(mList, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  // Over the selected rows themselves nothing happens, which stops them from moving again at each
  // mouse step.
  if (target < 0 || IsSelected(target)) return;
  // Both passes run so that selected rows on either side of the target gather. With rows 0 and 4
  // of five selected and target 2, the down pass gives 1 2 0 3 4 and the up pass 1 2 0 4 3.
  if (target < mLastRow) {
    MoveSelectedUp(target);
    MoveSelectedDown(target);
  } else {
    MoveSelectedDown(target);
    MoveSelectedUp(target);
  }
  mLastRow = target;
}

void CReorderListView::EndDrag() {
  if (!mDragging) return;
  // Cleared first, since ReleaseCapture sends WM_CAPTURECHANGED back into ListProc before it
  // returns.
  mDragging = false;
  mLastRow = -1;
  ReleaseCapture();
}

int CReorderListView::ItemCount() const {
  return static_cast<int>(SendMessageA(mList, LVM_GETITEMCOUNT, 0, 0));
}

bool CReorderListView::IsSelected(int aRow) const {
  return (SendMessageA(mList, LVM_GETITEMSTATE, aRow, LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

bool CReorderListView::HasCheckBoxes() const {
  return (SendMessageA(mList, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_CHECKBOXES) != 0;
}

void CReorderListView::MoveSelectedDown(int aTarget) {
  const int count = ItemCount();
  int row = aTarget < 0 ? count - 1 : std::min(aTarget, count - 1);
  while (row >= 0 && IsSelected(row)) --row;
  if (row < 0) return;
  // The rows go right after the unselected row found: the target itself,
  // or, when the target is one of the selected rows, the row above their
  // block, so that they stay in order.
  int to = aTarget < 0 ? -1 : row;
  // Works from the bottom up, so the rows still to move keep their indexes. In A B C D with A and
  // B selected and target 3, B goes to 3 and then A to 2: C D A B.
  for (int r = row - 1; r >= 0; --r) {
    if (!IsSelected(r)) continue;
    if (to < 0) to = r + 1;
    MoveItem(r, to);
    --to;
  }
}

void CReorderListView::MoveSelectedUp(int aTarget) {
  const int count = ItemCount();
  int row = aTarget < 0 ? 0 : aTarget;
  while (row < count && IsSelected(row)) ++row;
  if (row >= count) return;
  // Right before the unselected row found (see MoveSelectedDown).
  int to = aTarget < 0 ? -1 : row;
  for (int r = row + 1; r < count; ++r) {
    if (!IsSelected(r)) continue;
    if (to < 0) to = r - 1;
    MoveItem(r, to);
    ++to;
  }
}

void CReorderListView::MoveItem(int aFrom, int aTo) {
  mCheckBoxes = HasCheckBoxes();
  const CListViewControl list(mList);
  HWND header = reinterpret_cast<HWND>(SendMessageA(mList, LVM_GETHEADER, 0, 0));
  const int columns = header ? std::max(1, Header_GetItemCount(header)) : 1;
  mTexts.clear();
  // The texts are copied before the row is deleted, so an allocation that fails here leaves the
  // list unchanged.
  for (int column = 0; column < columns; ++column)
    mTexts.push_back(list.GetItemText(aFrom, column));

  LVITEMA item = {};
  item.mask = LVIF_IMAGE | LVIF_PARAM;
  item.iItem = aFrom;
  if (!SendMessageA(mList, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item))) return;
  // A row without a state image counts as checked.
  const bool checked = mCheckBoxes && GetRowStateImage(mList, aFrom) != kRowUnchecked;

  if (!SendMessageA(mList, LVM_DELETEITEM, aFrom, 0)) return;
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
  // aTo counts rows after the deletion: moving 1 to 3 puts the row just after the old row 3, which
  // is now row 2.
  item.iItem = aTo;
  item.iSubItem = 0;
  item.pszText = mTexts[0].data();
  item.state = LVIS_SELECTED;
  item.stateMask = LVIS_SELECTED;
  const int row =
      static_cast<int>(SendMessageA(mList, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  if (row < 0) return;
  for (int column = 1; column < columns; ++column)
    list.SetItemText(row, column, mTexts[column].c_str());
  if (mCheckBoxes) SetRowStateImage(mList, row, checked ? kRowChecked : kRowUnchecked);
}

void ApplyListOrder(HWND aList, std::vector<std::string>& aPaths) {
  std::vector<std::string> ordered;
  ordered.reserve(aPaths.size());
  // Rows with item data 2, 0, 1 turn a, b, c into c, a, b. A throw from at() leaves aPaths as it
  // was, since it is replaced only at the end.
  for (size_t i = 0; i < aPaths.size(); ++i) {
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = static_cast<int>(i);
    const size_t from =
        SendMessageA(aList, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) ? item.lParam : 0;
    ordered.push_back(aPaths.at(from));
  }
  aPaths = std::move(ordered);
}
