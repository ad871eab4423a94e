/*
 * Drives an open-file dialog through window messages, as a user would by hand. The panel functions
 * first look up the child dialog that holds the size list, and do nothing or report a default
 * state when there is none. Reading and setting controls is synchronous, but the press of Open is
 * only posted, so a caller must wait for its effect itself.
 */
#include "tests/commands_open/OpenDialogFixture.h"

#include <commdlg.h>

const wchar_t kUploadDialogCaption[] = L"Tavlora\u00AE - Image Hosting";

namespace {

// The dialog can have other child dialogs, so the class alone is not enough: the size list inside
// decides. FALSE ends the enumeration at the first match.
BOOL CALLBACK FindPanelChild(HWND aChild, LPARAM aFound) {
  char name[16] = {};
  GetClassNameA(aChild, name, sizeof name);
  if (lstrcmpA(name, "#32770") == 0 && GetDlgItem(aChild, kSizeListId)) {
    *reinterpret_cast<HWND*>(aFound) = aChild;
    return FALSE;
  }
  return TRUE;
}

std::string ComboItemText(HWND aCombo, int aIndex) {
  const LRESULT length = SendMessageA(aCombo, CB_GETLBTEXTLEN, aIndex, 0);
  if (length < 0) return std::string();
  // The reported length leaves out the terminator that the next message writes: five characters
  // need six bytes, and the resize cuts the last one off again.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessageA(aCombo, CB_GETLBTEXT, aIndex, reinterpret_cast<LPARAM>(&text[0]));
  text.resize(static_cast<size_t>(length));
  return text;
}

bool Checked(HWND aPanel, int aId) {
  return SendDlgItemMessageA(aPanel, aId, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The dialog was made by GetOpenFileNameA: its folder comes back as ANSI text.
std::wstring FolderOf(HWND aDialog) {
  char path[MAX_PATH] = {};
  // The system does not marshal this message's buffer, so the dialog must live in this process. On
  // failure the path stays empty.
  SendMessageA(aDialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(path));
  wchar_t wide[MAX_PATH] = {};
  MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH);
  return wide;
}

void SetFileName(HWND aDialog, const std::wstring& aText) {
  SendDlgItemMessageW(aDialog, kFileNameId, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(aText.c_str()));
}

void PostOpen(HWND aDialog) {
  // Posted, because a sent message would block the caller until the dialog had finished handling
  // it, including any message box it opens.
  PostMessageW(aDialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(aDialog, IDOK)));
}

}  // namespace

HWND FindPanel(HWND aDialog) {
  HWND panel = nullptr;
  EnumChildWindows(aDialog, FindPanelChild, reinterpret_cast<LPARAM>(&panel));
  return panel;
}

PanelState ReadPanel(HWND aDialog) {
  PanelState state;
  HWND panel = FindPanel(aDialog);
  if (!panel) return state;
  state.found = true;
  state.resizeChecked = Checked(panel, kResizeBoxId);
  state.sizeBarChecked = Checked(panel, kSizeBarBoxId);
  HWND sizes = GetDlgItem(panel, kSizeListId);
  state.sizeListEnabled = IsWindowEnabled(sizes) != FALSE;
  state.itemCount = static_cast<int>(SendMessageA(sizes, CB_GETCOUNT, 0, 0));
  state.selected = static_cast<int>(SendMessageA(sizes, CB_GETCURSEL, 0, 0));
  // With nothing selected the index is -1 and there is no text to fetch.
  if (state.selected >= 0) state.selectedText = ComboItemText(sizes, state.selected);
  // The file types belong to the dialog itself, not to the panel.
  HWND types = GetDlgItem(aDialog, kFileTypeComboId);
  const int typeCount = static_cast<int>(SendMessageA(types, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < typeCount; ++i) state.fileTypes.push_back(ComboItemText(types, i));
  return state;
}

void ClickPanelControl(HWND aDialog, int aId) {
  if (HWND panel = FindPanel(aDialog)) SendDlgItemMessageA(panel, aId, BM_CLICK, 0, 0);
}

void SelectSize(HWND aDialog, int aIndex) {
  HWND panel = FindPanel(aDialog);
  if (!panel) return;
  HWND sizes = GetDlgItem(panel, kSizeListId);
  SendMessageA(sizes, CB_SETCURSEL, aIndex, 0);
  // CB_SETCURSEL does not notify the parent, so the panel is told of the change by hand.
  SendMessageA(panel, WM_COMMAND, MAKEWPARAM(kSizeListId, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(sizes));
}

// Must run on another thread than the dialog's, since the wait pumps no messages. True means that
// Open was posted, not that the files were accepted.
bool ChooseFiles(HWND aDialog, const std::wstring& aFolder, const std::vector<std::wstring>& aNames) {
  if (lstrcmpiW(FolderOf(aDialog).c_str(), aFolder.c_str()) != 0) {
    // Opening a folder's name makes the dialog move there. The names may follow only after the
    // move, or they would be looked up in the old folder.
    SetFileName(aDialog, aFolder);
    PostOpen(aDialog);
    const ULONGLONG deadline = GetTickCount64() + 5000;
    while (lstrcmpiW(FolderOf(aDialog).c_str(), aFolder.c_str()) != 0) {
      if (GetTickCount64() > deadline) return false;
      Sleep(20);
    }
  }
  std::wstring names;
  if (aNames.size() == 1) {
    names = aNames[0];
  } else {
    // Several names are each quoted and parted by a space, as in "a.jpg" "b.png"; a single one
    // goes in bare.
    for (const std::wstring& name : aNames) names += (names.empty() ? L"\"" : L" \"") + name + L"\"";
  }
  SetFileName(aDialog, names);
  PostOpen(aDialog);
  return true;
}
