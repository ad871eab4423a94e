// The progress window as a real modeless dialog: fed through its operations,
// read back through its controls' own messages.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "base/ModuleResources.h"
#include "host/runtime/MessageLoop.h"
#include "resources/ui_ids.h"
#include "tests/support/DialogLayout.h"
#include "tests/support/WindowReaders.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ProgressDialog.h"

namespace {

// Feeds a progress window through its item, part and file name calls and compares the result with
// what the bar and the status text report when asked by messages. SetUp creates the window first,
// because the fixture's tests read through the control handles it stores. The bar counts 10000
// units for an item, so a position is the item's zero-based index times 10000 plus the share of
// its part. Further tests watch the flashing through recorded messages, the focus and cancel
// handling through a pumped message loop, and the painting through the controls' update regions.
// One test does without the fixture, because it needs a dialog that is fed before its window
// exists.
class ProgressDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the handles
    // without checking them for null.
    ASSERT_NE(mDialog.Create(), nullptr) << "CreateDialogParamA failed, error " << GetLastError();
    mBar = GetDlgItem(mDialog.GetHwnd(), IDC_PROGRESS_BAR);
    mStatus = GetDlgItem(mDialog.GetHwnd(), IDC_PROGRESS_STATUS);
    ASSERT_NE(mBar, nullptr);
    ASSERT_NE(mStatus, nullptr);
  }

  int Pos() const { return static_cast<int>(SendMessageW(mBar, PBM_GETPOS, 0, 0)); }
  // PBM_GETRANGE answers with the low limit for TRUE and the high limit for FALSE; with a zero
  // last argument no range structure is filled.
  int RangeLow() const { return static_cast<int>(SendMessageW(mBar, PBM_GETRANGE, TRUE, 0)); }
  int RangeHigh() const { return static_cast<int>(SendMessageW(mBar, PBM_GETRANGE, FALSE, 0)); }
  std::wstring Status() const { return WindowTextW(mStatus); }

  // Declared before the dialog, so it is built first and destroyed last: the pointer handed to
  // mDialog stays valid for as long as the dialog lives.
  CountingOwner mOwner;
  CProgressDialog mDialog{&mOwner};
  // Child windows of the dialog, borrowed here: they go when its window goes and are not destroyed
  // by the fixture.
  HWND mBar = nullptr;
  HWND mStatus = nullptr;
};

TEST_F(ProgressDialogTest, StartsEmptyWithItsTemplateAndIcon) {
  HWND dialog = mDialog.GetHwnd();
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_EQ(WindowTextW(dialog), kDialogCaption);
  EXPECT_EQ(RangeLow(), 0);
  EXPECT_EQ(RangeHigh(), 10000);
  EXPECT_EQ(Pos(), 0);
  EXPECT_EQ(Status(), L"");

  HICON icon = reinterpret_cast<HICON>(SendMessageW(dialog, WM_GETICON, ICON_BIG, 0));
  EXPECT_NE(icon, nullptr);
  // LoadIconA gives a shared icon, so loading the same resource again yields the same handle and
  // comparing handles is enough.
  EXPECT_EQ(icon, LoadIconA(ModuleInstance(), MAKEINTRESOURCEA(IDI_TAVLORA)));

  const std::vector<TemplateControl> controls = {
      {IDC_PROGRESS_STATUS, L"Static", nullptr, {7, 7, 240, 8}},
      {IDC_PROGRESS_BAR, L"msctls_progress32", nullptr, {7, 20, 184, 14}},
      {IDCANCEL, L"Button", L"Cancel", {197, 20, 50, 14}},
  };
  // A fatal failure inside a helper function ends just that helper; this wrapper makes it end the
  // test as well.
  ASSERT_NO_FATAL_FAILURE(
      ExpectLayoutAsTemplate(ReadDialogLayout(dialog, controls, {254, 41}), controls));
}

