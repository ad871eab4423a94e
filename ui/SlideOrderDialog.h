// The slide order list (dialog 241): the user drags the pictures of a
// slideshow into order; each row shows a thumbnail and the file's name.
// Continue rewrites the caller's list in the rows' order.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/DialogWindow.h"
#include "ui/ReorderListView.h"
#include "ui/ThumbnailList.h"

class CSlideOrderDialog : public CDialogWindow {
 public:
  // aPaths (ANSI paths, or entries that aPathOf turns into the paths of
  // their pictures) must outlive the dialog; it is changed only by Continue.
  // aPathOf must not be empty.
  CSlideOrderDialog(std::vector<std::string>& aPaths, PicturePathOf aPathOf);

  // Modal run, owned by the active window: IDOK (Continue) or IDCANCEL.
  INT_PTR DoModal() { return CDialogWindow::DoModal(nullptr); }

  INT_PTR OnMessage(UINT aMessage, WPARAM aWParam, LPARAM aLParam) override;

 private:
  std::vector<std::string>& mPaths;
  PicturePathOf mPathOf;
  CReorderListView mListView;
};
