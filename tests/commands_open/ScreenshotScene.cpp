// A scene for pictures, not run by the test suite: the Upload command's Open
// dialog with its resize panel, held open until the picture is taken. Same
// protocol as the scenes of tests/ui: TAVLORA_SHOT_DIR names a folder where
// the scene writes "open-dialog.ready" with the dialog's rectangle ("x y
// width height") and then waits for "open-dialog.done". Run it with
//   wine test_commands_open.exe --gtest_also_run_disabled_tests
//        --gtest_filter='ScreenshotScenes.*'
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/Services.h"
#include "tests/commands_open/OpenDialogFixture.h"
#include "tests/support/DialogDriver.h"

namespace {

std::wstring ShotDir() {
  wchar_t dir[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(L"TAVLORA_SHOT_DIR", dir, MAX_PATH);
  return length > 0 && length < MAX_PATH ? dir : L"";
}

// Announces the window and returns when the picture is taken (or after
// 30 s). Runs on the driver thread; the dialog's own thread keeps painting.
bool HoldForPicture(HWND aWindow, const std::wstring& aName) {
  const std::wstring dir = ShotDir();
  RECT rect = {};
  GetWindowRect(aWindow, &rect);
  const std::wstring ready = dir + L"\\" + aName + L".ready";
  const std::wstring partial = ready + L".part";
  if (FILE* file = _wfopen(partial.c_str(), L"w")) {
    std::fprintf(file, "%ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top);
    std::fclose(file);
  }
  MoveFileW(partial.c_str(), ready.c_str());
  const std::wstring done = dir + L"\\" + aName + L".done";
  for (int i = 0; i < 1500; ++i) {
    if (GetFileAttributesW(done.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    Sleep(20);
  }
  return false;
}

TEST(ScreenshotScenes, DISABLED_OpenDialogWithResizePanel) {
  if (ShotDir().empty()) GTEST_SKIP() << "TAVLORA_SHOT_DIR is not set";
  ClearToolbarRegistry();
  TestHost host;
  ASSERT_EQ(NS_OK, host.Start());
  {
    ComPtr<nsIToolbarService> toolbar;
    ASSERT_EQ(NS_OK, GetServiceByContractID("@TavloraCorp/TavloraCom;1", toolbar));
    toolbar->SetResize(4);
    toolbar->SetSizeOnThumb(PR_TRUE);
    bool taken = false;
    DialogAnswer answer(kUploadDialogCaption, L"", IDCANCEL, 10000, [&taken](HWND aDialog) {
      Sleep(500);  // painted
      taken = HoldForPicture(aDialog, L"open-dialog");
    });
    EXPECT_EQ(NS_ERROR_FAILURE, toolbar->ChooseAndUploadFiles());
    EXPECT_TRUE(answer.Wait());
    EXPECT_TRUE(taken);
  }
  host.Quit();
  ClearToolbarRegistry();
}

}  // namespace
