// The resize panel of the Upload command's Open dialog (template 118):
// "Resize image?", the size list, which is enabled only while resizing is
// on, and "remove size/resolution bar from thumbnail?".
#pragma once

#include "ui/FileDialogPanel.h"
#include "ui/OptionLists.h"

class CResizePanel final : public CFileDialogPanel {
 public:
  // Resizing off, size bar removed, size index 2, size text empty.
  CResizePanel();

  // The choices: set before the dialog, read after it.
  CResizeOptions& options() { return mOptions; }
  const CResizeOptions& options() const { return mOptions; }

  void OnPanelInit(HWND aPanel) override;
  void OnPanelDestroy() override;
  void OnPanelSize() override;
  LRESULT OnPanelCommand(WORD aCode, WPARAM aWParam, LPARAM aLParam) override;

 private:
  // aSwitch = whether box aId is checked; unchanged when there is no box.
  void ReadCheck(int aId, bool& aSwitch) const;
  // Takes both switches from their boxes and enables the size list to match.
  void ReadSwitches();

  CResizeOptions mOptions;
  HWND mSizeCombo = nullptr;
};
