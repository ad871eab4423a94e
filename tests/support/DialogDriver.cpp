#include "tests/support/DialogDriver.h"

#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "tests/support/WindowReaders.h"

namespace dialog_driver {
namespace {

// The dialogs an answer of this driver has met during the running test.
std::mutex gPlannedLock;
std::set<HWND> gPlanned;

bool IsPlanned(HWND aDialog) {
  std::lock_guard<std::mutex> lock(gPlannedLock);
  return gPlanned.count(aDialog) != 0;
}

void ForgetPlanned() {
  std::lock_guard<std::mutex> lock(gPlannedLock);
  gPlanned.clear();
}

std::string Utf8(const std::wstring& aText) {
  if (aText.empty()) return std::string();
  const int size = WideCharToMultiByte(CP_UTF8, 0, aText.data(), static_cast<int>(aText.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, aText.data(), static_cast<int>(aText.size()), &text[0], size,
                      nullptr, nullptr);
  return text;
}

// aText on one line: line feeds as "\n", carriage returns left out.
std::string OneLine(const std::wstring& aText) {
  std::string line;
  for (char c : Utf8(aText)) {
    if (c == '\n')
      line += "\\n";
    else if (c != '\r')
      line += c;
  }
  return line;
}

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
  MarkPlanned(search.found);
  return search.found;
}

void MarkPlanned(HWND aDialog) {
  if (!aDialog) return;
  std::lock_guard<std::mutex> lock(gPlannedLock);
  gPlanned.insert(aDialog);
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

std::string Describe(HWND aDialog) {
  return "\"" + OneLine(WindowTextW(aDialog)) + "\": \"" + OneLine(GetDialogMessage(aDialog)) +
         "\"";
}

namespace {

BOOL CALLBACK DescribeShown(HWND aWindow, LPARAM aText) {
  auto text = reinterpret_cast<std::string*>(aText);
  DWORD process = 0;
  GetWindowThreadProcessId(aWindow, &process);
  if (process == GetCurrentProcessId() && IsWindowVisible(aWindow) && IsDialog(aWindow))
    *text += (text->empty() ? "" : "; ") + Describe(aWindow);
  return TRUE;
}

}  // namespace

std::string DescribeShownDialogs() {
  std::string text;
  EnumWindows(DescribeShown, reinterpret_cast<LPARAM>(&text));
  return text.empty() ? "none" : text;
}

namespace {

// What the hooks of the watched thread see, for the watcher's thread. A
// modal loop (DialogBox, MessageBox, the Open dialog) hands every message it
// takes to IsDialogMessage, which offers it to the WH_MSGFILTER hooks as
// MSGF_DIALOGBOX; a message taken by any other loop (the host's) is not.
std::atomic<HWND> gLoopDialog{nullptr};  // the dialog whose modal loop runs
bool gLastFiltered = true;               // the watched thread's own

bool IsShownDialog(HWND aWindow) {
  return aWindow && IsWindowVisible(aWindow) && IsDialog(aWindow) &&
         GetAncestor(aWindow, GA_ROOT) == aWindow;
}

LRESULT CALLBACK OnGetMessage(int aCode, WPARAM aWParam, LPARAM aLParam) {
  if (aCode == HC_ACTION && aWParam == PM_REMOVE) {
    // The message before this one went through no dialog's loop: no modal
    // loop runs under the one that took it.
    if (!gLastFiltered) gLoopDialog = nullptr;
    gLastFiltered = false;
  }
  return CallNextHookEx(nullptr, aCode, aWParam, aLParam);
}

LRESULT CALLBACK OnMessageFilter(int aCode, WPARAM aWParam, LPARAM aLParam) {
  if (aCode == MSGF_DIALOGBOX) {
    gLastFiltered = true;
    // The loop's dialog is the active window; the message's own window
    // tells it when nothing is active.
    HWND dialog = GetActiveWindow();
    if (!IsShownDialog(dialog)) {
      const MSG* message = reinterpret_cast<const MSG*>(aLParam);
      dialog = message ? GetAncestor(message->hwnd, GA_ROOT) : nullptr;
    }
    if (IsShownDialog(dialog)) gLoopDialog = dialog;
  }
  return CallNextHookEx(nullptr, aCode, aWParam, aLParam);
}

// Closes a box the way its least committing button does; the name of what
// was done.
const char* CloseBox(HWND aBox) {
  static const struct {
    int id;
    const char* name;
  } kButtons[] = {{IDCANCEL, "Cancel"}, {IDNO, "No"},         {IDOK, "OK"},
                  {IDABORT, "Abort"},   {IDIGNORE, "Ignore"}, {IDCLOSE, "Close"}};
  for (const auto& button : kButtons)
    if (PressButton(aBox, button.id)) return button.name;
  // Escape's command, which a dialog without such buttons ends on.
  PostMessageW(aBox, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
  return "Escape";
}

// One thread for the whole program, so that no test sees threads, handles
// or stacks come and go around it; it looks only while a test runs.
class BoxWatcher final : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    if (!mThread.joinable()) {
      // The hooks see the thread that runs the tests.
      const DWORD thread = GetCurrentThreadId();
      mGetMessageHook = SetWindowsHookExW(WH_GETMESSAGE, OnGetMessage, nullptr, thread);
      mFilterHook = SetWindowsHookExW(WH_MSGFILTER, OnMessageFilter, nullptr, thread);
      mStop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
      mThread = std::thread([this] { Watch(); });
    }
    std::lock_guard<std::mutex> lock(mLook);
    ForgetPlanned();
    gLoopDialog = nullptr;
    gLastFiltered = true;
    mWatching = true;
  }

  void OnTestEnd(const ::testing::TestInfo&) override {
    // Not while the watcher reports: its failure belongs to this test.
    std::lock_guard<std::mutex> lock(mLook);
    mWatching = false;
  }

  void OnTestProgramEnd(const ::testing::UnitTest&) override {
    if (!mThread.joinable()) return;
    SetEvent(mStop);
    mThread.join();
    CloseHandle(mStop);
    if (mFilterHook) UnhookWindowsHookEx(mFilterHook);
    if (mGetMessageHook) UnhookWindowsHookEx(mGetMessageHook);
  }

 private:
  void Watch() {
    HWND seen = nullptr;  // the loop's dialog at the last look, and since when
    ULONGLONG since = 0;
    std::map<HWND, ULONGLONG> closed;  // boxes closed, and when
    while (WaitForSingleObject(mStop, 50) == WAIT_TIMEOUT) {
      std::lock_guard<std::mutex> lock(mLook);
      HWND box = gLoopDialog.load();
      const ULONGLONG now = GetTickCount64();
      if (!mWatching || !IsShownDialog(box) || IsPlanned(box)) {
        seen = nullptr;
        if (!mWatching) closed.clear();
        continue;
      }
      if (box != seen) {
        seen = box;
        since = now;
      }
      if (now - since < kUnplannedBoxMs) continue;
      auto earlier = closed.find(box);
      if (earlier == closed.end()) {
        const std::string what = Describe(box);
        const char* how = CloseBox(box);
        closed[box] = now;
        ADD_FAILURE() << "unplanned box: " << what << " held the test in its modal loop for "
                      << now - since << " ms with no answer planned for it; closed with " << how;
      } else if (now - earlier->second >= kUnplannedBoxMs) {
        // Still there: its buttons did not end it.
        PostMessageW(box, WM_CLOSE, 0, 0);
        earlier->second = now;
      }
    }
  }

  HHOOK mGetMessageHook = nullptr;
  HHOOK mFilterHook = nullptr;
  HANDLE mStop = nullptr;
  std::mutex mLook;
  bool mWatching = false;  // a test runs
  std::thread mThread;
};

// Every program that links the driver watches its tests' boxes.
const bool kBoxWatcherInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new BoxWatcher);
  return true;
}();

}  // namespace
}  // namespace dialog_driver