TEST_F(ProgressDialogTest, BatchOfThreeMovesThroughItsRange) {
  // The index counts from zero and the text from one: index 1 of 3 reads "2 of 3", the range is 3
  // * 10000 and the item starts at 1 * 10000.
  mDialog.SetItem(1, 3);
  EXPECT_EQ(RangeLow(), 0);
  EXPECT_EQ(RangeHigh(), 30000);
  EXPECT_EQ(Pos(), 10000);
  EXPECT_EQ(Status(), L"Uploading Image 2 of 3");

  // 10 of 100 is 1000 units on top of the item's start at 10000. The following call replaces this
  // share instead of adding to it, so 40 of 100 gives 14000 and not 15000.
  mDialog.SetPartProgress(10, 100);
  EXPECT_EQ(Pos(), 11000);
  mDialog.SetPartProgress(40, 100);
  EXPECT_EQ(Pos(), 14000);
  // Fills the item to its end, (1 + 1) * 10000. That is also where item 2 starts, so the next
  // SetItem leaves the bar standing at 20000.
  mDialog.ItemDone();
  EXPECT_EQ(Pos(), 20000);

  mDialog.SetItem(2, 3);
  EXPECT_EQ(RangeHigh(), 30000);
  EXPECT_EQ(Pos(), 20000);
  EXPECT_EQ(Status(), L"Uploading Image 3 of 3");
  // Integer division of the part.
  mDialog.SetPartProgress(1, 3);
  // 10000 * 1 / 3 is cut to 3333 and added to the start at 20000.
  EXPECT_EQ(Pos(), 23333);
}

TEST_F(ProgressDialogTest, LoneItemShowsItsName) {
  struct Case {
    const char* path;
    const wchar_t* shown;
  };
  // The shown name is what follows the last backslash: a path ending in one gives an empty text,
  // and an address with forward slashes alone is shown whole.
  const Case cases[] = {
      {"C:\\photos\\cat.png", L"cat.png"},
      {"cat.png", L"cat.png"},
      {"C:\\photos\\", L""},
      {"http://images.tavlora.test/a/b.png", L"http://images.tavlora.test/a/b.png"},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.path);
    mDialog.SetFileName(item.path);
    EXPECT_EQ(Status(), item.shown);
    // Naming a file does not touch the bar, so it keeps the range and position it was created
    // with, whichever rows ran before.
    EXPECT_EQ(RangeHigh(), 10000);
    EXPECT_EQ(Pos(), 0);
  }
}

TEST_F(ProgressDialogTest, PartProgressOutsideTheItemIsIgnored) {
  mDialog.SetItem(1, 2);
  mDialog.SetPartProgress(50, 100);
  // Item start 10000 plus 5000 for the half. The loop needs this nonzero share as its baseline:
  // were 0 of 100 accepted, the bar would fall back to 10000 and show it.
  ASSERT_EQ(Pos(), 15000);
  // A part counts when it is above zero and below its total. A full part is ignored too, since
  // ItemDone is what moves the bar to the item's end, and totals of zero or less are refused
  // before they could be divided by.
  const int ignored[][2] = {{0, 100}, {100, 100}, {150, 100}, {-5, 100}, {5, 0}, {5, -1}};
  for (const auto& call : ignored) {
    SCOPED_TRACE(testing::Message() << call[0] << "/" << call[1]);
    mDialog.SetPartProgress(call[0], call[1]);
    EXPECT_EQ(Pos(), 15000);
  }
}

// Wine's FlashWindowEx tells the window through WM_NCACTIVATE, which is how
// these tests see the flashing being stopped.
TEST_F(ProgressDialogTest, NinthPartUpdateStopsTheFlashingAndCountsAgain) {
  SentMessageRecorder recorder(mDialog.GetHwnd());
  // Two rounds of nine, so that the count is seen to start again: updates 9 and 18 give one
  // message, the sixteen others none. The values 1 to 18 of 100 are valid parts, so the first call
  // of a pass is always counted.
  for (int update = 1; update <= 18; ++update) {
    SCOPED_TRACE(update);
    recorder.Clear();
    mDialog.SetPartProgress(update, 100);
    // Calls that are ignored do not count.
    mDialog.SetPartProgress(0, 100);
    // Covers both calls of the pass. If the ignored one counted as well, the ninth call would
    // already fall in update 5 and the message would come too early.
    EXPECT_EQ(recorder.Count(WM_NCACTIVATE), update % 9 == 0 ? 1 : 0);
  }
}

