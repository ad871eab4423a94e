// The page image selection dialog as a real modal dialog: rows unticked and
// dragged with the mouse messages a person's hand sends, boxes clicked, and
// what the caller reads after Continue.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commands/FileUrls.h"
#include "resources/ui_ids.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/WindowReaders.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ImageSelectDialog.h"
#include "ui/ThumbnailList.h"

namespace {

// The text the driver thread looks for, together with the caption, to know that the dialog on
// screen is this one.
const std::wstring kHeading = L"Check images to upload";

// Numbered from 1 while rows count from 0, so row 3 holds 4.jpg. Each address differs, which lets
// a test tell from the list alone which rows were kept and in what order.
std::vector<std::wstring> Addresses(int aCount) {
  std::vector<std::wstring> list;
  for (int i = 1; i <= aCount; ++i)
    list.push_back(L"http://pictures.test/" + std::to_wstring(i) + L".jpg");
  return list;
}

// Placeholder thumbnails, one per address.
win::ScopedImageList Thumbnails(size_t aCount) {
  // The same path is repeated, since only the number of images matters: the tests expect one image
  // for each address, whether or not a file can be read.
  return MakeThumbnailList(std::vector<std::string>(aCount, "C:\\missing\\none.png"),
                           FileUrlToPath);
}

// A person's click on a check box.
void ClickBox(HWND aDialog, int aId) { SendDlgItemMessageW(aDialog, aId, BM_CLICK, 0, 0); }

// A control that does not exist also reads as disabled, because IsWindowEnabled gives 0 for a null
// handle.
bool Enabled(HWND aDialog, int aId) { return IsWindowEnabled(GetDlgItem(aDialog, aId)) != 0; }

std::wstring SizeShown(HWND aDialog) { return WindowTextW(GetDlgItem(aDialog, IDC_SELECT_SIZE_LIST)); }

// Runs the dialog on aList; aWork drives it on the driver thread, then
// aButton ends it.
INT_PTR RunDialog(CImageSelectDialog& aDialog, int aButton,
                  const std::function<void(HWND aDialog, HWND aList)>& aWork) {
  // The driver has to be set up before DoModal, which does not return until the dialog is ended,
  // and it is the driver's button press that ends it.
  DialogAnswer answer(kDialogCaption, kHeading, aButton, 5000, [&](HWND aWindow) {
    aWork(aWindow, GetDlgItem(aWindow, IDC_PAGE_IMAGE_LIST));
  });
  const INT_PTR result = aDialog.DoModal();
  // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
  // void.
  EXPECT_TRUE(answer.Wait()) << "the selection dialog did not come up";
  return result;
}

// Builds the expected list from the full one: indexes {3, 0} give 4.jpg, then 1.jpg. An index must
// lie within aAll, as it is not checked.
std::vector<std::wstring> Pick(const std::vector<std::wstring>& aAll, std::vector<int> aIndexes) {
  std::vector<std::wstring> picked;
  for (int index : aIndexes) picked.push_back(aAll[index]);
  return picked;
}

// Boxes are clicked before the drag, so the untick indexes and grab all refer to the starting
// order. The expected positions are the starting indexes of the rows still ticked, read from top
// to bottom. With row 2 unticked and dragged below row 4, the order becomes 0, 2, 3, 1, 4, and
// leaving out index 1 gives {0, 2, 3, 4}.
TEST(ImageSelectDialogTest, ContinueKeepsTheTickedRowsInTheirOrder) {
  struct Case {
    const char* name;
    std::vector<int> untick;  // rows whose box is clicked first
    int grab;                 // -1: no drag
    int over;
    std::vector<int32_t> positions;
  };
  const Case cases[] = {
      {"all ticked", {}, -1, 0, {0, 1, 2, 3, 4}},
      {"rows 2 and 4 unticked", {1, 3}, -1, 0, {0, 2, 4}},
      {"row 4 dragged above row 1", {}, 3, 0, {3, 0, 1, 2, 4}},
      {"unticked row 2 dragged below row 4", {1}, 1, 3, {0, 2, 3, 4}},
      {"unticked row 4 dragged above row 1", {3}, 3, 0, {0, 1, 2, 4}},
      {"every row unticked", {0, 1, 2, 3, 4}, -1, 0, {}},
  };
  const std::vector<std::wstring> all = Addresses(5);
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // The dialog writes its result back into the list it was given, so every case starts from a
    // new copy and the full list stays whole for Pick.
    std::vector<std::wstring> list = all;
    CImageSelectDialog dialog(list, Thumbnails(list.size()));
    bool boxesFound = true;
    EXPECT_EQ(IDOK, RunDialog(dialog, IDOK, [&](HWND, HWND aList) {
                // One missed box leaves boxesFound false for good, yet &= still makes every later
                // click. The flag is checked after the dialog has closed.
                for (int untick : row.untick) boxesFound &= list_mouse::ClickCheckBox(aList, untick);
                if (row.grab >= 0) {
                  list_mouse::Click(aList, row.grab);
                  list_mouse::DragOverRows(aList, row.grab, row.over);
                }
              }));
    EXPECT_TRUE(boxesFound);
    EXPECT_EQ(row.positions, dialog.startPositions());
    // The positions are int32_t and Pick takes int, hence the copy through iterators. This checks
    // that the list and the positions tell the same story.
    EXPECT_EQ(Pick(all, std::vector<int>(row.positions.begin(), row.positions.end())), list);
  }
}