DialogAnswer::DialogAnswer(std::wstring aCaption, std::wstring aText, int aButton,
                           DWORD aTimeoutMs, Inspect aInspect)
    : mThread([this, caption = std::move(aCaption), text = std::move(aText), aButton, aTimeoutMs,
               inspect = std::move(aInspect)] {
        HWND dialog = dialog_driver::WaitForDialog(caption, text, aTimeoutMs);
        if (!dialog) {
          mMissed = "no dialog \"" + dialog_driver::OneLine(caption) + "\"" +
                    (text.empty() ? "" : " with \"" + dialog_driver::OneLine(text) + "\"") +
                    " came within " + std::to_string(aTimeoutMs) +
                    " ms; shown then: " + dialog_driver::DescribeShownDialogs();
          return;
        }
        mDialog = dialog;
        if (inspect) inspect(dialog);
        mPressed = aButton == 0 || dialog_driver::PressButton(dialog, aButton);
      }) {}

// The thread uses this object's members, so it must end before they are destroyed.
DialogAnswer::~DialogAnswer() { Wait(); }

::testing::AssertionResult DialogAnswer::Wait() {
  if (mThread.joinable()) mThread.join();
  if (mPressed) return ::testing::AssertionSuccess();
  if (!mMissed.empty()) return ::testing::AssertionFailure() << mMissed;
  return ::testing::AssertionFailure() << "the dialog " << dialog_driver::Describe(mDialog)
                                       << " had no button to press";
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
