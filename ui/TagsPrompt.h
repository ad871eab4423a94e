// The prompt for an image's tags (dialog 234): a layered popup with one
// edit box. Enter closes it with OK and the text typed, Escape cancels.
#pragma once

#include <string>

#include "ui/LayeredPopupDialog.h"

class CTagsPrompt : public CLayeredPopupDialog {
 public:
  // aX, aY: the screen position of its top-left corner (0, 0: the
  // template's); it is kept on the screen.
  CTagsPrompt(int aX, int aY);

  // The box's text: shown when the prompt opens (empty at first), the
  // whole text typed after OK, unchanged after Cancel.
  const std::string& tags() const { return mTags; }
  void SetTags(std::string aTags) { mTags = std::move(aTags); }

  // Modal run, owned by the active window: IDOK or IDCANCEL.
  INT_PTR DoModal() { return CDialogWindow::DoModal(nullptr); }

  INT_PTR OnMessage(UINT aMessage, WPARAM aWParam, LPARAM aLParam) override;

 private:
  void FocusBox();

  std::string mTags;
};
