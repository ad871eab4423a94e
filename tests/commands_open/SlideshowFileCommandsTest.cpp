// The slideshow file commands through the real DLL: the Open dialog with its
// slideshow panel, the refused-files list and the slide order dialog with
// its options, answered as a person answers them; the stand-in service sees
// the slideshow's uploads and the import page opens in a browser window.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/commands_open/OpenDialogFixture.h"
#include "tests/support/DialogDriver.h"

namespace {

const wchar_t kSlideshowCaption[] = L"Tavlora\u00AE - Creating Slideshow";
const wchar_t kRefusedCaption[] = L"Tavlora\u00AE - Image Hosting";
constexpr int kListId = 207;
constexpr int kSizeListId = 202;

std::string SelectedText(HWND aCombo) {
  const LRESULT index = SendMessageA(aCombo, CB_GETCURSEL, 0, 0);
  char text[128] = {};
  if (index >= 0) SendMessageA(aCombo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
  return text;
}

// The slide order dialog, not the Open dialog of the same caption.
bool IsSlideOrderDialog(HWND aDialog) { return GetDlgItem(aDialog, kListId) != nullptr; }

// Drags row aFrom over row aTo as the mouse does it: the row selected, the
// list's begin-drag notice, a move over the target row, the button's release.
void DragRow(HWND aDialog, int aFrom, int aTo) {
  HWND list = GetDlgItem(aDialog, kListId);
  LVITEMW select = {};
  select.stateMask = LVIS_SELECTED;
  select.state = LVIS_SELECTED;
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(aFrom), reinterpret_cast<LPARAM>(&select));
  NMLISTVIEW begin = {};
  begin.hdr.hwndFrom = list;
  begin.hdr.idFrom = kListId;
  begin.hdr.code = LVN_BEGINDRAG;
  begin.iItem = aFrom;
  SendMessageW(aDialog, WM_NOTIFY, kListId, reinterpret_cast<LPARAM>(&begin));
  RECT bounds = {LVIR_BOUNDS, 0, 0, 0};
  SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(aTo), reinterpret_cast<LPARAM>(&bounds));
  const LPARAM at = MAKELPARAM((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
  SendMessageW(list, WM_MOUSEMOVE, 0, at);
  SendMessageW(list, WM_LBUTTONUP, 0, at);
}

class SlideshowFileCommandsTest : public OpenCommandTest {
 protected:
  // The uploads the service logged since the last call: each one's file name
  // and whether it was sent as part of a slideshow ("class" field).
  std::vector<std::string> NewSlideUploads() {
    std::vector<std::string> names;
    const std::vector<std::string> log = UploadLog();
    for (size_t i = mSeen; i < log.size(); ++i)
      names.push_back(LogFileName(log[i]) + (LogField(log[i], "class") == std::string("s") ? "" : " (no class s)"));
    mSeen = log.size();
    return names;
  }
  size_t mSeen = 0;
};

TEST_F(SlideshowFileCommandsTest, ThePanelStartsOnTheSizeOfTheResizeSetting) {
  ComPtr<nsIToolbarService> toolbar = Toolbar();
  ASSERT_TRUE(toolbar);
  struct Case {
    PRInt32 resize;
    const char* shown;
  };
  const Case cases[] = {{9, "426x320 (Medium)"}, {4, "640x480 (Big)"}, {2, "320x240 (Small)"},
                        {0, "426x320 (Medium)"}};
  for (const Case& row : cases) {
    SCOPED_TRACE(row.resize);
    toolbar->SetResize(row.resize);
    std::string shown;
    DialogAnswer answer(kSlideshowCaption, L"", IDCANCEL, 10000, [&](HWND aDialog) {
      HWND panel = FindPanel(aDialog);
      shown = panel ? SelectedText(GetDlgItem(panel, kSizeListId)) : "(no panel)";
    });
    EXPECT_EQ(NS_ERROR_FAILURE, toolbar->ChooseFilesForSlideshow());
    ASSERT_TRUE(answer.Wait()) << "no Open dialog";
    EXPECT_EQ(row.shown, shown);
  }
}

TEST_F(SlideshowFileCommandsTest, OneGoodFileOfTwoMakesASlideshowWithoutTheOrderDialog) {
  ComPtr<nsIToolbarService> toolbar = Toolbar();
  ASSERT_TRUE(toolbar);
  MakeImage(L"good.png");
  ASSERT_TRUE(WriteFileBytes(mFiles.File(L"notes.txt"), "text", 4));
  bool chosen = false;
  DialogAnswer open(kSlideshowCaption, L"", 0, 10000, [&](HWND aDialog) {
    chosen = ChooseFiles(aDialog, mFiles.path(), {L"good.png", L"notes.txt"});
    if (!chosen) dialog_driver::PressButton(aDialog, IDCANCEL);
  });
  DialogAnswer refused(kRefusedCaption, L"", IDOK, 10000);
  // Should a slide order dialog come for the one file left, this call would
  // wait for it for good.
  EXPECT_EQ(NS_OK, toolbar->ChooseFilesForSlideshow());
  ASSERT_TRUE(open.Wait());
  ASSERT_TRUE(chosen);
  EXPECT_TRUE(refused.Wait()) << "no refused-files list";
  ASSERT_TRUE(WaitForRunsToEnd());
  ASSERT_TRUE(mScripts.WaitForLoads(10000));
  EXPECT_EQ(std::vector<std::string>{"good.png"}, NewSlideUploads());
  ASSERT_FALSE(mScripts.windows().empty());
  const PageLoad& page = mScripts.windows().back().navigation->loads().at(0);
  EXPECT_NE(std::wstring::npos, page.url.find(L"/slideshow/")) << Narrow(page.url);
  EXPECT_EQ(1u, Count(page.body, "name=\"url[]\"")) << page.body;
}

TEST_F(SlideshowFileCommandsTest, OnlyUnsupportedFilesUploadNothingWhateverIsPressed) {
  ComPtr<nsIToolbarService> toolbar = Toolbar();
  ASSERT_TRUE(toolbar);
  const std::wstring text = mFiles.File(L"a.txt");
  const std::wstring doc = mFiles.File(L"b.doc");
  ASSERT_TRUE(WriteFileBytes(text, "x", 1));
  ASSERT_TRUE(WriteFileBytes(doc, "x", 1));
  const PRUnichar* files[] = {text.c_str(), doc.c_str()};
  for (int button : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(button);
    DialogAnswer refused(kRefusedCaption, L"", button, 10000);
    EXPECT_EQ(NS_OK, toolbar->CreateSlideshowFromFiles(files, 2));
    EXPECT_TRUE(refused.Wait()) << "no refused-files list";
    EXPECT_EQ(0u, RunningUploaders());
    EXPECT_TRUE(NewSlideUploads().empty());
  }
}

TEST_F(SlideshowFileCommandsTest, NoFilesOpenTheOrderDialogEmptyOnTheMappedSize) {
  ComPtr<nsIToolbarService> toolbar = Toolbar();
  ASSERT_TRUE(toolbar);
  toolbar->SetResize(4);
  int rows = -1;
  std::string size;
  DialogAnswer order(kSlideshowCaption, L"", IDCANCEL, 10000, [&](HWND aDialog) {
    if (!IsSlideOrderDialog(aDialog)) return;
    rows = static_cast<int>(SendDlgItemMessageW(aDialog, kListId, LVM_GETITEMCOUNT, 0, 0));
    size = SelectedText(GetDlgItem(aDialog, kSizeListId));
  });
  EXPECT_EQ(NS_OK, toolbar->CreateSlideshowFromFiles(nullptr, 0));
  ASSERT_TRUE(order.Wait()) << "no slide order dialog";
  EXPECT_EQ(0, rows);
  EXPECT_EQ("640x480 (Big)", size);
  EXPECT_EQ(0u, RunningUploaders());
}

TEST_F(SlideshowFileCommandsTest, DroppedFilesGoInTheOrderSetInTheDialog) {
  ComPtr<nsIToolbarService> toolbar = Toolbar();
  ASSERT_TRUE(toolbar);
  const std::wstring first = MakeImage(L"first.png");
  const std::wstring second = MakeImage(L"second.png");
  const std::wstring third = MakeImage(L"third.png");
  const PRUnichar* files[] = {first.c_str(), second.c_str(), third.c_str()};
  int rows = -1;
  DialogAnswer order(kSlideshowCaption, L"", IDOK, 10000, [&](HWND aDialog) {
    rows = static_cast<int>(SendDlgItemMessageW(aDialog, kListId, LVM_GETITEMCOUNT, 0, 0));
    DragRow(aDialog, 2, 0);
  });
  EXPECT_EQ(NS_OK, toolbar->CreateSlideshowFromFiles(files, 3));
  ASSERT_TRUE(order.Wait()) << "no slide order dialog";
  EXPECT_EQ(3, rows);
  ASSERT_TRUE(WaitForRunsToEnd());
  ASSERT_TRUE(mScripts.WaitForLoads(10000));
  EXPECT_EQ((std::vector<std::string>{"third.png", "first.png", "second.png"}), NewSlideUploads());
  ASSERT_FALSE(mScripts.windows().empty());
  const PageLoad& page = mScripts.windows().back().navigation->loads().at(0);
  EXPECT_EQ(3u, Count(page.body, "name=\"url[]\"")) << page.body;
}

}  // namespace
