// The list of chosen files that will not be uploaded, with the reason for
// each (dialog 208). Continue goes on without them, Cancel stops.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/DialogWindow.h"

// One refused file and the reason shown beside it.
struct CRefusedFile {
  std::string path;
  std::string reason;
};

class CInvalidFilesDialog : public CDialogWindow {
 public:
  // Column widths in pixels.
  static constexpr int kFileColumnWidth = 250;
  static constexpr int kDescriptionColumnWidth = 150;

  // One row per entry of aFiles, in order.
  explicit CInvalidFilesDialog(std::vector<CRefusedFile> aFiles);

  // Modal run, owned by the active window: IDOK (Continue) or IDCANCEL.
  INT_PTR DoModal() { return CDialogWindow::DoModal(nullptr); }

  INT_PTR OnMessage(UINT aMessage, WPARAM aWParam, LPARAM aLParam) override;

 private:
  INT_PTR OnInitDialog();

  const std::vector<CRefusedFile> mFiles;
  HWND mList = nullptr;
};
