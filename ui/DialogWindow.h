// Base of the module's dialogs: a window object bound to a dialog template.
// The dialog procedure is a trampoline that hands every message to the
// object's message map, OnMessage.
#pragma once

#include <windows.h>

#include <string>

class CDialogWindow {
 public:
  // Its message map, the first virtual operation: answers as a dialog
  // procedure does (TRUE when handled, FALSE for the default handling; for
  // WM_INITDIALOG TRUE lets the dialog set the default focus).
  virtual INT_PTR OnMessage(UINT aMessage, WPARAM aWParam, LPARAM aLParam) = 0;
  // Destroys a modeless window that still exists.
  virtual ~CDialogWindow();

  CDialogWindow(const CDialogWindow&) = delete;
  CDialogWindow& operator=(const CDialogWindow&) = delete;

  // Runs the dialog modally with `DialogBoxParamA`, owned by aOwner (the
  // active window when null). Returns what EndDialog was given (IDOK,
  // IDCANCEL), or -1 when the dialog could not be created.
  INT_PTR DoModal(HWND aOwner = nullptr);
  // Creates the dialog modelessly with `CreateDialogParamA`; null on failure.
  // A template with WS_VISIBLE is shown at once.
  HWND Create(HWND aParent = nullptr);
  // Destroys a modeless window, or ends a modal one with IDCANCEL.
  void Destroy();

  // The dialog's window; null before creation and after destruction.
  HWND GetHwnd() const { return mHwnd; }
  // Control aId of the dialog; null when there is none.
  HWND GetItem(int aId) const { return mHwnd ? GetDlgItem(mHwnd, aId) : nullptr; }
  // The text of control aId ("" when there is no such control).
  std::string GetItemText(int aId) const;
  // FALSE when there is no such control.
  BOOL SetItemText(int aId, const char* aText) const;

 protected:
  explicit CDialogWindow(UINT aTemplateId) : mTemplateId(aTemplateId) {}

  // Ends a modal run with aResult; FALSE when the dialog is not modal.
  BOOL EndModal(INT_PTR aResult);
  bool IsModal() const { return mModal; }

 private:
  static INT_PTR CALLBACK DialogProc(HWND aHwnd, UINT aMessage, WPARAM aWParam, LPARAM aLParam);
  // Makes the controls of the common controls library available.
  static void RegisterCommonControls();

  UINT mTemplateId;
  HWND mHwnd = nullptr;
  bool mModal = false;
};
