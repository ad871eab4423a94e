// A dialog around a reorderable list view: OK and Cancel end it, both
// detaching the list first, and every other message also goes to the list.
#pragma once

#include <windows.h>

#include "ui/DialogWindow.h"
#include "ui/ReorderListView.h"

class CReorderListDialog : public CDialogWindow {
 public:
  INT_PTR OnMessage(UINT aMessage, WPARAM aWParam, LPARAM aLParam) final;

 protected:
  explicit CReorderListDialog(UINT aTemplateId) : CDialogWindow(aTemplateId) {}

  // WM_INITDIALOG; the dialog then takes the default focus.
  virtual void OnInitDialog() = 0;
  // OK: reads the choices, detaches the list and ends with IDOK.
  virtual void OnOk() = 0;
  // A command other than OK and Cancel; true when it was handled.
  virtual bool OnOtherCommand(WPARAM /*aWParam*/) { return false; }
  // WM_NCDESTROY: the controls are gone.
  virtual void OnControlsGone() {}

  CReorderListView mListView;
};
