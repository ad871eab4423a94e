// The refused-files list as a real modal dialog: files on disk checked when it
// opens, its rows read back while it is up, answered by a button press.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/InvalidFilesCheck.h"
#include "formats/AnsiText.h"
#include "formats/DiskFile.h"
#include "resources/ui_ids.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/DialogLayout.h"
#include "tests/support/TestHost.h"
#include "tests/support/WindowReaders.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/InvalidFilesDialog.h"

namespace {

// The text by which the driver thread recognises this dialog, beside its caption.
const std::wstring kHeading = L"This file will not be uploaded:";

// A file of aSize bytes; larger ones are sparse, so they cost no disk.
void MakeFile(const std::string& aPath, LONGLONG aSize) {
  // A failed ASSERT here leaves only this function; the calling test records the failure and goes
  // on.
  CDiskFile file;
  ASSERT_TRUE(file.Open(aPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr))
      << aPath << ": error " << GetLastError();
  LARGE_INTEGER size;
  size.QuadPart = aSize;
  // Nothing is written: the file pointer is moved to aSize and SetEndOfFile makes that position
  // the end of the file.
  ASSERT_TRUE(SetFilePointerEx(file.Get(), size, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(file.Get())) << aPath << ": error " << GetLastError();
}

// What the dialog showed while it was up.
struct Seen {
  // Holds copies, so the tests can compare them after the dialog and its list are destroyed.
  HWND owner = nullptr;
  std::vector<std::wstring> headers;
  std::vector<int> widths;
  std::vector<std::vector<std::wstring>> rows;
  LONG listStyle = 0;
};

void Look(HWND aDialog, Seen& aSeen) {
  aSeen.owner = GetWindow(aDialog, GW_OWNER);
  HWND list = GetDlgItem(aDialog, IDC_INVALID_FILES_LIST);
  aSeen.listStyle = GetWindowLongW(list, GWL_STYLE);
  // Asks for one column more than the tests expect, so that a third one would show up as a longer
  // result.
  aSeen.headers = ReadListHeaders(list, 3);
  aSeen.widths = ReadListWidths(list, 2);
  aSeen.rows = ReadListRows(list, 2);
}

// GoogleTest makes a new fixture object for each test, so files made by one test are not seen by
// another.
class InvalidFilesDialogTest : public ::testing::Test {
 protected:
  // The narrow form goes to the file check; the wide one is for comparing with what the list
  // shows.
  std::string Path(const wchar_t* aName) const { return WideToAnsi(mFolder.File(aName)); }
  std::wstring WidePath(const wchar_t* aName) const { return mFolder.File(aName); }

  TempFolder mFolder;
};

// Two of the five files are refused, one for its type and one for its size, and they are listed in
// the order given. The upper-case extension of c.GIF is accepted, and so is missing.bmp, which is
// never created.
TEST_F(InvalidFilesDialogTest, ListsRefusedFilesWithTheirReasons) {
  const std::string good = Path(L"a.png");
  const std::string text = Path(L"notes.txt");
  const std::string big = Path(L"huge.jpg");
  const std::string gif = Path(L"c.GIF");
  MakeFile(good, 100);
  MakeFile(text, 10);
  // 209,715,200 bytes, a size the check reports as too big.
  MakeFile(big, 200LL * 1024 * 1024);
  MakeFile(gif, 100);
  const std::vector<std::string> paths = {good, text, big, gif, Path(L"missing.bmp")};
  // Kept to show that neither the check nor the dialog changes the caller's paths.
  const std::vector<std::string> before = paths;

  Seen seen;
  DialogAnswer answer(kDialogCaption, kHeading, IDOK, 5000,
                      [&](HWND aDialog) { Look(aDialog, seen); });
  CInvalidFilesDialog dialog(RefusedFiles(paths));
  EXPECT_EQ(dialog.DoModal(), IDOK);
  ASSERT_TRUE(answer.Wait()) << "the dialog did not come up";

  EXPECT_EQ(seen.headers, (std::vector<std::wstring>{L"File", L"Description"}));
  EXPECT_EQ(seen.widths, (std::vector<int>{250, 150}));
  EXPECT_EQ(seen.listStyle & LVS_TYPEMASK, LVS_REPORT);
  EXPECT_EQ(seen.rows, (std::vector<std::vector<std::wstring>>{
                           {WidePath(L"notes.txt"), L"Unsupported file type"},
                           {WidePath(L"huge.jpg"), L"File is too big"},
                       }));
  EXPECT_EQ(paths, before);
  // The dialog object outlives its window and must not keep the old handle.
  EXPECT_EQ(dialog.GetHwnd(), nullptr);
}

// Neither file exists, and neither is refused. The dialog still comes up, with both headers and no
// rows.
TEST_F(InvalidFilesDialogTest, AllValidFilesGiveAnEmptyList) {
  const std::vector<std::string> paths = {Path(L"gone.png"), Path(L"gone.jpe")};
  Seen seen;
  DialogAnswer answer(kDialogCaption, kHeading, IDOK, 5000,
                      [&](HWND aDialog) { Look(aDialog, seen); });
  CInvalidFilesDialog dialog(RefusedFiles(paths));
  EXPECT_EQ(dialog.DoModal(), IDOK);
  ASSERT_TRUE(answer.Wait());
  EXPECT_TRUE(seen.rows.empty()) << seen.rows.size() << " rows";
  EXPECT_EQ(seen.headers.size(), 2u);
}

TEST_F(InvalidFilesDialogTest, ContinueCancelAndCloseBoxAnswer) {
  struct Case {
    const char* what;
    int button;  // 0: the close box instead
    INT_PTR result;
  };
  const Case cases[] = {
      {"Continue", IDOK, IDOK},
      {"Cancel", IDCANCEL, IDCANCEL},
      {"close box", 0, IDCANCEL},
  };
  const std::vector<std::string> paths = {Path(L"readme")};
  for (const Case& item : cases) {
    SCOPED_TRACE(item.what);
    DialogAnswer answer(kDialogCaption, kHeading, item.button, 5000, [&](HWND aDialog) {
      // Posted, not sent, so the driver thread does not wait while the dialog's own thread handles
      // the close. The dialog manager turns it into a Cancel command, hence the IDCANCEL result.
      if (!item.button) PostMessageW(aDialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    CInvalidFilesDialog dialog(RefusedFiles(paths));
    EXPECT_EQ(dialog.DoModal(), item.result);
    answer.Wait();
    EXPECT_NE(answer.Dialog(), nullptr);
  }
}

TEST_F(InvalidFilesDialogTest, OwnedByTheActiveWindowAndLaidOutAsItsTemplate) {
  HWND main = CreateWindowExW(0, L"Static", L"browser", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                              400, 300, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(main, nullptr);
  // The dialog is expected to take the active window as its owner, so this one must be active
  // before DoModal.
  SetActiveWindow(main);

  const std::vector<TemplateControl> controls = {
      {IDC_INVALID_FILES_LIST, L"SysListView32", nullptr, {7, 19, 292, 158}},
      {IDOK, L"Button", L"Continue", {196, 180, 50, 14}},
      {IDCANCEL, L"Button", L"Cancel", {249, 180, 50, 14}},
  };
  DialogLayout layout;
  Seen seen;
  std::wstring caption;
  DialogAnswer answer(kDialogCaption, kHeading, IDCANCEL, 5000, [&](HWND aDialog) {
    Look(aDialog, seen);
    caption = WindowTextW(aDialog);
    layout = ReadDialogLayout(aDialog, controls, {306, 201});
  });
  const std::vector<std::string> paths;
  CInvalidFilesDialog dialog(RefusedFiles(paths));
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  ASSERT_TRUE(answer.Wait());
  // The dialog is gone by now; seen.owner is from here on only a handle value to compare with.
  DestroyWindow(main);

  EXPECT_EQ(seen.owner, main);
  EXPECT_EQ(caption, kDialogCaption);
  // Stops the test if the layout check fails fatally, before the control at index 1 is read below.
  ASSERT_NO_FATAL_FAILURE(ExpectLayoutAsTemplate(layout, controls));
  // Index 1 is Continue, following the order of the controls table; as the default button it
  // answers the Enter key.
  EXPECT_EQ(layout.controls[1].style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
}

}  // namespace
