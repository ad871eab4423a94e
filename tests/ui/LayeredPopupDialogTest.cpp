// The layered popup as a real modal dialog made from a template of the
// tests: where it lands on the screen, its shape and opacity, and a drag of
// its background and a click of its button made with the mouse input a
// user's hand would send.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/DialogDriver.h"
#include "tests/ui/PopupTestDialog.h"
#include "ui/LayeredPopupDialog.h"
#include "win/ScopedGdi.h"

namespace {

const std::wstring kPopupText = L"" TEST_POPUP_TEXT;

class CTestPopup final : public CLayeredPopupDialog {
 public:
  CTestPopup(int aX, int aY) : CLayeredPopupDialog(IDD_TEST_POPUP, aX, aY) {}
};

// What the popup looked like while it was up.
struct Seen {
  RECT window = {};
  bool layered = false;
  BYTE alpha = 0;
  DWORD layeredFlags = 0;
  int regionType = ERROR;
  bool cornerInRegion = true;
  bool middleInRegion = false;
};

Seen Look(HWND aPopup) {
  Seen seen;
  GetWindowRect(aPopup, &seen.window);
  seen.layered = (GetWindowLongW(aPopup, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
  COLORREF key = 0;
  GetLayeredWindowAttributes(aPopup, &key, &seen.alpha, &seen.layeredFlags);
  win::ScopedRegion region(CreateRectRgn(0, 0, 0, 0));
  seen.regionType = GetWindowRgn(aPopup, region.Get());
  seen.cornerInRegion = PtInRegion(region.Get(), 1, 1) != FALSE;
  const int width = seen.window.right - seen.window.left;
  const int height = seen.window.bottom - seen.window.top;
  seen.middleInRegion = PtInRegion(region.Get(), width / 2, height / 2) != FALSE;
  return seen;
}

// The popup's client size, from a modeless one at the template's place.
SIZE PopupSize() {
  CTestPopup probe(0, 0);
  RECT client = {};
  if (HWND window = probe.Create()) GetClientRect(window, &client);
  probe.Destroy();
  return {client.right, client.bottom};
}

// Mouse input at a screen point, as the hardware reports it: the position
// travels with each event.
void SendMouse(POINT aAt, DWORD aButton = 0) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dx = (aAt.x * 65536 + width - 1) / width;
  input.mi.dy = (aAt.y * 65536 + height - 1) / height;
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | aButton;
  SendInput(1, &input, sizeof input);
}

// Polls aDone from the driver thread until it holds or aTimeoutMs pass.
bool WaitUntil(const std::function<bool()>& aDone, DWORD aTimeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + aTimeoutMs;
  while (!aDone()) {
    if (GetTickCount64() > deadline) return false;
    Sleep(10);
  }
  return true;
}

TEST(LayeredPopupDialogTest, KeptOnTheScreenRoundedAndTranslucent) {
  const SIZE size = PopupSize();
  ASSERT_GT(size.cx, 0);
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  const int right = screenWidth - size.cx;            // the right edge at the screen's
  const int bottom = screenHeight - size.cy - 25;     // 25 pixels free below
  struct Case {
    const char* name;
    int x, y;
    int expectedX, expectedY;
  };
  const Case cases[] = {
      {"near the bottom right: moved left and up", screenWidth - 40, screenHeight - 30, right,
       bottom},
      {"on the screen: where it was asked to be", 100, 80, 100, 80},
      {"sticking out on the right only", screenWidth - size.cx / 2, 80, right, 80},
      {"ending 10 pixels into the bottom margin", 100, bottom + 10, 100, bottom},
      {"ending right at the margin and the right edge", right, bottom, right, bottom},
      {"off the left and the top: not corrected", -30, -20, -30, -20},
      {},
  };
  for (const Case* c = cases; c->name; ++c) {
    SCOPED_TRACE(c->name);
    CTestPopup popup(c->x, c->y);
    Seen seen;
    DialogAnswer answer(L"", kPopupText, IDCANCEL, 5000,
                        [&seen](HWND aPopup) { seen = Look(aPopup); });
    EXPECT_EQ(IDCANCEL, popup.DoModal());
    ASSERT_TRUE(answer.Wait()) << "no popup";
    EXPECT_EQ(c->expectedX, seen.window.left);
    EXPECT_EQ(c->expectedY, seen.window.top);
    EXPECT_EQ(size.cx, seen.window.right - seen.window.left);
    EXPECT_TRUE(seen.layered);
    EXPECT_EQ(242, seen.alpha);
    EXPECT_EQ(static_cast<DWORD>(LWA_ALPHA), seen.layeredFlags);
    EXPECT_EQ(COMPLEXREGION, seen.regionType);
    EXPECT_FALSE(seen.cornerInRegion);
    EXPECT_TRUE(seen.middleInRegion);
  }
}

TEST(LayeredPopupDialogTest, DraggedByItsBackgroundWhileItsButtonsStillWork) {
  CTestPopup popup(200, 150);
  RECT before = {};
  RECT after = {};
  LRESULT backgroundHit = HTNOWHERE;
  bool moved = false;
  DialogAnswer answer(L"", kPopupText, 0, 5000, [&](HWND aPopup) {
    GetWindowRect(aPopup, &before);
    // Left of the text, halfway down: the popup's own surface.
    const POINT grab = {before.left + 4, (before.top + before.bottom) / 2};
    backgroundHit = SendMessageW(aPopup, WM_NCHITTEST, 0, MAKELPARAM(grab.x, grab.y));
    // Each step waits for the popup to follow before the next: a hand
    // moves on from where the window is, and the system's echo of a step's
    // pointer move then cannot arrive after a later step.
    auto followed = [&](int aDx, int aDy) {
      return WaitUntil(
          [&] {
            GetWindowRect(aPopup, &after);
            return after.left == before.left + aDx && after.top == before.top + aDy;
          },
          5000);
    };
    SendMouse(grab, MOUSEEVENTF_LEFTDOWN);
    moved = true;
    for (int step = 1; step <= 4 && moved; ++step) {
      SendMouse({grab.x + 15 * step, grab.y + 10 * step});
      moved = followed(15 * step, 10 * step);
    }
    SendMouse({grab.x + 60, grab.y + 40}, MOUSEEVENTF_LEFTUP);
    moved = moved && followed(60, 40);

    RECT ok = {};
    GetWindowRect(GetDlgItem(aPopup, IDOK), &ok);
    const POINT press = {(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2};
    SendMouse(press, MOUSEEVENTF_LEFTDOWN);
    SendMouse(press, MOUSEEVENTF_LEFTUP);
    // A click that did not reach the button must not leave the popup up.
    if (!WaitUntil([aPopup] { return !IsWindow(aPopup); }, 5000))
      dialog_driver::PressButton(aPopup, IDCANCEL);
  });
  EXPECT_EQ(IDOK, popup.DoModal()) << "the OK button did not end the popup";
  ASSERT_TRUE(answer.Wait()) << "no popup";
  EXPECT_EQ(HTCAPTION, backgroundHit);
  EXPECT_TRUE(moved) << "the popup went from (" << before.left << ", " << before.top << ") to ("
                     << after.left << ", " << after.top << ")";
}

}  // namespace
