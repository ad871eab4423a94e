#include "ui/FileDialogPanel.h"

void CFileDialogPanel::OnPanelInit(HWND aPanel) {
  mPanel = aPanel;
  mFileDialog = aPanel ? GetParent(aPanel) : nullptr;
  mFileTypeCombo = mFileDialog ? GetDlgItem(mFileDialog, kFileTypeComboId) : nullptr;
  mFileTypeLabel = mFileDialog ? GetDlgItem(mFileDialog, kFileTypeLabelId) : nullptr;
}

LRESULT CFileDialogPanel::OnPanelCommand(WORD, WPARAM, LPARAM) { return 0; }

void AlignWithFileDialog(HWND aReference, HWND aControl) {
  if (!aReference || !aControl) return;
  HWND panel = GetParent(aControl);
  RECT reference = {};
  if (!panel || !GetWindowRect(aReference, &reference)) return;
  if (reference.left == reference.right) return;  // not laid out yet
  RECT control = {};
  if (!GetWindowRect(aControl, &control)) return;
  // A drop-down combo box's window rectangle is its closed part, while the
  // height it is moved with includes the list: keep the list's height.
  char className[16] = {};
  RECT dropped = {};
  if (GetClassNameA(aControl, className, sizeof className) && !lstrcmpiA(className, "ComboBox") &&
      SendMessageA(aControl, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped)) &&
      dropped.bottom > control.bottom)
    control.bottom = dropped.bottom;
  // Both rectangles in the panel's client coordinates, so the edges meet
  // wherever the Open dialog has put the panel.
  MapWindowPoints(HWND_DESKTOP, panel, reinterpret_cast<POINT*>(&reference), 2);
  MapWindowPoints(HWND_DESKTOP, panel, reinterpret_cast<POINT*>(&control), 2);
  MoveWindow(aControl, reference.left, control.top, reference.right - reference.left,
             control.bottom - control.top, TRUE);
}