TEST_F(ProgressDialogTest, ItemDoneAndDeactivationStopTheFlashing) {
  SentMessageRecorder recorder(mDialog.GetHwnd());
  // Stops the flashing at once, without waiting for a ninth part update.
  mDialog.ItemDone();
  EXPECT_EQ(recorder.Count(WM_NCACTIVATE), 1);

  recorder.Clear();
  // Sent by hand instead of activating a window, because a real activation sends WM_NCACTIVATE of
  // its own and would spoil the count. Becoming active sends nothing here; becoming inactive stops
  // the flashing.
  SendMessageW(mDialog.GetHwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(recorder.Count(WM_NCACTIVATE), 0);
  SendMessageW(mDialog.GetHwnd(), WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_EQ(recorder.Count(WM_NCACTIVATE), 1);
}

TEST(ProgressDialogBeforeWindow, ValuesAreAppliedWhenTheWindowIsCreated) {
  CountingOwner owner;
  // Held by pointer so that the test can destroy the dialog at a chosen moment; the owner is
  // declared before it and outlives it.
  auto dialog = std::make_unique<CProgressDialog>(&owner);
  // Nothing to send to yet: only recorded.
  dialog->SetItem(2, 4);
  dialog->SetPartProgress(50, 100);
  dialog->ItemDone();
  EXPECT_EQ(dialog->GetText(), "Uploading Image 3 of 4");
  ASSERT_NE(dialog->Create(), nullptr);
  // Copied out because the handle is still needed after the dialog object is gone.
  HWND window = dialog->GetHwnd();
  HWND bar = GetDlgItem(window, IDC_PROGRESS_BAR);
  EXPECT_EQ(WindowTextW(GetDlgItem(window, IDC_PROGRESS_STATUS)), L"Uploading Image 3 of 4");
  // Text and range reach the new window, 4 * 10000 for four items, while the position starts at 0
  // and not at the 30000 that ItemDone gives for item 2 in an existing window.
  EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 40000);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 0);
  // The destructor takes the window with it.
  dialog.reset();
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(ProgressDialogTest, CancelAndCloseBoxAskTheOwnerAndLeaveTheWindow) {
  struct Case {
    const char* what;
    // The lambdas in the table capture nothing, which is what lets them turn into plain function
    // pointers.
    void (*press)(HWND aDialog);
  };
  const Case cases[] = {
      {"Cancel button",
       [](HWND aDialog) { PostMessageW(GetDlgItem(aDialog, IDCANCEL), BM_CLICK, 0, 0); }},
      {"close box", [](HWND aDialog) { PostMessageW(aDialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  HWND dialog = mDialog.GetHwnd();
  for (const Case& item : cases) {
    SCOPED_TRACE(item.what);
    mOwner.cancels = 0;
    item.press(dialog);
    // The first wait ends as soon as a cancel arrives or after two seconds. The second has a
    // condition that is never true, so it pumps for its full 100 ms and would let a second cancel
    // for the same press be counted.
    MessageLoop::RunUntil([&] { return mOwner.cancels > 0; }, 2000);
    MessageLoop::RunUntil([] { return false; }, 100);  // nothing more arrives
    EXPECT_EQ(mOwner.cancels, 1);
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_TRUE(IsWindowVisible(dialog));
    // The cancel is just a question to the owner. The window stays up, which is also why the
    // second row can use the same handle.
    EXPECT_EQ(mDialog.GetHwnd(), dialog);
  }
  // Other commands are not a cancel.
  mOwner.cancels = 0;
  // Sent, not posted, so the handler has run when the count is read. The second message carries
  // the cancel button's id with a notification code other than a click, which must not count
  // either.
  SendMessageW(dialog, WM_COMMAND, IDOK, 0);
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, EN_CHANGE), 0);
  EXPECT_EQ(mOwner.cancels, 0);
}

// A plain visible top-level window that takes the focus when activated.
class TopWindow {
 public:
  explicit TopWindow(const wchar_t* aTitle) {
    // "Static" is a class the system registers itself, so no window class has to be set up. A
    // failed creation leaves null, which the test asserts on and the destructor skips.
    mHwnd = CreateWindowExW(0, L"Static", aTitle, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300,
                            200, 100, nullptr, nullptr, nullptr, nullptr);
  }
  ~TopWindow() {
    if (mHwnd) DestroyWindow(mHwnd);
  }
  HWND Get() const { return mHwnd; }

 private:
  HWND mHwnd;
};

TEST_F(ProgressDialogTest, FocusKeeperRemembersTheUsersWindowAndBringsItBack) {
  TopWindow users(L"users window");
  TopWindow other(L"other window");
  ASSERT_NE(users.Get(), nullptr);
  ASSERT_NE(other.Get(), nullptr);

  // The user clicks into a window: the keeper remembers it.
  SetForegroundWindow(users.Get());
  SetFocus(users.Get());
  // The system may refuse SetForegroundWindow, and without the user's window in front the rest
  // would prove nothing, so the test is skipped instead of failed.
  if (GetForegroundWindow() != users.Get())
    GTEST_SKIP() << "this display does not let the test choose the foreground window";
  EXPECT_TRUE(MessageLoop::RunUntil([&] { return mDialog.GetLastFocus() == users.Get(); }, 2000))
      << "last focus " << mDialog.GetLastFocus() << ", expected " << users.Get();

  // Another window comes to the front without a focus window: the keeper
  // brings the remembered one back.
  SetForegroundWindow(other.Get());
  // Takes the focus away from the window just brought forward. With a focus of its own, it would
  // be remembered as the user's new window, as in the first half of the test.
  SetFocus(nullptr);
  // Without this check the following wait could pass at once just because the user's window had
  // never left the front.
  ASSERT_EQ(GetForegroundWindow(), other.Get());
  EXPECT_TRUE(MessageLoop::RunUntil([&] { return GetForegroundWindow() == users.Get(); }, 2000))
      << "foreground " << GetForegroundWindow() << ", expected " << users.Get();
  // The window that came forward without a focus must not have replaced the remembered one.
  EXPECT_EQ(mDialog.GetLastFocus(), users.Get());
}

}  // namespace

namespace {

// Pumps what the thread has queued, paints included.
void PumpPending() {
  MSG message;
  // Takes messages for the thread's windows until none is left, without waiting for new ones.
  // WM_PAINT is handed out when nothing else is queued, and it keeps coming while a window has a
  // dirty region, so the loop ends after the painting is done.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// A step changes the controls at once and leaves their painting to the
// window's next paint (no step waits for a repaint); the controls stay
// visible, and one that was hidden stays hidden.
TEST_F(ProgressDialogTest, StepsAreRepaintedWithTheNextPaint) {
  // An invisible window collects no update region, so the "nothing dirty" checks mean something
  // just for a visible one.
  ASSERT_TRUE(IsWindowVisible(mDialog.GetHwnd()));
  // Works off the paints left from creating the window; otherwise the controls would be dirty
  // before the step under test.
  PumpPending();
  RECT dirty;
  // FALSE leaves the background alone, so asking does not change the state being tested.
  ASSERT_FALSE(GetUpdateRect(mBar, &dirty, FALSE));
  ASSERT_FALSE(GetUpdateRect(mStatus, &dirty, FALSE));

  mDialog.SetItem(1, 2);
  EXPECT_EQ(Pos(), 10000);
  EXPECT_EQ(Status(), L"Uploading Image 2 of 2");
  for (HWND control : {mBar, mStatus}) {
    SCOPED_TRACE(control == mBar ? "bar" : "text");
    // Switching a control's redraw off with WM_SETREDRAW clears this style bit, and switching it
    // on sets it again. The bit therefore shows a control left switched off here, and one brought
    // back by mistake in the hidden case below.
    EXPECT_TRUE(GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(GetUpdateRect(control, &dirty, FALSE)) << "painted before the next paint";
  }
  PumpPending();
  EXPECT_FALSE(GetUpdateRect(mBar, &dirty, FALSE));
  EXPECT_FALSE(GetUpdateRect(mStatus, &dirty, FALSE));

  ShowWindow(mStatus, SW_HIDE);
  // The text changes on the hidden control too, but the step must not turn it visible again.
  mDialog.SetFileName("C:\\pictures\\hidden.jpg");
  EXPECT_EQ(Status(), L"hidden.jpg");
  EXPECT_FALSE(GetWindowLongW(mStatus, GWL_STYLE) & WS_VISIBLE);
}

}  // namespace

namespace {

// Every step of a run, in the order a run makes them: the control shows the
// new value at once and keeps it dirty until the window's next paint, which
// paints it. Outside a step the bar paints itself as it always does.
TEST_F(ProgressDialogTest, EveryStepIsShownAndPaintedOnceWithTheNextPaint) {
  struct Step {
    const char* name;
    std::function<void(CProgressDialog&)> make;
    int pos;
    const wchar_t* text;
    // Tells whether the step leaves the bar dirty, as textChanges does for the text; a control
    // whose value stays the same must not be marked for painting.
    bool barChanges;
    bool textChanges;
  };
  // The rows build on each other and cannot be reordered. ItemDone takes the bar to 20000 and the
  // next SetItem(2, 3) asks for 2 * 10000 within the same range, so that step dirties the text
  // alone. SetFileName keeps the position as well.
  const Step steps[] = {
      {"SetItem", [](CProgressDialog& d) { d.SetItem(1, 3); }, 10000, L"Uploading Image 2 of 3",
       true, true},
      {"answer starts", [](CProgressDialog& d) { d.SetPartProgress(10, 100); }, 11000,
       L"Uploading Image 2 of 3", true, false},
      {"answer data", [](CProgressDialog& d) { d.SetPartProgress(40, 100); }, 14000,
       L"Uploading Image 2 of 3", true, false},
      {"ItemDone", [](CProgressDialog& d) { d.ItemDone(); }, 20000, L"Uploading Image 2 of 3",
       true, false},
      {"next SetItem", [](CProgressDialog& d) { d.SetItem(2, 3); }, 20000,
       L"Uploading Image 3 of 3", false, true},
      {"SetFileName", [](CProgressDialog& d) { d.SetFileName("C:\\photos\\cat.png"); }, 20000,
       L"cat.png", false, true},
  };
  PumpPending();
  RECT dirty;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.make(mDialog);
    // Read before anything is pumped, which proves that the value does not wait for the paint.
    EXPECT_EQ(Pos(), step.pos);
    EXPECT_EQ(Status(), step.text);
    EXPECT_EQ(step.barChanges, GetUpdateRect(mBar, &dirty, FALSE) != FALSE);
    EXPECT_EQ(step.textChanges, GetUpdateRect(mStatus, &dirty, FALSE) != FALSE);
    PumpPending();
    EXPECT_FALSE(GetUpdateRect(mBar, &dirty, FALSE)) << "the next paint left the bar dirty";
    EXPECT_FALSE(GetUpdateRect(mStatus, &dirty, FALSE)) << "the next paint left the text dirty";
  }
  InvalidateRect(mBar, nullptr, TRUE);
  // Sends WM_PAINT straight to the bar, past the queue. A bar whose redraw was left switched off
  // would stay dirty after it.
  UpdateWindow(mBar);
  EXPECT_FALSE(GetUpdateRect(mBar, &dirty, FALSE)) << "the bar no longer paints itself";
}

}  // namespace
