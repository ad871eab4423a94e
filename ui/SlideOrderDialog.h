// The slide order list (dialog 241): the user drags the pictures of a
// slideshow into order; each row shows a thumbnail and the file's name.
// Continue rewrites the caller's list in the rows' order.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/DialogWindow.h"
#include "ui/ReorderListView.h"

class CSlideOrderDialog : public CDialogWindow {
 public:
  // aPaths (ANSI paths) must outlive the dialog; it is changed only by
  // Continue.
  explicit CSlideOrderDialog(std::vector<std::string>& aPaths);

  // Modal run, owned by the active window: IDOK (Continue) or IDCANCEL.
  INT_PTR DoModal() { return CDialogWindow::DoModal(nullptr); }

  INT_PTR OnMessage(UINT aMessage, WPARAM aWParam, LPARAM aLParam) override;

 private:
  std::vector<std::string>& mPaths;
  CReorderListView mListView;
};
