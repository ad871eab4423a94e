// Scenes for scripts/screenshots, not run by the test suite: the progress
// window and the refused-files list held open until the script has taken
// their pictures (tests/support/ScreenshotHold.h).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/AnsiText.h"
#include "formats/DiskFile.h"
#include "host/runtime/MessageLoop.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/ScreenshotHold.h"
#include "tests/support/TestHost.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/InvalidFilesDialog.h"
#include "ui/ProgressDialog.h"

namespace {

void MakeFile(const std::wstring& aPath, LONGLONG aSize) {
  CDiskFile file;
  ASSERT_TRUE(file.Open(WideToAnsi(aPath), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  LARGE_INTEGER size;
  size.QuadPart = aSize;
  SetFilePointerEx(file.Get(), size, nullptr, FILE_BEGIN);
  SetEndOfFile(file.Get());
}

TEST(ScreenshotScenes, DISABLED_ProgressWindowAndRefusedFiles) {
  if (ShotDir().empty()) GTEST_SKIP() << "TAVLORA_SHOT_DIR is not set";

  {
    CountingOwner owner;
    CProgressDialog progress(&owner);
    ASSERT_NE(progress.Create(), nullptr);
    progress.SetItem(1, 3);
    progress.SetPartProgress(40, 100);
    MessageLoop::RunUntil([] { return false; }, 300);  // painted
    EXPECT_TRUE(HoldForPicture(progress.GetHwnd(), L"progress", true));
  }

  // A short folder reads well in the picture; the script's prefix is its own.
  const std::wstring folder = L"C:\\Photos";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::vector<std::wstring> names = {L"holiday-01.jpg", L"notes.txt", L"panorama.tif",
                                           L"beach-big.jpg", L"report.doc", L"cat.png"};
  const LONGLONG sizes[] = {2000, 300, 5000, 200LL * 1024 * 1024, 1000, 800};
  std::vector<std::string> paths;
  for (size_t i = 0; i < names.size(); ++i) {
    MakeFile(folder + L"\\" + names[i], sizes[i]);
    paths.push_back(WideToAnsi(folder + L"\\" + names[i]));
  }
  DialogAnswer answer(kDialogCaption, L"This file will not be uploaded:", IDOK, 10000,
                      [](HWND aDialog) {
                        Sleep(300);  // painted
                        HoldForPicture(aDialog, L"refused", false);
                      });
  CInvalidFilesDialog refused(paths);
  EXPECT_EQ(refused.DoModal(), IDOK);
  EXPECT_TRUE(answer.Wait());
  RemoveTree(folder);
}

}  // namespace
