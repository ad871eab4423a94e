// Base of the small prompts shown next to the toolbar: a borderless modal
// dialog with rounded corners, slightly translucent, kept on the screen and
// dragged by any point of its surface outside the controls.
#pragma once

#include <windows.h>

#include "ui/DialogWindow.h"

class CLayeredPopupDialog : public CDialogWindow {
 public:
  // Corner ellipse of the window's region, in pixels.
  static constexpr int kCornerSize = 30;
  // Pixels kept free above the bottom of the screen.
  static constexpr int kBottomMargin = 25;
  // The whole window's opacity (255 is opaque).
  static constexpr BYTE kAlpha = 242;

  // WM_INITDIALOG shapes, places and fades the window; WM_NCHITTEST makes
  // its surface a caption; IDOK and IDCANCEL end the dialog with their id.
  INT_PTR OnMessage(UINT aMessage, WPARAM aWParam, LPARAM aLParam) override;

 protected:
  // aX, aY: the screen position of the window's top-left corner; (0, 0)
  // leaves the template's position.
  CLayeredPopupDialog(UINT aTemplateId, int aX, int aY)
      : CDialogWindow(aTemplateId), mX(aX), mY(aY) {}

 private:
  void OnInitDialog();
  INT_PTR OnHitTest(WPARAM aWParam, LPARAM aLParam);

  int mX;
  int mY;
};
