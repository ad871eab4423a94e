// A report-view list whose selected rows follow the mouse while they are
// dragged: as soon as the pointer is over an unselected row, the selected
// rows take that row's place (after it when moving down, before it when
// moving up) in their own order. Check states travel with their rows.
//
// It subclasses an existing list view and must also see its dialog's
// messages (OnDialogMessage), since LVN_BEGINDRAG goes to the dialog.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "win/WindowSubclass.h"

class CReorderListView {
 public:
  CReorderListView() = default;
  ~CReorderListView() { Detach(); }
  CReorderListView(const CReorderListView&) = delete;
  CReorderListView& operator=(const CReorderListView&) = delete;

  // Subclasses aList; false when it could not be subclassed.
  bool Attach(HWND aList);
  // Puts the list's own window procedure back and ends a drag; harmless
  // when not attached.
  void Detach();
  HWND GetHwnd() const { return mList; }
  bool IsDragging() const { return mDragging; }

  // A message of the list's dialog. Always FALSE: every message still gets
  // the dialog's default handling.
  INT_PTR OnDialogMessage(UINT aMessage, WPARAM aWParam, LPARAM aLParam);

  // Moves row aFrom to index aTo with its texts, image, item data and check
  // state; the moved row is selected.
  void MoveItem(int aFrom, int aTo);
  // Moves the selected rows above row aTarget to just after it, in their
  // order; when aTarget is itself selected, to just after the unselected
  // row above the block of selected rows it is in. With -1 the lowest
  // selected row above the lowest unselected one goes one row down, and the
  // other selected rows gather just before it.
  void MoveSelectedDown(int aTarget);
  // The same upward: the selected rows below aTarget go just before it, or
  // before the unselected row below aTarget's block. With -1 the highest
  // selected row below the highest unselected one goes one row up, and the
  // other selected rows gather just after it.
  void MoveSelectedUp(int aTarget);

 private:
  static LRESULT ListProc(HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam,
                          void* aContext);
  void OnMouseMove(LPARAM aLParam);
  void EndDrag();

  int ItemCount() const;
  bool IsSelected(int aRow) const;
  bool HasCheckBoxes() const;

  win::WindowSubclass mSubclass;
  HWND mList = nullptr;
  bool mDragging = false;
  int mLastRow = -1;  // the row under the mouse at the drag's previous step
  bool mCheckBoxes = false;  // read at each move
  std::vector<std::string> mTexts;  // one row's column texts during a move
};

// The state images of a row in a list with check boxes.
constexpr UINT kRowUnchecked = 1;
constexpr UINT kRowChecked = 2;
// Row aRow's state image (0: none).
UINT GetRowStateImage(HWND aList, int aRow);
void SetRowStateImage(HWND aList, int aRow, UINT aImage);

// Rewrites aPaths in the order of aList's rows: row i's item data is the
// index in aPaths of the path that becomes the i-th (0 when it cannot be
// read). A position outside aPaths throws std::out_of_range.
void ApplyListOrder(HWND aList, std::vector<std::string>& aPaths);
