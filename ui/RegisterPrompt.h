// The prompt shown to a user without an account who wants to tag an image
// (dialog 244): a layered popup whose "Register" button opens the service's
// image-list page in a new browser window; "No Thanks" closes it.
#pragma once

#include "ui/LayeredPopupDialog.h"

class CRegisterPrompt : public CLayeredPopupDialog {
 public:
  // aX, aY: the screen position of its top-left corner (0, 0: the
  // template's); it is kept on the screen.
  CRegisterPrompt(int aX, int aY);

  // Modal run, owned by the active window: IDOK after the page was asked
  // for (opened when the browser window task could make its requestor), or
  // IDCANCEL.
  INT_PTR DoModal() { return CDialogWindow::DoModal(nullptr); }

  INT_PTR OnMessage(UINT aMessage, WPARAM aWParam, LPARAM aLParam) override;
};
