/*
 * Finds a dialog of this process by its caption and text and answers it with a posted button
 * command. FindDialog makes one pass over the windows, carrying its criteria and result in a
 * Search, and WaitForDialog repeats that until a deadline. The two answer classes do this on their
 * own threads, because the thread that owns the dialog is busy in its modal loop. Their results
 * are complete once Wait has joined the thread.
 */
#include "tests/support/DialogDriver.h"

#include <utility>

#include "tests/support/WindowReaders.h"

namespace dialog_driver {
namespace {

bool IsDialog(HWND aWindow) { return ClassNameW(aWindow) == L"#32770"; }

bool IsStatic(HWND aWindow) { return lstrcmpiW(ClassNameW(aWindow).c_str(), L"Static") == 0; }

// Holds references, so the strings must outlive the enumeration; the enumerations finish before
// their callers return.
struct Search {
  const std::wstring& caption;
  const std::wstring& text;
  HWND found;
};

BOOL CALLBACK FindStatic(HWND aChild, LPARAM aSearch) {
  auto search = reinterpret_cast<Search*>(aSearch);
  if (IsStatic(aChild) && WindowTextW(aChild) == search->text) {
    search->found = aChild;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK FindTopLevel(HWND aWindow, LPARAM aSearch) {
  auto search = reinterpret_cast<Search*>(aSearch);
  DWORD process = 0;
  GetWindowThreadProcessId(aWindow, &process);
  // The process is checked first, so windows of other programs are passed over before their text
  // is read. Returning TRUE goes on to the next window.
  if (process != GetCurrentProcessId() || !IsWindowVisible(aWindow) || !IsDialog(aWindow) ||
      WindowTextW(aWindow) != search->caption)
    return TRUE;
  if (!search->text.empty()) {
    // A separate Search keeps the static control found inside from being taken for the dialog
    // itself.
    Search inner{search->caption, search->text, nullptr};
    EnumChildWindows(aWindow, FindStatic, reinterpret_cast<LPARAM>(&inner));
    if (!inner.found) return TRUE;
  }
  search->found = aWindow;
  return FALSE;
}

}  // namespace

HWND FindDialog(const std::wstring& aCaption, const std::wstring& aText) {
  Search search{aCaption, aText, nullptr};
  EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND WaitForDialog(const std::wstring& aCaption, const std::wstring& aText, DWORD aTimeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + aTimeoutMs;
  for (;;) {
    if (HWND dialog = FindDialog(aCaption, aText)) return dialog;
    // The deadline is tested after a look, so a timeout of 0 still makes one attempt.
    if (GetTickCount64() >= deadline) return nullptr;
    Sleep(20);
  }
}

bool PressButton(HWND aDialog, int aId) {
  HWND button = GetDlgItem(aDialog, aId);
  if (!button) return false;
  // Posting returns before the dialog handles the command, so true means queued, not closed.
  return PostMessageW(aDialog, WM_COMMAND, MAKEWPARAM(aId, BN_CLICKED),
                      reinterpret_cast<LPARAM>(button)) != FALSE;
}

std::wstring GetDialogItemText(HWND aDialog, int aId) {
  HWND item = GetDlgItem(aDialog, aId);
  return item ? WindowTextW(item) : std::wstring();
}

namespace {

BOOL CALLBACK CollectStaticText(HWND aChild, LPARAM aText) {
  auto text = reinterpret_cast<std::wstring*>(aText);
  const std::wstring part = WindowTextW(aChild);
  // Statics without text, such as an icon, add no empty line.
  if (IsStatic(aChild) && !part.empty())
    *text += (text->empty() ? L"" : L"\n") + part;
  return TRUE;
}

}  // namespace

std::wstring GetDialogMessage(HWND aDialog) {
  std::wstring text;
  EnumChildWindows(aDialog, CollectStaticText, reinterpret_cast<LPARAM>(&text));
  return text;
}

}  // namespace dialog_driver

DialogAnswer::DialogAnswer(std::wstring aCaption, std::wstring aText, int aButton,
                           DWORD aTimeoutMs, Inspect aInspect)
    : mThread([this, caption = std::move(aCaption), text = std::move(aText), aButton, aTimeoutMs,
               inspect = std::move(aInspect)] {
        HWND dialog = dialog_driver::WaitForDialog(caption, text, aTimeoutMs);
        if (!dialog) return;
        mDialog = dialog;
        if (inspect) inspect(dialog);
        // With button 0 nothing is pressed and finding the dialog already counts as success.
        mPressed = aButton == 0 || dialog_driver::PressButton(dialog, aButton);
      }) {}

// The thread uses this object's members, so it must end before they are destroyed.
DialogAnswer::~DialogAnswer() { Wait(); }

bool DialogAnswer::Wait() {
  if (mThread.joinable()) mThread.join();
  return mPressed;
}

DialogSequenceAnswer::DialogSequenceAnswer(std::wstring aCaption, std::vector<int> aButtons,
                                           DWORD aTimeoutMs)
    : mThread([this, caption = std::move(aCaption), buttons = std::move(aButtons), aTimeoutMs] {
        for (int button : buttons) {
          HWND dialog = dialog_driver::WaitForDialog(caption, L"", aTimeoutMs);
          if (!dialog) return;
          // The message is read before the press, since the dialog may be gone afterwards.
          mMessages.push_back(dialog_driver::GetDialogMessage(dialog));
          if (!dialog_driver::PressButton(dialog, button)) return;
          // The next one is another dialog, not this one on its way out.
          const ULONGLONG deadline = GetTickCount64() + aTimeoutMs;
          while (IsWindow(dialog) && IsWindowVisible(dialog) && GetTickCount64() < deadline)
            Sleep(10);
        }
      }) {}

DialogSequenceAnswer::~DialogSequenceAnswer() { Wait(); }

const std::vector<std::wstring>& DialogSequenceAnswer::Wait() {
  if (mThread.joinable()) mThread.join();
  return mMessages;
}
