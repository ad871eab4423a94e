// The slide order list with the slideshow's options (dialog 243): the rows
// show each picture's thumbnail and whole path, below them the slideshow
// size, the transition effect and the background colour. OK rewrites the
// caller's list in the rows' order and reads the options.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/OptionLists.h"
#include "ui/ReorderListDialog.h"
#include "ui/ThumbnailList.h"

class CSlideOrderOptionsDialog : public CReorderListDialog {
 public:
  // Size 1 ("426x320 (Medium)"), effect 0 (Fade), background 13 (White),
  // texts empty. aPaths (ANSI paths, or entries that aPathOf turns into
  // the paths of their pictures) must outlive the dialog; it is changed only
  // by OK. aPathOf must not be empty.
  CSlideOrderOptionsDialog(std::vector<std::string>& aPaths, PicturePathOf aPathOf);

  // The choices: set before the dialog, read after OK.
  CSlideshowOptions& options() { return mOptions; }
  const CSlideshowOptions& options() const { return mOptions; }

  // Modal run, owned by the active window: IDOK or IDCANCEL.
  INT_PTR DoModal() { return CDialogWindow::DoModal(nullptr); }

 private:
  void OnInitDialog() override;
  void OnOk() override;
  void OnControlsGone() override;

  std::vector<std::string>& mPaths;
  PicturePathOf mPathOf;
  CSlideshowOptions mOptions;
  HWND mSizeCombo = nullptr;
  HWND mEffectCombo = nullptr;
  HWND mBackgroundCombo = nullptr;
};
