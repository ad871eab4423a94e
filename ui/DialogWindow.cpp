/*
 * Ties a C++ object to a dialog window made from a template, modal or modeless. The object's
 * address travels as the creation parameter, is stored in the window at WM_INITDIALOG, and from
 * then on DialogProc passes messages to OnMessage. mHwnd is set while the window lives and guards
 * against a second one; mModal decides how it is closed. Both are cleared by the dialog's end,
 * mHwnd at WM_NCDESTROY.
 */
#include "ui/DialogWindow.h"

#include <commctrl.h>

#include "base/ModuleResources.h"

CDialogWindow::~CDialogWindow() {
  if (!mHwnd) return;
  // The derived part is gone: no message of the destruction may reach it.
  SetWindowLongPtrA(mHwnd, DWLP_USER, 0);
  HWND hwnd = mHwnd;
  mHwnd = nullptr;
  if (!mModal) DestroyWindow(hwnd);
}

void CDialogWindow::RegisterCommonControls() {
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES | ICC_USEREX_CLASSES};
  InitCommonControlsEx(&controls);
}

INT_PTR CDialogWindow::DoModal(HWND aOwner) {
  // The same -1 that DialogBoxParamA gives when it fails.
  if (mHwnd) return -1;
  RegisterCommonControls();
  mModal = true;
  const INT_PTR result =
      DialogBoxParamA(ModuleInstance(), MAKEINTRESOURCEA(mTemplateId),
                      aOwner ? aOwner : GetActiveWindow(), DialogProc, reinterpret_cast<LPARAM>(this));
  mModal = false;
  return result;
}

HWND CDialogWindow::Create(HWND aParent) {
  if (mHwnd) return mHwnd;
  RegisterCommonControls();
  mModal = false;
  // mHwnd is set at WM_INITDIALOG, so the handlers already see it.
  HWND hwnd = CreateDialogParamA(ModuleInstance(), MAKEINTRESOURCEA(mTemplateId), aParent,
                                 DialogProc, reinterpret_cast<LPARAM>(this));
  if (!hwnd) mHwnd = nullptr;
  return hwnd;
}

void CDialogWindow::Destroy() {
  if (!mHwnd) return;
  // A modal dialog runs a message loop inside DoModal, and EndDialog is what makes that loop
  // return.
  if (mModal)
    EndDialog(mHwnd, IDCANCEL);
  else
    DestroyWindow(mHwnd);  // mHwnd is cleared at WM_NCDESTROY
}

BOOL CDialogWindow::EndModal(INT_PTR aResult) {
  if (!mHwnd || !mModal) return FALSE;
  return EndDialog(mHwnd, aResult);
}

std::string CDialogWindow::GetItemText(int aId) const {
  HWND item = GetItem(aId);
  if (!item) return {};
  const int length = GetWindowTextLengthA(item);
  // One more for the terminator, which resize cuts off again: "abc" gives length 3, a buffer of 4
  // and 3 copied.
  std::string text(length + 1, '\0');
  const int copied = GetWindowTextA(item, text.data(), length + 1);
  text.resize(copied > 0 ? copied : 0);
  return text;
}

BOOL CDialogWindow::SetItemText(int aId, const char* aText) const {
  return mHwnd ? SetDlgItemTextA(mHwnd, aId, aText) : FALSE;
}

INT_PTR CALLBACK CDialogWindow::DialogProc(HWND aHwnd, UINT aMessage, WPARAM aWParam,
                                           LPARAM aLParam) {
  CDialogWindow* self;
  if (aMessage == WM_INITDIALOG) {
    self = reinterpret_cast<CDialogWindow*>(aLParam);
    SetWindowLongPtrA(aHwnd, DWLP_USER, aLParam);
    if (self) self->mHwnd = aHwnd;
  } else {
    self = reinterpret_cast<CDialogWindow*>(GetWindowLongPtrA(aHwnd, DWLP_USER));
  }
  // Messages before WM_INITDIALOG, and after the object let go, get the
  // default handling.
  if (!self) return FALSE;

  INT_PTR result = FALSE;
  // An exception must not pass through the system's code that called this procedure.
  try {
    result = self->OnMessage(aMessage, aWParam, aLParam);
  } catch (...) {
    result = FALSE;
  }
  // Done after OnMessage, so the handler still sees mHwnd. The handler must not delete the object
  // here, as self is used afterwards.
  if (aMessage == WM_NCDESTROY) {
    SetWindowLongPtrA(aHwnd, DWLP_USER, 0);
    self->mHwnd = nullptr;
  }
  return result;
}
