/*
 * Passes dialog messages to the derived class's hooks and then, unless already answered, to the
 * list view.
 */
#include "ui/ReorderListDialog.h"

INT_PTR CReorderListDialog::OnMessage(UINT aMessage, WPARAM aWParam, LPARAM aLParam) {
  switch (aMessage) {
    case WM_INITDIALOG:
      OnInitDialog();
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(aWParam)) {
        case IDOK:
          OnOk();
          return TRUE;
        case IDCANCEL:
          mListView.Detach();
          EndModal(IDCANCEL);
          return TRUE;
      }
      if (OnOtherCommand(aWParam)) return TRUE;
      break;
    case WM_NCDESTROY:
      OnControlsGone();
      break;
  }
  // Unhandled commands and WM_NCDESTROY leave the switch and arrive here too.
  return mListView.OnDialogMessage(aMessage, aWParam, aLParam);
}
