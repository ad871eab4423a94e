/*
 * Tells the module's dialogs apart by caption and child controls, and passes retry boxes and
 * refused-files lists to the watcher. The dialog watch calls OnDialogFilled, whose result says
 * whether the dialog was taken. The progress window is not reported: ProgressWindow looks for it
 * on demand and keeps its handle until OnWindowDestroyed clears it.
 */
#include "host/cli/ModuleDialogs.h"

#include <commctrl.h>

#include <cstdio>

#include "host/runtime/Utf8.h"

namespace {

// Captions of the boxes that ask whether to retry.
const wchar_t* const kRetryCaptions[] = {L"Upload error", L"Transload error",
                                         L"Create SlideShow Error"};
// The refused-files list and the progress window share the module's
// caption; the list has a list view, the window a progress bar.
const wchar_t kModuleCaption[] = L"Tavlora\u00AE - Image Hosting";

// The buffer has one more character for the terminating null, which GetWindowTextW writes but does
// not count; the resize cuts it off again, so that comparisons with captions hold.
std::wstring TextOf(HWND aWindow) {
  int length = GetWindowTextLengthW(aWindow);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(aWindow, &text[0], length + 1)));
  return text;
}

// Finds the first direct child of the class, not deeper descendants; null when there is none.
HWND ChildOfClass(HWND aWindow, const wchar_t* aClass) {
  return FindWindowExW(aWindow, nullptr, aClass, nullptr);
}

// A box's message: its longest static text (the icon is a static without).
std::string BoxMessage(HWND aBox) {
  std::wstring longest;
  for (HWND child = ChildOfClass(aBox, L"Static"); child;
       child = FindWindowExW(aBox, child, L"Static", nullptr)) {
    std::wstring text = TextOf(child);
    if (text.size() > longest.size()) longest = text;
  }
  std::wstring message;
  // Drops the carriage returns, so "a\r\nb" becomes "a\nb".
  for (wchar_t c : longest)
    if (c != L'\r') message += c;
  return WideToUtf8(message);
}

std::string ListText(HWND aList, int aItem, int aColumn) {
  wchar_t text[MAX_PATH * 2] = L"";
  LVITEMW item = {};
  item.iSubItem = aColumn;
  item.pszText = text;
  // Text beyond the buffer is cut: 519 characters fit beside the null.
  item.cchTextMax = MAX_PATH * 2;
  SendMessageW(aList, LVM_GETITEMTEXTW, aItem, reinterpret_cast<LPARAM>(&item));
  return WideToUtf8(text);
}

bool IsProgressWindow(HWND aWindow) {
  return DialogWatch::IsDialog(aWindow) && TextOf(aWindow) == kModuleCaption &&
         ChildOfClass(aWindow, PROGRESS_CLASSW);
}

// Posts the press instead of closing the dialog during the enumeration; TRUE keeps the enumeration
// going.
BOOL CALLBACK CancelIfOther(HWND aWindow, LPARAM) {
  if (DialogWatch::IsDialog(aWindow) && IsWindowVisible(aWindow) && !IsProgressWindow(aWindow))
    ModuleDialogs::Press(aWindow, IDCANCEL);
  return TRUE;
}

}  // namespace

// The watch is declared last, so it starts once the other members are set and ends before they go.
ModuleDialogs::ModuleDialogs(Watcher& aWatcher) : mWatcher(aWatcher), mWatch(*this) {}

ModuleDialogs::~ModuleDialogs() = default;

void ModuleDialogs::OnWindowDestroyed(HWND aWindow) {
  // Window handles can be reused, so a kept one must not outlive its window.
  if (aWindow == mProgress) mProgress = mProgressText = nullptr;
}

bool ModuleDialogs::OnDialogFilled(HWND aDialog) {
  const std::wstring caption = TextOf(aDialog);
  for (const wchar_t* retryCaption : kRetryCaptions) {
    if (caption == retryCaption) {
      mWatcher.OnRetryBox(aDialog, WideToUtf8(caption), BoxMessage(aDialog));
      return true;
    }
  }
  HWND list = caption == kModuleCaption ? ChildOfClass(aDialog, WC_LISTVIEWW) : nullptr;
  // The page image selection shares the caption; its rows have check boxes.
  if (!list || (SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_CHECKBOXES))
    return false;
  // Copied before the watcher is told, so it gets plain text and need not read the list itself.
  std::vector<std::pair<std::string, std::string>> rows;
  const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) rows.emplace_back(ListText(list, i, 0), ListText(list, i, 1));
  mWatcher.OnRefusedFiles(aDialog, rows);
  return true;
}

HWND ModuleDialogs::ProgressWindow() {
  if (mProgress) return mProgress;
  // A dialog still without its progress bar does not match and is looked at again at the next
  // call.
  for (HWND dialog : mWatch.dialogs()) {
    if (IsProgressWindow(dialog)) {
      mProgress = dialog;
      // The status text is the dialog's first static control.
      mProgressText = ChildOfClass(dialog, L"Static");
      break;
    }
  }
  return mProgress;
}

std::string ModuleDialogs::ProgressText() {
  // Called for its side effect of setting mProgressText.
  ProgressWindow();
  return mProgressText ? WideToUtf8(TextOf(mProgressText)) : std::string();
}

bool ModuleDialogs::ItemOf(const std::string& aProgressText, int& aItem, int& aCount) {
  // "Uploading Image 3 of 12" converts two numbers and gives 3 and 12. A file name normally
  // converts none and leaves both arguments as they were.
  return std::sscanf(aProgressText.c_str(), "Uploading Image %d of %d", &aItem, &aCount) == 2;
}

void ModuleDialogs::CancelOtherDialogs() {
  EnumThreadWindows(GetCurrentThreadId(), CancelIfOther, 0);
}

void ModuleDialogs::Press(HWND aDialog, int aId) {
  // Posted, so the call returns at once and the dialog handles the press from its message loop.
  PostMessageW(aDialog, WM_COMMAND, MAKEWPARAM(aId, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(aDialog, aId)));
}

bool ModuleDialogs::HasButton(HWND aDialog, int aId) { return GetDlgItem(aDialog, aId) != nullptr; }
