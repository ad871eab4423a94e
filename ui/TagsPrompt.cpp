/*
 * Asks for one line of tags in a popup, keeping the text in mTags before and after the run.
 * Opening fits the static texts, lets the base set up the window and then fills the box; OK copies
 * the box back.
 */
#include "ui/TagsPrompt.h"

#include "resources/ui_ids.h"
#include "ui/StaticTextFit.h"

CTagsPrompt::CTagsPrompt(int aX, int aY) : CLayeredPopupDialog(IDD_TAGS_PROMPT, aX, aY) {}

void CTagsPrompt::FocusBox() { SetFocus(GetItem(IDC_TAGS_EDIT)); }

INT_PTR CTagsPrompt::OnMessage(UINT aMessage, WPARAM aWParam, LPARAM aLParam) {
  switch (aMessage) {
    case WM_INITDIALOG:
      // The region the base makes follows the window's size: fitted first.
      FitStaticTexts(GetHwnd());
      CLayeredPopupDialog::OnMessage(aMessage, aWParam, aLParam);
      if (!SetItemText(IDC_TAGS_EDIT, mTags.c_str())) MessageBeep(0xFFFFFFFF);
      FocusBox();
      return FALSE;  // the focus is set
    case WM_COMMAND:
      if (LOWORD(aWParam) == IDOK) {
        HWND box = GetItem(IDC_TAGS_EDIT);
        if (box) {
          // Copied before EndModal, while the box exists; tags() returns this copy afterwards.
          mTags = GetItemText(IDC_TAGS_EDIT);
        } else {
          MessageBeep(0xFFFFFFFF);
          FocusBox();
        }
        EndModal(IDOK);
        return TRUE;
      }
      break;
  }
  // Cancel and all other messages are left to the base, with mTags untouched.
  return CLayeredPopupDialog::OnMessage(aMessage, aWParam, aLParam);
}
