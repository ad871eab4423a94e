// The prompt shown to a user without an account who wants to tag an image
// (dialog 244): a layered popup whose "Register" button opens the service's
// image-list page in a new browser window; "No Thanks" closes it.
#pragma once

#include "ui/LayeredPopupDialog.h"
#include "ui/PageOpener.h"

class CRegisterPrompt : public CLayeredPopupDialog {
 public:
  // aX, aY: the screen position of its top-left corner (0, 0: the
  // template's); it is kept on the screen. aOpener opens the page and must
  // outlive the prompt.
  CRegisterPrompt(int aX, int aY, CPageOpener& aOpener);

  // Modal run, owned by the active window: IDOK after the page was asked
  // for (opened when the opener could make its window), or IDCANCEL.
  INT_PTR DoModal() { return CDialogWindow::DoModal(nullptr); }

  INT_PTR OnMessage(UINT aMessage, WPARAM aWParam, LPARAM aLParam) override;

 private:
  CPageOpener& mOpener;
};
