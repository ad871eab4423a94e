#include "tests/ui/UiTestSupport.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {
// What the hook procedure fills: the one recorder of the thread.
HWND gRecordedWindow = nullptr;
std::vector<UINT>* gRecorded = nullptr;

// The real pointer is nobody's hand here: the tests work their windows with
// the messages a hand would send. Left where a window comes up (as a test
// that moves it for real leaves it), it gets that window told of a move with
// no button down, at a moment of the system's choosing; arriving between a
// test's press and its moves, such a move makes a list view forget the
// press, and the drag never starts. So before each test the pointer goes to
// the screen's bottom-right corner, where no window of these tests comes up.
class PointerParking final : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
  }
};

const bool kPointerParked = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new PointerParking);
  return true;
}();
}  // namespace

SentMessageRecorder::SentMessageRecorder(HWND aWindow) : mWindow(aWindow) {
  gRecordedWindow = mWindow;
  gRecorded = &mMessages;
  mHook = SetWindowsHookExW(WH_CALLWNDPROC, Hook, nullptr, GetCurrentThreadId());
}

SentMessageRecorder::~SentMessageRecorder() {
  if (mHook) UnhookWindowsHookEx(mHook);
  gRecordedWindow = nullptr;
  gRecorded = nullptr;
}

int SentMessageRecorder::Count(UINT aMessage) const {
  return static_cast<int>(std::count(mMessages.begin(), mMessages.end(), aMessage));
}

void SentMessageRecorder::Clear() { mMessages.clear(); }

LRESULT CALLBACK SentMessageRecorder::Hook(int aCode, WPARAM aWParam, LPARAM aLParam) {
  if (aCode == HC_ACTION && gRecorded) {
    auto sent = reinterpret_cast<const CWPSTRUCT*>(aLParam);
    if (sent->hwnd == gRecordedWindow) gRecorded->push_back(sent->message);
  }
  return CallNextHookEx(nullptr, aCode, aWParam, aLParam);
}

namespace list_mouse {
namespace {

LPARAM At(POINT aPoint) { return MAKELPARAM(aPoint.x, aPoint.y); }

RECT ItemRect(HWND aList, int aRow, int aPart) {
  RECT rect = {};
  rect.left = aPart;
  SendMessageW(aList, LVM_GETITEMRECT, aRow, reinterpret_cast<LPARAM>(&rect));
  return rect;
}

}  // namespace

POINT RowPoint(HWND aList, int aRow, int aDx) {
  const RECT label = ItemRect(aList, aRow, LVIR_LABEL);
  return {label.left + aDx, label.top + 4};
}

void Click(HWND aList, int aRow, WPARAM aKeys) {
  const POINT at = RowPoint(aList, aRow);
  SendMessageW(aList, WM_LBUTTONDOWN, MK_LBUTTON | aKeys, At(at));
  SendMessageW(aList, WM_LBUTTONUP, aKeys, At(at));
}

bool ClickCheckBox(HWND aList, int aRow) {
  // Scrolled into view as a person would, then the state icon, left of the
  // thumbnail, found as the list finds it.
  SendMessageW(aList, LVM_ENSUREVISIBLE, aRow, FALSE);
  const RECT bounds = ItemRect(aList, aRow, LVIR_BOUNDS);
  const int y = (bounds.top + bounds.bottom) / 2;
  for (int x = bounds.left; x < bounds.left + 40; ++x) {
    LVHITTESTINFO hit = {};
    hit.pt = {x, y};
    SendMessageW(aList, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    if (hit.iItem == aRow && (hit.flags & LVHT_ONITEMSTATEICON)) {
      SendMessageW(aList, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
      SendMessageW(aList, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
      return true;
    }
  }
  return false;
}

void Drag(HWND aList, int aGrab, const std::vector<POINT>& aPath, WPARAM aKeys) {
  const POINT grab = RowPoint(aList, aGrab);
  SendMessageW(aList, WM_LBUTTONDOWN, MK_LBUTTON | aKeys, At(grab));
  // Past the system's drag distance, still inside the row.
  const int step = GetSystemMetrics(SM_CXDRAG) + 2;
  SendMessageW(aList, WM_MOUSEMOVE, MK_LBUTTON | aKeys, MAKELPARAM(grab.x + step, grab.y));
  SendMessageW(aList, WM_MOUSEMOVE, MK_LBUTTON | aKeys, MAKELPARAM(grab.x + 2 * step, grab.y));
  POINT last = grab;
  for (POINT point : aPath) {
    SendMessageW(aList, WM_MOUSEMOVE, MK_LBUTTON | aKeys, At(point));
    last = point;
  }
  SendMessageW(aList, WM_LBUTTONUP, aKeys, At(last));
}

void DragOverRows(HWND aList, int aGrab, int aOver, WPARAM aKeys) {
  // Rows are alike in height: row n's place on the screen stays where it
  // is while the rows under it change.
  std::vector<POINT> path;
  const int direction = aOver > aGrab ? 1 : -1;
  for (int row = aGrab + direction; row != aOver + direction; row += direction)
    path.push_back(RowPoint(aList, row, 24));
  Drag(aList, aGrab, path, aKeys);
}

}  // namespace list_mouse
