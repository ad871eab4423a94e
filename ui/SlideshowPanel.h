// The slideshow panel of the Open dialog that picks a slideshow's files
// (template 240): the slideshow size, the transition effect and the
// background colour, each a drop-down list.
#pragma once

#include "ui/FileDialogPanel.h"
#include "ui/OptionLists.h"

class CSlideshowPanel final : public CFileDialogPanel {
 public:
  // Size 1 ("426x320 (Medium)"), effect 0 (Fade), background 13 (White),
  // texts empty.
  CSlideshowPanel();

  // The choices: set before the dialog, read after it.
  CSlideshowOptions& options() { return mOptions; }
  const CSlideshowOptions& options() const { return mOptions; }

  void OnPanelInit(HWND aPanel) override;
  void OnPanelDestroy() override;
  void OnPanelSize() override;

 private:
  CSlideshowOptions mOptions;
  HWND mSizeCombo = nullptr;
  HWND mEffectCombo = nullptr;
  HWND mBackgroundCombo = nullptr;
};
