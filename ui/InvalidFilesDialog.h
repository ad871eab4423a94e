// The list of chosen files that will not be uploaded, with the reason for
// each (dialog 208). Continue goes on without them, Cancel stops.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/DialogWindow.h"

class CInvalidFilesDialog : public CDialogWindow {
 public:
  // Column widths in pixels.
  static constexpr int kFileColumnWidth = 250;
  static constexpr int kDescriptionColumnWidth = 150;

  // aPaths is checked when the dialog opens; it is not changed and must
  // outlive the dialog.
  explicit CInvalidFilesDialog(const std::vector<std::string>& aPaths);

  // Modal run, owned by the active window: IDOK (Continue) or IDCANCEL.
  INT_PTR DoModal() { return CDialogWindow::DoModal(nullptr); }

  INT_PTR OnMessage(UINT aMessage, WPARAM aWParam, LPARAM aLParam) override;

 private:
  INT_PTR OnInitDialog();

  const std::vector<std::string>& mPaths;
  HWND mList = nullptr;
};
