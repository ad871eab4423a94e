#include "ui/LayeredPopupDialog.h"

#include "win/ScopedGdi.h"

INT_PTR CLayeredPopupDialog::OnMessage(UINT aMessage, WPARAM aWParam, LPARAM aLParam) {
  switch (aMessage) {
    case WM_INITDIALOG:
      OnInitDialog();
      return TRUE;
    case WM_NCHITTEST:
      return OnHitTest(aWParam, aLParam);
    case WM_COMMAND:
      switch (LOWORD(aWParam)) {
        case IDOK:
        case IDCANCEL:
          EndModal(LOWORD(aWParam));
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

void CLayeredPopupDialog::OnInitDialog() {
  HWND window = GetHwnd();
  RECT client = {};
  GetClientRect(window, &client);
  win::ScopedRegion region(
      CreateRoundRectRgn(0, 0, client.right, client.bottom, kCornerSize, kCornerSize));
  // The window owns the region once it is set.
  if (region && SetWindowRgn(window, region.Get(), FALSE)) region.Take();

  // Kept on the screen by its client size: off the right edge or within the
  // margin above the bottom, it is moved left or up. Off the left or the top
  // edge it stays where it was asked to be.
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  if (mX + client.right > screenWidth) mX = screenWidth - client.right;
  if (mY + client.bottom > screenHeight - kBottomMargin)
    mY = screenHeight - client.bottom - kBottomMargin;
  if (mX != 0 || mY != 0)
    SetWindowPos(window, nullptr, mX, mY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

  SetWindowLongPtrA(window, GWL_EXSTYLE, GetWindowLongPtrA(window, GWL_EXSTYLE) | WS_EX_LAYERED);
  SetLayeredWindowAttributes(window, 0, kAlpha, LWA_ALPHA);
}

INT_PTR CLayeredPopupDialog::OnHitTest(WPARAM aWParam, LPARAM aLParam) {
  // The controls answer for themselves; what reaches the dialog is its own
  // surface, which is dragged like a caption.
  LRESULT hit = DefWindowProcA(GetHwnd(), WM_NCHITTEST, aWParam, aLParam);
  if (hit == HTCLIENT) hit = HTCAPTION;
  SetWindowLongPtrA(GetHwnd(), DWLP_MSGRESULT, hit);
  return TRUE;
}
