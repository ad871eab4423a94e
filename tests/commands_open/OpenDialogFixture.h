// The fixture of the Upload command tests: the shared end-to-end fixture,
// and a driver that works the Open dialog from a thread of its own while the
// command's modal loop runs.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/EndToEndTest.h"
#include "ui/FileDialogPanel.h"  // kFileTypeComboId, kFileTypeLabelId

// The Open dialog's caption: string 118 of the module.
extern const wchar_t kUploadDialogCaption[];

// Ids of the resize panel's controls and of the Open dialog's (its file-type
// combo box and label are the panels' kFileTypeComboId and kFileTypeLabelId).
constexpr int kResizeBoxId = 201;
constexpr int kSizeListId = 202;
constexpr int kSizeBarBoxId = 249;
constexpr int kFormatLabelId = 209;
constexpr int kFileNameId = 0x047c;  // cmb13

// What the panel shows, read from the driver thread.
struct PanelState {
  bool found = false;
  bool resizeChecked = false;
  bool sizeListEnabled = false;
  int selected = -2;
  std::string selectedText;
  int itemCount = 0;
  bool sizeBarChecked = false;
  // The Open dialog's file-type combo: its items.
  std::vector<std::string> fileTypes;
};

// The panel window of an Open dialog (the child dialog holding the size
// list); null when there is none.
HWND FindPanel(HWND aDialog);
PanelState ReadPanel(HWND aDialog);
// A click on a panel control as a user's click sends it (BM_CLICK).
void ClickPanelControl(HWND aDialog, int aId);
// Selects entry aIndex of the size list, with the notification a user's
// choice sends.
void SelectSize(HWND aDialog, int aIndex);
// Browses the dialog into aFolder, then chooses aNames there as a user
// types them into the name box ("a" "b" ... for several) and presses Open.
// False when the dialog did not reach the folder.
bool ChooseFiles(HWND aDialog, const std::wstring& aFolder, const std::vector<std::wstring>& aNames);

// The shared end-to-end fixture; the driver functions above work its Open
// dialogs.
class OpenCommandTest : public EndToEndTest {};
