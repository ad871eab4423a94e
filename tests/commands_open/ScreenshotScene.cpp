// A scene for pictures, not run by the test suite: the Upload command's Open
// dialog with its resize panel, held open until the picture is taken
// (tests/support/ScreenshotHold.h: "open-dialog"). Run it with
//   wine test_commands_open.exe --gtest_also_run_disabled_tests
//        --gtest_filter='ScreenshotScenes.*'
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/Services.h"
#include "tests/commands_open/OpenDialogFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/ScreenshotHold.h"

namespace {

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
      taken = HoldForPicture(aDialog, L"open-dialog", false);
    });
    EXPECT_EQ(NS_ERROR_FAILURE, toolbar->ChooseAndUploadFiles());
    EXPECT_TRUE(answer.Wait());
    EXPECT_TRUE(taken);
  }
  host.Quit();
  ClearToolbarRegistry();
}

}  // namespace