// All that is compared is copied out while the dialog is up, because its list control is gone once
// DoModal returns.
TEST(ImageSelectDialogTest, RowsAreTickedAddressesWithTheirThumbnails) {
  std::vector<std::wstring> list = {L"http://pictures.test/a.jpg", L"file:///C:/b.png"};
  std::vector<std::vector<std::wstring>> rows;
  std::vector<std::wstring> headers;
  std::vector<int> widths;
  std::vector<UINT> states;
  // No image count can be -1, so a driver that never ran cannot pass for a list with images.
  int images = -1;
  DWORD extended = 0;
  CImageSelectDialog dialog(list, Thumbnails(list.size()));
  EXPECT_EQ(IDCANCEL, RunDialog(dialog, IDCANCEL, [&](HWND, HWND aList) {
              rows = ReadListRows(aList, 1);
              headers = ReadListHeaders(aList, 1);
              widths = ReadListWidths(aList, 1);
              // A list view keeps the number of an item's state image in bits 12 to 15. For check
              // boxes 1 is unticked and 2 is ticked, so a ticked row reads 0x2000, which shifted
              // by 12 is 2.
              for (int i = 0; i < 2; ++i)
                states.push_back(static_cast<UINT>(
                    SendMessageW(aList, LVM_GETITEMSTATE, i, LVIS_STATEIMAGEMASK) >> 12));
              images = ImageList_GetImageCount(reinterpret_cast<HIMAGELIST>(
                  SendMessageW(aList, LVM_GETIMAGELIST, LVSIL_SMALL, 0)));
              extended = static_cast<DWORD>(SendMessageW(aList, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
              // Unticked, then cancelled: the caller's list stays whole.
              list_mouse::ClickCheckBox(aList, 0);
            }));
  EXPECT_EQ((std::vector<std::vector<std::wstring>>{{L"http://pictures.test/a.jpg"},
                                                    {L"file:///C:/b.png"}}),
            rows);
  EXPECT_EQ(std::vector<std::wstring>{L"URL"}, headers);
  EXPECT_EQ(std::vector<int>{400}, widths);
  EXPECT_EQ((std::vector<UINT>{2, 2}), states);
  EXPECT_EQ(2, images);
  // Only the two styles of interest are compared; other extended styles may be set without failing
  // the test.
  EXPECT_EQ(static_cast<DWORD>(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES),
            extended & (LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES));
  // Row 0 was unticked before Cancel, so a dialog that applied its ticks on every way out would
  // leave one address here.
  EXPECT_EQ(2u, list.size());
  EXPECT_TRUE(dialog.startPositions().empty());
}

// The box is clicked twice, so the choice passes through both maps and need not come back to where
// it started. Index 5 becomes slideshow size 2, 640x480 (Big), and that maps back to index 3,
// 640x480 (for message boards). Index 0 goes to slideshow size 0 and returns as 2.
TEST(ImageSelectDialogTest, BuildSlideshowSwitchesTheSizeListThroughTheMaps) {
  struct Case {
    int start;  // index of the nine sizes; -1 none selected
    const wchar_t* slideshow;
    const wchar_t* back;
  };
  const Case cases[] = {
      {5, L"640x480 (Big)", L"640x480 (for message boards)"},
      {8, L"426x320 (Medium)", L"640x480 (for message boards)"},
      {0, L"320x240 (Small)", L"320x240 (for websites and email)"},
      {2, L"320x240 (Small)", L"320x240 (for websites and email)"},
      {3, L"640x480 (Big)", L"640x480 (for message boards)"},
      {-1, L"426x320 (Medium)", L"640x480 (for message boards)"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.start);
    std::vector<std::wstring> list = Addresses(1);
    CImageSelectDialog dialog(list, Thumbnails(1));
    dialog.sizeChoice().index = row.start;
    std::wstring slideshow, back;
    int slideshowEntries = 0;
    EXPECT_EQ(IDOK, RunDialog(dialog, IDOK, [&](HWND aDialog, HWND) {
                ClickBox(aDialog, IDC_SELECT_SLIDESHOW);
                slideshow = SizeShown(aDialog);
                slideshowEntries = static_cast<int>(
                    SendDlgItemMessageW(aDialog, IDC_SELECT_SIZE_LIST, CB_GETCOUNT, 0, 0));
                ClickBox(aDialog, IDC_SELECT_SLIDESHOW);
                back = SizeShown(aDialog);
              }));
    EXPECT_EQ(row.slideshow, slideshow);
    EXPECT_EQ(3, slideshowEntries);
    EXPECT_EQ(row.back, back);
    EXPECT_FALSE(dialog.buildSlideshow());
    // The size texts are plain ASCII, so narrowing them character by character loses nothing.
    EXPECT_EQ(std::string(back.begin(), back.end()), dialog.sizeChoice().text);
  }
}

// Both maps are also tried just outside their range: -1 for no selection, and 9 and 3, one past
// the nine sizes and the three slideshow sizes. These fall back to 1 and 2, so the result can be
// used as an index. The tables start at -1, hence index + 1.
TEST(ImageSelectDialogTest, SizeMapsCoverEveryIndex) {
  const int toSlideshow[] = {1, 0, 0, 0, 2, 2, 2, 2, 2, 1, 1};  // from -1 to 9
  for (int index = -1; index <= 9; ++index)
    EXPECT_EQ(toSlideshow[index + 1], SlideshowSizeForSize(index)) << index;
  const int toSizes[] = {2, 2, 3, 3, 2};  // from -1 to 3
  for (int index = -1; index <= 3; ++index)
    EXPECT_EQ(toSizes[index + 1], SizeForSlideshowSize(index)) << index;
}

// Four snapshots are taken: on opening, after the Resize box, after the size bar box and after the
// slideshow box. Only the last may differ, and the size list stays enabled throughout since both
// modes need a size.
TEST(ImageSelectDialogTest, SlideshowBoxEnablesEffectAndBackgroundInsteadOfResizing) {
  struct State {
    bool resize, sizeList, sizeBar, effect, background;
    // Lets EXPECT_EQ compare whole vectors of snapshots.
    bool operator==(const State& a) const {
      return resize == a.resize && sizeList == a.sizeList && sizeBar == a.sizeBar &&
             effect == a.effect && background == a.background;
    }
  };
  auto read = [](HWND aDialog) {
    return State{Enabled(aDialog, IDC_SELECT_RESIZE), Enabled(aDialog, IDC_SELECT_SIZE_LIST),
                 Enabled(aDialog, IDC_SELECT_REMOVE_SIZE_BAR), Enabled(aDialog, IDC_EFFECT_LIST),
                 Enabled(aDialog, IDC_BACKGROUND_LIST)};
  };
  const State resizing = {true, true, true, false, false};
  const State slideshow = {false, true, false, true, true};
  std::vector<State> seen;
  std::vector<std::wstring> list = Addresses(2);
  CImageSelectDialog dialog(list, Thumbnails(2));
  dialog.resizeOptions().resizeEnabled = true;
  // Size 3 maps to slideshow size 2 when the slideshow box is ticked, which is where the index 2
  // and 640x480 (Big) expected below come from.
  dialog.sizeChoice().index = 3;
  EXPECT_EQ(IDOK, RunDialog(dialog, IDOK, [&](HWND aDialog, HWND) {
              seen.push_back(read(aDialog));
              // Resizing starts on, so this click turns it off; the size bar switch starts on as
              // well and is turned off by the next click. Both are expected to be false after
              // Continue.
              ClickBox(aDialog, IDC_SELECT_RESIZE);  // changes nothing else
              seen.push_back(read(aDialog));
              ClickBox(aDialog, IDC_SELECT_REMOVE_SIZE_BAR);
              seen.push_back(read(aDialog));
              ClickBox(aDialog, IDC_SELECT_SLIDESHOW);
              seen.push_back(read(aDialog));
              // CB_SETCURSEL sends the dialog no CBN_SELCHANGE, so the new choices reach the
              // options only if the dialog reads the controls themselves.
              SendDlgItemMessageW(aDialog, IDC_EFFECT_LIST, CB_SETCURSEL, 3, 0);
              SendDlgItemMessageW(aDialog, IDC_BACKGROUND_LIST, CB_SETCURSEL, 0, 0);
            }));
  EXPECT_EQ((std::vector<State>{resizing, resizing, resizing, slideshow}), seen);
  // What the command reads after Continue.
  EXPECT_TRUE(dialog.buildSlideshow());
  EXPECT_FALSE(dialog.resizeOptions().resizeEnabled);
  EXPECT_FALSE(dialog.resizeOptions().removeSizeBar);
  EXPECT_EQ(2, dialog.sizeChoice().index);
  EXPECT_EQ("640x480 (Big)", dialog.sizeChoice().text);
  EXPECT_EQ("640x480 (Big)", dialog.slideshowOptions().size.text);
  EXPECT_EQ("trans3", dialog.slideshowOptions().effectText);
  EXPECT_EQ("#000000", dialog.slideshowOptions().backgroundText);
  EXPECT_EQ(0, dialog.slideshowOptions().backgroundIndex);
}

// The defaults are read before the dialog runs, then the two switches are overwritten as a caller
// would do it. Continue with nothing touched must hand the same switches back.
TEST(ImageSelectDialogTest, StartsWithItsDefaultsAndTheCallersSwitches) {
  struct Case {
    const char* name;
    bool resize;
    bool sizeBar;
    UINT resizeBox, sizeBarBox;
  };
  const Case cases[] = {
      {"defaults", false, true, BST_UNCHECKED, BST_CHECKED},
      {"resize on, size bar off", true, false, BST_CHECKED, BST_UNCHECKED},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    std::vector<std::wstring> list = Addresses(1);
    CImageSelectDialog dialog(list, Thumbnails(1));
    EXPECT_FALSE(dialog.resizeOptions().resizeEnabled);
    EXPECT_TRUE(dialog.resizeOptions().removeSizeBar);
    EXPECT_EQ(2, dialog.sizeChoice().index);
    EXPECT_EQ(0, dialog.slideshowOptions().effectIndex);
    EXPECT_EQ(13, dialog.slideshowOptions().backgroundIndex);
    dialog.resizeOptions().resizeEnabled = row.resize;
    dialog.resizeOptions().removeSizeBar = row.sizeBar;
    // 9 is none of the BST_ values, so a box that was never read fails the comparison instead of
    // passing as unchecked.
    UINT resizeBox = 9, sizeBarBox = 9, slideshowBox = 9;
    std::wstring size, effect;
    LRESULT background = CB_ERR;
    EXPECT_EQ(IDOK, RunDialog(dialog, IDOK, [&](HWND aDialog, HWND) {
                resizeBox = IsDlgButtonChecked(aDialog, IDC_SELECT_RESIZE);
                sizeBarBox = IsDlgButtonChecked(aDialog, IDC_SELECT_REMOVE_SIZE_BAR);
                slideshowBox = IsDlgButtonChecked(aDialog, IDC_SELECT_SLIDESHOW);
                size = SizeShown(aDialog);
                effect = WindowTextW(GetDlgItem(aDialog, IDC_EFFECT_LIST));
                background = SendDlgItemMessageW(aDialog, IDC_BACKGROUND_LIST, CB_GETCURSEL, 0, 0);
              }));
    EXPECT_EQ(row.resizeBox, resizeBox);
    EXPECT_EQ(row.sizeBarBox, sizeBarBox);
    EXPECT_EQ(static_cast<UINT>(BST_UNCHECKED), slideshowBox);
    EXPECT_EQ(L"320x240 (for websites and email)", size);
    EXPECT_EQ(L"Fade", effect);
    EXPECT_EQ(13, background);
    EXPECT_EQ(row.resize, dialog.resizeOptions().resizeEnabled);
    EXPECT_EQ(row.sizeBar, dialog.resizeOptions().removeSizeBar);
    // The indexes left at their defaults come back as texts: effect 0 as trans0 and background 13
    // as #FFFFFF.
    EXPECT_EQ("trans0", dialog.slideshowOptions().effectText);
    EXPECT_EQ("#FFFFFF", dialog.slideshowOptions().backgroundText);
  }
}

}  // namespace
