// Scenes for scripts/screenshots, not run by the test suite: the progress
// window, the refused-files list, a strip of thumbnails, a layered popup,
// the page image selection dialog and the tags prompt held open until the script has taken their pictures
// (tests/support/ScreenshotHold.h); TAVLORA_EXAMPLES_DIR names the folder of
// the example pictures.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/FileUrls.h"
#include "commands/InvalidFilesCheck.h"
#include "formats/AnsiText.h"
#include "formats/DiskFile.h"
#include "host/runtime/MessageLoop.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/ScreenshotHold.h"
#include "tests/support/TestHost.h"
#include "tests/support/TestPictures.h"
#include "tests/ui/PopupTestDialog.h"
#include "tests/ui/UiTestSupport.h"
#include "resources/ui_ids.h"
#include "ui/ImageSelectDialog.h"
#include "ui/InvalidFilesDialog.h"
#include "ui/LayeredPopupDialog.h"
#include "ui/ProgressDialog.h"
#include "ui/TagsPrompt.h"
#include "ui/ThumbnailList.h"
#include "win/GdiplusSession.h"
#include "win/ScopedGeneric.h"

namespace {

// Gives a file its length by moving the end of file, without writing the bytes, so even the
// largest file is made at once. A failed ASSERT leaves only this function, and the calling test
// goes on.
void MakeFile(const std::wstring& aPath, LONGLONG aSize) {
  CDiskFile file;
  ASSERT_TRUE(file.Open(WideToAnsi(aPath), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  LARGE_INTEGER size;
  size.QuadPart = aSize;
  SetFilePointerEx(file.Get(), size, nullptr, FILE_BEGIN);
  SetEndOfFile(file.Get());
}

// The DISABLED_ prefix makes gtest pass over the scene unless it is told to run disabled tests as
// well.
TEST(ScreenshotScenes, DISABLED_ProgressWindowAndRefusedFiles) {
  if (ShotDir().empty()) GTEST_SKIP() << "TAVLORA_SHOT_DIR is not set";

  {
    // Declared before the progress window, which keeps a pointer to it, so that it is destroyed
    // after the window.
    CountingOwner owner;
    CProgressDialog progress(&owner);
    ASSERT_NE(progress.Create(), nullptr);
    progress.SetItem(1, 3);
    progress.SetPartProgress(40, 100);
    // The condition is never true, so this runs for its full time. The window belongs to this
    // thread and paints only while the thread handles messages.
    MessageLoop::RunUntil([] { return false; }, 300);  // painted
    // The last argument is true for the windows this thread must keep alive itself, here and at
    // the thumbnail strip. The callbacks pass false, as their dialogs run a modal loop of their
    // own.
    EXPECT_TRUE(HoldForPicture(progress.GetHwnd(), L"progress", true));
  }

  // A short folder reads well in the picture; the script's prefix is its own.
  const std::wstring folder = L"C:\\Photos";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::vector<std::wstring> names = {L"holiday-01.jpg", L"notes.txt", L"panorama.tif",
                                           L"beach-big.jpg", L"report.doc", L"cat.png"};
  // One size for each name, matched by index, so both lists must stay equally long. beach-big.jpg
  // gets 200 * 1024 * 1024 = 209715200 bytes.
  const LONGLONG sizes[] = {2000, 300, 5000, 200LL * 1024 * 1024, 1000, 800};
  std::vector<std::string> paths;
  for (size_t i = 0; i < names.size(); ++i) {
    MakeFile(folder + L"\\" + names[i], sizes[i]);
    paths.push_back(WideToAnsi(folder + L"\\" + names[i]));
  }
  // Set up before DoModal, which blocks this thread. The callback holds the dialog for its
  // picture, and IDOK is pressed after the callback returns.
  DialogAnswer answer(kDialogCaption, L"This file will not be uploaded:", IDOK, 10000,
                      [](HWND aDialog) {
                        // A plain Sleep is enough here, since the callback is not on the dialog's
                        // thread and the dialog goes on painting meanwhile.
                        Sleep(300);  // painted
                        HoldForPicture(aDialog, L"refused", false);
                      });
  // The dialog lists what RefusedFiles picks from the paths, so the files must already be on disk
  // with their sizes.
  CInvalidFilesDialog refused(RefusedFiles(paths));
  EXPECT_EQ(refused.DoModal(), IDOK);
  EXPECT_TRUE(answer.Wait());
  RemoveTree(folder);
}

// Lets ScopedGeneric own a window. DestroyWindow works only on the thread that created the window,
// so the owner has to end on that thread.
struct WindowTraits {
  using Handle = HWND;
  static Handle Null() { return nullptr; }
  static bool IsValid(Handle aWindow) { return aWindow != nullptr; }
  static void Close(Handle aWindow) { DestroyWindow(aWindow); }
};
using ScopedWindow = win::ScopedGeneric<WindowTraits>;

// Adds only the choice of the tests' own template, and everything else the picture shows comes
// from CLayeredPopupDialog.
class CScenePopup final : public CLayeredPopupDialog {
 public:
  CScenePopup(int aX, int aY) : CLayeredPopupDialog(IDD_TEST_POPUP, aX, aY) {}
};

// A sunset-like picture of aWidth x aHeight with a dark hill.
bool WriteScenePicture(const std::wstring& aPath, int aWidth, int aHeight) {
  // The lambda copies the sizes and draws in pixels of the finished picture.
  return WritePicture(aPath, aWidth, aHeight, L"image/png", [=](Gdiplus::Graphics& aGraphics) {
    // Both points have x = 0, so the colour changes only downwards, from orange at the top to
    // violet at the bottom.
    Gdiplus::LinearGradientBrush sky(Gdiplus::Point(0, 0), Gdiplus::Point(0, aHeight),
                                     Gdiplus::Color(255, 250, 160, 60),
                                     Gdiplus::Color(255, 120, 40, 140));
    aGraphics.FillRectangle(&sky, 0, 0, aWidth, aHeight);
    Gdiplus::SolidBrush hill(Gdiplus::Color(255, 40, 60, 50));
    // The ellipse is twice as wide as the picture and centred on it, so just its upper part shows.
    // For 900 x 200 it starts at x = -450 and y = 133, is 1800 wide and reaches down to 333, past
    // the lower edge.
    aGraphics.FillEllipse(&hill, -aWidth / 2, aHeight * 2 / 3, aWidth * 2, aHeight);
  });
}

TEST(ScreenshotScenes, DISABLED_ThumbnailStripAndLayeredPopup) {
  if (ShotDir().empty()) GTEST_SKIP() << "TAVLORA_SHOT_DIR is not set";
  const std::wstring examples = FolderFromEnvironment(L"TAVLORA_EXAMPLES_DIR");
  TempFolder folder;
  // GDI+ must be running before the first picture is written and until the last thumbnail is made.
  win::GdiplusSession gdiplus;
  // One tall and one very wide picture, so that the strip shows how both shapes sit in a
  // thumbnail.
  ASSERT_TRUE(WriteScenePicture(folder.File(L"evening.png"), 160, 300));
  ASSERT_TRUE(WriteScenePicture(folder.File(L"panorama.png"), 900, 200));
  const std::vector<std::wstring> labels = {L"landscape.jpg", L"sample.png", L"evening.png",
                                            L"panorama.png", L"lost.jpg"};
  // In the order of the labels, which are matched by index. lost.jpg is never written, so the last
  // thumbnail is that of a missing file.
  const std::vector<std::wstring> paths = {examples + L"\\landscape.jpg",
                                           examples + L"\\sample.png", folder.File(L"evening.png"),
                                           folder.File(L"panorama.png"), folder.File(L"lost.jpg")};
  std::vector<std::string> list;
  for (const std::wstring& path : paths) list.push_back(WideToAnsi(path));
  // Row i shows image i below, so this list needs one image for each path, the missing file's
  // included.
  win::ScopedImageList thumbnails = MakeThumbnailList(list, FileUrlToPath);
  ASSERT_TRUE(thumbnails);

  // Registers the list view class, without which CreateWindowExW could not make the window.
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  ScopedWindow window(CreateWindowExW(
      0, WC_LISTVIEWW, L"Thumbnails",
      WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE | LVS_ICON | LVS_NOSCROLL, 40, 40, 560, 160,
      nullptr, nullptr, nullptr, nullptr));
  ASSERT_TRUE(window);
  HWND strip = window.Get();
  // The list view owns the image list from here on.
  SendMessageW(strip, LVM_SETIMAGELIST, LVSIL_NORMAL,
               reinterpret_cast<LPARAM>(thumbnails.Take()));
  // Five columns of 108 pixels take 540 of the window's 560, so all thumbnails stand in one row.
  SendMessageW(strip, LVM_SETICONSPACING, 0, MAKELPARAM(108, 110));
  for (size_t i = 0; i < labels.size(); ++i) {
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = static_cast<int>(i);
    item.iImage = static_cast<int>(i);
    // LVITEMW has no const text pointer. Inserting a row only reads the text, so the label is not
    // changed.
    item.pszText = const_cast<wchar_t*>(labels[i].c_str());
    SendMessageW(strip, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  // The strip has no modal loop, so its messages are handled here until it has painted.
  MessageLoop::RunUntil([] { return false; }, 300);  // painted
  EXPECT_TRUE(HoldForPicture(strip, L"thumbnails", true));

  // The popup over the strip, so that its round corners show.
  CScenePopup popup(150, 110);
  // The empty wide literal joins with the narrow one of the macro and makes it wide. This works
  // only as long as TEST_POPUP_TEXT is a bare string literal.
  DialogAnswer answer(L"", L"" TEST_POPUP_TEXT, IDCANCEL, 10000,
                      [](HWND aPopup) {
                        Sleep(300);  // painted
                        HoldForPicture(aPopup, L"popup", false, 14);
                      });
  EXPECT_EQ(IDCANCEL, popup.DoModal());
  EXPECT_TRUE(answer.Wait());
}

// Two scenes in turn. The selection dialog is closed and destroyed at the end of its block before
// the prompt opens, so each picture shows its own window alone.
TEST(ScreenshotScenes, DISABLED_PageSelectionAndTagsPrompt) {
  if (ShotDir().empty()) GTEST_SKIP() << "TAVLORA_SHOT_DIR is not set";
  const std::wstring examples = FolderFromEnvironment(L"TAVLORA_EXAMPLES_DIR");
  TempFolder folder;
  win::GdiplusSession gdiplus;
  ASSERT_TRUE(WriteScenePicture(folder.File(L"evening.png"), 160, 300));
  ASSERT_TRUE(WriteScenePicture(folder.File(L"panorama.png"), 900, 200));
  // The page's images, as the command hands them over: addresses and the
  // thumbnails of their pictures.
  std::vector<std::wstring> addresses = {L"http://www.example.test/trip/landscape.jpg",
                                         L"http://www.example.test/trip/sample.png",
                                         L"http://www.example.test/trip/evening.png",
                                         L"http://www.example.test/trip/panorama.png"};
  // In the order of the addresses: picture i becomes the thumbnail of address i.
  std::vector<std::string> pictures = {
      WideToAnsi(examples + L"\\landscape.jpg"), WideToAnsi(examples + L"\\sample.png"),
      WideToAnsi(folder.File(L"evening.png")), WideToAnsi(folder.File(L"panorama.png"))};
  {
    CImageSelectDialog dialog(addresses, MakeThumbnailList(pictures, FileUrlToPath));
    DialogAnswer answer(kDialogCaption, L"Check images to upload", IDCANCEL, 10000,
                        [](HWND aDialog) {
                          // Rows count from 0, so the click falls on sample.png.
                          list_mouse::ClickCheckBox(GetDlgItem(aDialog, IDC_PAGE_IMAGE_LIST), 1);
                          Sleep(300);  // painted
                          HoldForPicture(aDialog, L"page-selection", false);
                        });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_TRUE(answer.Wait());
  }

  CTagsPrompt prompt(120, 120);
  // Set before DoModal, as the prompt fills its box from the tags when it opens.
  prompt.SetTags("red, car, sunset");
  DialogAnswer answer(L"", L"Type list of tags describing this image, separated by comma in the "
                      L"box below.\nYou will see your tagged images at your Tavlora VaZizive page.",
                      0, 10000, [](HWND aPrompt) {
                        Sleep(300);  // painted
                        HoldForPicture(aPrompt, L"tags", false, 14);
                        // The prompt has no button for DialogAnswer to press, so the callback
                        // closes it itself once the picture is taken.
                        PostMessageW(aPrompt, WM_KEYDOWN, VK_ESCAPE, 1);
                      });
  EXPECT_EQ(IDCANCEL, prompt.DoModal());
  EXPECT_TRUE(answer.Wait());
}

}  // namespace
