/*
 * Keeps the panel's controls and mOptions in step. The options go into the controls when the panel
 * is set up; a click on the resize box takes both switches back and enables or disables the size
 * list. The size choice and the final switches are read when the panel is destroyed, so options()
 * is complete only after that.
 */
#include "ui/ResizePanel.h"

#include "resources/commands_ids.h"

CResizePanel::CResizePanel() {
  mOptions.resizeEnabled = false;
  mOptions.removeSizeBar = true;
  mOptions.size.index = 2;
}

void CResizePanel::OnPanelInit(HWND aPanel) {
  CFileDialogPanel::OnPanelInit(aPanel);
  mSizeCombo = Item(IDC_SIZE_LIST);
  if (HWND resize = Item(IDC_RESIZE_IMAGE))
    SendMessageA(resize, BM_SETCHECK, mOptions.resizeEnabled ? BST_CHECKED : BST_UNCHECKED, 0);
  if (HWND sizeBar = Item(IDC_REMOVE_SIZE_BAR))
    SendMessageA(sizeBar, BM_SETCHECK, mOptions.removeSizeBar ? BST_CHECKED : BST_UNCHECKED, 0);
  FillSizeCombo(mSizeCombo, mOptions.size.index);
  if (mSizeCombo) EnableWindow(mSizeCombo, mOptions.resizeEnabled);
}

void CResizePanel::OnPanelDestroy() {
  ReadSwitches();
  // Read even while resizing is off, so the chosen size reaches options() either way.
  ReadSizeChoice(mSizeCombo, mOptions.size);
}

void CResizePanel::OnPanelSize() {
  AlignWithFileDialog(fileTypeCombo(), Item(IDC_RESIZE_IMAGE));
  AlignWithFileDialog(fileTypeCombo(), mSizeCombo);
  AlignWithFileDialog(fileTypeCombo(), Item(IDC_REMOVE_SIZE_BAR));
  AlignWithFileDialog(fileTypeLabel(), Item(IDC_FORMAT_LABEL));
}

LRESULT CResizePanel::OnPanelCommand(WORD aCode, WPARAM aWParam, LPARAM) {
  if (aCode == BN_CLICKED && LOWORD(aWParam) == IDC_RESIZE_IMAGE) ReadSwitches();
  return 0;
}

void CResizePanel::ReadCheck(int aId, bool& aSwitch) const {
  if (HWND box = Item(aId)) aSwitch = SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CResizePanel::ReadSwitches() {
  ReadCheck(IDC_RESIZE_IMAGE, mOptions.resizeEnabled);
  ReadCheck(IDC_REMOVE_SIZE_BAR, mOptions.removeSizeBar);
  if (mSizeCombo) EnableWindow(mSizeCombo, mOptions.resizeEnabled);
}
