// Finds the dialogs and message boxes of the test process and presses their
// buttons, the way a user answers them, while a modal loop runs.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace dialog_driver {

// A visible top-level dialog (class "#32770") of this process whose caption
// is aCaption and, when aText is not empty, that has a static control whose
// text is aText (a message box's message). Null when there is none. The
// dialog found counts as met on purpose: the box watcher leaves it alone.
HWND FindDialog(const std::wstring& aCaption, const std::wstring& aText = L"");

// FindDialog until it answers or aTimeoutMs pass. Does not dispatch
// messages: call it from a thread other than the dialog's.
HWND WaitForDialog(const std::wstring& aCaption, const std::wstring& aText, DWORD aTimeoutMs);

// Presses button aId of aDialog: a WM_COMMAND with BN_CLICKED from that
// button, posted as a click would post it. False when the dialog has no
// such control (message boxes name their buttons IDOK, IDYES, IDNO...).
bool PressButton(HWND aDialog, int aId);

// The text of static control / message of a dialog, for assertions.
std::wstring GetDialogItemText(HWND aDialog, int aId);
// The texts of a dialog's static controls that have one, joined with line
// feeds: a message box's message.
std::wstring GetDialogMessage(HWND aDialog);

// How a dialog looks in a failure message: its caption and its message, in
// UTF-8 ("\"Upload error\": \"Cannot upload file: C:\\a.png\nRetry?\"").
std::string Describe(HWND aDialog);
// Describe of every visible top-level dialog of this process, joined with
// "; ", or "none".
std::string DescribeShownDialogs();

// The box watcher, on for every test of a program that links this driver.
// While a test runs, a thread of its own watches the test's (main) thread:
// when that thread has been inside the modal loop of a box or dialog for
// kUnplannedBoxMs and no answer of this driver has met that box (FindDialog,
// DialogAnswer, DialogSequenceAnswer...), the test fails with the box's
// caption and message, and the box is closed (Cancel, else No, else OK) so
// that the run goes on and ends instead of waiting for CTest's timeout.
constexpr DWORD kUnplannedBoxMs = 3000;
// Marks aDialog as met on purpose, for code that finds its dialogs itself.
void MarkPlanned(HWND aDialog);

}  // namespace dialog_driver

// On a thread of its own: waits up to aTimeoutMs for the dialog with
// aCaption (and aText), runs aInspect on it (on that thread; use
// SendMessage to read the dialog), then presses aButton (none when 0: aInspect
// answers the dialog itself). The destructor waits for the thread. Start it
// before the call that runs the modal loop.
class DialogAnswer {
 public:
  using Inspect = std::function<void(HWND aDialog)>;
  DialogAnswer(std::wstring aCaption, std::wstring aText, int aButton, DWORD aTimeoutMs = 5000,
               Inspect aInspect = nullptr);
  ~DialogAnswer();
  DialogAnswer(const DialogAnswer&) = delete;
  DialogAnswer& operator=(const DialogAnswer&) = delete;

  // Waits for the thread; true when the dialog was found and the button
  // pressed, otherwise a failure that names the dialog awaited and the
  // dialogs shown when the wait gave up.
  ::testing::AssertionResult Wait();
  // The dialog that was answered (null when none was found).
  HWND Dialog() const { return mDialog.load(); }

 private:
  std::atomic<HWND> mDialog{nullptr};
  std::atomic<bool> mPressed{false};
  std::string mMissed;  // why the answer was not given, written by the thread
  std::thread mThread;
};

// On a thread of its own: answers the dialogs with aCaption one after the
// other as they come, the nth with aButtons[n], and notes the message of
// each. It waits up to aTimeoutMs for each and stops at the first that does
// not come. Start it before the calls that bring the dialogs up.
class DialogSequenceAnswer {
 public:
  DialogSequenceAnswer(std::wstring aCaption, std::vector<int> aButtons, DWORD aTimeoutMs = 10000);
  ~DialogSequenceAnswer();
  DialogSequenceAnswer(const DialogSequenceAnswer&) = delete;
  DialogSequenceAnswer& operator=(const DialogSequenceAnswer&) = delete;

  // Waits for the thread; the messages of the dialogs answered, in order.
  const std::vector<std::wstring>& Wait();

 private:
  std::vector<std::wstring> mMessages;
  std::thread mThread;
};
