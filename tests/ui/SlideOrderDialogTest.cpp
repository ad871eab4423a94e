// The slide order lists as real modal dialogs: rows dragged with the mouse
// messages a person's hand sends, read back while the dialog is up, and the
// caller's list after Continue, OK or Cancel.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commands/FileUrls.h"
#include "resources/ui_ids.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/DialogLayout.h"
#include "tests/support/WindowReaders.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/SlideOrderDialog.h"
#include "ui/SlideOrderOptionsDialog.h"

namespace {

// Both order dialogs carry this caption and this heading, so a test must have only one of them up
// at a time.
const std::wstring kCaption = L"Tavlora\u00AE - Creating Slideshow";
const std::wstring kHeading = L"Please, set slide order";

// Paths that do not exist: their rows show the placeholder thumbnail.
std::vector<std::string> Paths(const std::string& aNames) {
  // One letter for each path lets a test write an order as a short string: "abc" gives
  // C:\\pics\\a.png, b.png and c.png.
  std::vector<std::string> paths;
  for (char name : aNames) paths.push_back(std::string("C:\\pics\\") + name + ".png");
  return paths;
}

// The letters of the rows' texts, top to bottom ("b.png" gives 'B').
std::string RowLetters(HWND aList) {
  std::string letters;
  for (const auto& row : ReadListRows(aList, 1)) {
    const std::wstring& text = row[0];
    // Only the character before the last dot counts, so a bare name and a whole path give the same
    // letter. A text without a dot gives '?', and a dot must have a character before it.
    const size_t dot = text.rfind(L'.');
    letters += static_cast<char>(dot == std::wstring::npos ? '?' : towupper(text[dot - 1]));
  }
  return letters;
}

std::string PathLetters(const std::vector<std::string>& aPaths) {
  std::string letters;
  // ".png" takes the last four characters, so the letter is the fifth from the end. Paths with an
  // extension of another length do not fit here.
  for (const std::string& path : aPaths) letters += static_cast<char>(toupper(path[path.size() - 5]));
  return letters;
}

// Runs dialog 241 on aPaths; aWork drives it on the driver thread and
// aButton ends it.
INT_PTR RunOrderDialog(std::vector<std::string>& aPaths, int aButton,
                       const std::function<void(HWND aDialog, HWND aList)>& aWork) {
  // The answer waits on its own thread while DoModal blocks this one. aWork has returned before
  // the button is pressed, so what it read is the state before the dialog closed.
  DialogAnswer answer(kCaption, kHeading, aButton, 5000, [&](HWND aDialog) {
    aWork(aDialog, GetDlgItem(aDialog, IDC_SLIDE_LIST));
  });
  // The dialog holds the caller's list and writes the new order to it, which is how the tests see
  // the result.
  CSlideOrderDialog dialog(aPaths, FileUrlToPath);
  const INT_PTR result = dialog.DoModal();
  // An EXPECT, since gtest's ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(answer.Wait()) << "the slide order dialog did not come up";
  return result;
}

TEST(SlideOrderDialogTest, RowsFollowTheMouseWhileDragged) {
  struct Case {
    const char* name;
    std::vector<int> selected;  // clicked in turn, the later ones with Ctrl
    int grab;
    // Held while the grabbed row is pressed, apart from the keys used for selecting.
    WPARAM grabKeys;
    int over;
    const char* order;  // while the dialog is up and after Continue
  };
  // Dragged down, the selected rows land after the row under the mouse; dragged up, before it. So
  // B over D gives ACDBE and D over B gives ADBCE. Several selected rows move as one block,
  // whichever of them is grabbed.
  const Case cases[] = {
      {"B over D", {1}, 1, 0, 3, "ACDBE"},
      {"D over B", {3}, 3, 0, 1, "ADBCE"},
      {"B and C over E", {1, 2}, 1, 0, 4, "ADEBC"},
      {"D and E over A", {3, 4}, 4, 0, 0, "DEABC"},
      {"B over the last row", {1}, 1, 0, 4, "ACDEB"},
      // Ctrl on the selected row unselects it: a drag without selected rows.
      {"no selected row", {1}, 1, MK_CONTROL, 3, "ABCDE"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> paths = Paths("abcde");
    std::string shown;
    EXPECT_EQ(IDOK, RunOrderDialog(paths, IDOK, [&](HWND, HWND aList) {
                // The first click goes without Ctrl and selects its row alone. Each further one
                // adds a row to the selection.
                for (size_t i = 0; i < row.selected.size(); ++i)
                  list_mouse::Click(aList, row.selected[i], i ? MK_CONTROL : 0);
                list_mouse::DragOverRows(aList, row.grab, row.over, row.grabKeys);
                // Read before Continue is pressed, so it shows that the rows move during the drag
                // and not only on closing.
                shown = RowLetters(aList);
              }));
    EXPECT_EQ(row.order, shown);
    // The caller's list must end up in the very order that was on the screen.
    EXPECT_EQ(row.order, PathLetters(paths));
  }
}

TEST(SlideOrderDialogTest, SelectedRowsApartKeepTheirOrder) {
  // B and E selected, E dragged up over D: both land before D, B first.
  struct Case {
    const char* name;
    int grab;
    int over;
    const char* order;
  };
  // The block closes up at the target. Up over D it lands before D and down over C after C, so the
  // first two cases give the same ACBEDF. Down over F puts it last, as ACDFBE.
  const Case cases[] = {
      {"up over D", 4, 3, "ACBEDF"},
      {"down over C", 1, 2, "ACBEDF"},
      {"down over F", 1, 5, "ACDFBE"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> paths = Paths("abcdef");
    EXPECT_EQ(IDOK, RunOrderDialog(paths, IDOK, [&](HWND, HWND aList) {
                list_mouse::Click(aList, 1);
                list_mouse::Click(aList, 4, MK_CONTROL);
                // Only the target row's point is given. A stop on a row between would reorder the
                // list on the way and blur what the last hover does.
                list_mouse::Drag(aList, row.grab, {list_mouse::RowPoint(aList, row.over, 24)});
              }));
    EXPECT_EQ(row.order, PathLetters(paths));
  }
}

// Records the order after every mouse message, so a change that is undone a moment later would
// show as well.
TEST(SlideOrderDialogTest, HoveringASelectedRowOrNoRowChangesNothing) {
  std::vector<std::string> paths = Paths("abcde");
  std::vector<std::string> steps;
  EXPECT_EQ(IDOK, RunOrderDialog(paths, IDOK, [&](HWND, HWND aList) {
              list_mouse::Click(aList, 1);
              list_mouse::Click(aList, 2, MK_CONTROL);
              const POINT grab = list_mouse::RowPoint(aList, 1);
              // Right of the only column: inside the list, on no row.
              RECT client = {};
              GetClientRect(aList, &client);
              const POINT nowhere = {client.right - 4, grab.y};
              // The points belong to places in the list and not to letters. Once the rows have
              // moved, overC lies on whatever row stands third.
              const POINT overC = list_mouse::RowPoint(aList, 2, 24);
              const POINT overD = list_mouse::RowPoint(aList, 3, 24);
              SendMessageW(aList, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grab.x, grab.y));
              // B and C are selected. The first four points are on selected rows or on none, and
              // change nothing. overD then takes the block past D, giving ADBCE. Now B stands
              // third, so overC meets a selected row and the order stays.
              for (POINT at : {POINT{grab.x + 12, grab.y}, overC, nowhere, POINT{grab.x, grab.y},
                               overD, overC}) {
                // Sent and not posted, so the list has dealt with the move before its rows are
                // read.
                SendMessageW(aList, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y));
                steps.push_back(RowLetters(aList));
              }
              SendMessageW(aList, WM_LBUTTONUP, 0, MAKELPARAM(overC.x, overC.y));
              // After the release the mouse moves rows no more.
              SendMessageW(aList, WM_MOUSEMOVE, 0, MAKELPARAM(overD.x, overD.y));
              // The seventh entry, from the move after the release. It must equal the one before
              // it.
              steps.push_back(RowLetters(aList));
            }));
  EXPECT_EQ((std::vector<std::string>{"ABCDE", "ABCDE", "ABCDE", "ABCDE", "ADBCE", "ADBCE",
                                      "ADBCE"}),
            steps);
  EXPECT_EQ("ADBCE", PathLetters(paths));
}

TEST(SlideOrderDialogTest, ADragEndsWhenTheListLosesTheMouse) {
  std::vector<std::string> paths = Paths("abcde");
  std::string afterFirstMove;
  EXPECT_EQ(IDOK, RunOrderDialog(paths, IDOK, [&](HWND, HWND aList) {
              list_mouse::Click(aList, 1);
              const POINT grab = list_mouse::RowPoint(aList, 1);
              const POINT overC = list_mouse::RowPoint(aList, 2, 24);
              const POINT overE = list_mouse::RowPoint(aList, 4, 24);
              SendMessageW(aList, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grab.x, grab.y));
              // A small move on the grabbed row itself, far enough to pass the system's usual drag
              // distance, so that the drag begins before another row is reached.
              SendMessageW(aList, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grab.x + 12, grab.y));
              SendMessageW(aList, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(overC.x, overC.y));
              // B has gone past C here, which proves that a drag was running before it is broken
              // off.
              afterFirstMove = RowLetters(aList);
              // As when a window of the system pops up: the list lets the mouse go.
              SendMessageW(aList, WM_CANCELMODE, 0, 0);
              // The left button is still reported as down. A drag that had not ended would carry B
              // past E and give ACDEB.
              SendMessageW(aList, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(overE.x, overE.y));
              SendMessageW(aList, WM_LBUTTONUP, 0, MAKELPARAM(overE.x, overE.y));
            }));
  EXPECT_EQ("ACBDE", afterFirstMove);
  // What was moved before the break is kept: losing the mouse ends the drag and does not take it
  // back.
  EXPECT_EQ("ACBDE", PathLetters(paths));
}

TEST(SlideOrderDialogTest, CancelAfterReorderingLeavesTheList) {
  struct Case {
    const char* name;
    int button;  // 0: the close box
  };
  for (const Case& row : {Case{"Cancel", IDCANCEL}, Case{"close box", 0}}) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> paths = Paths("abcde");
    std::string shown;
    EXPECT_EQ(IDCANCEL, RunOrderDialog(paths, row.button, [&](HWND aDialog, HWND aList) {
                list_mouse::Click(aList, 0);
                list_mouse::DragOverRows(aList, 0, 4);
                shown = RowLetters(aList);
                // Posted, so that this callback can return before the dialog closes. No button is
                // pressed in this case.
                if (!row.button) PostMessageW(aDialog, WM_SYSCOMMAND, SC_CLOSE, 0);
              }));
    // Proves that the drag did change the rows, so the untouched list below is due to the
    // cancelling and not to a drag that failed.
    EXPECT_EQ("BCDEA", shown);
    EXPECT_EQ(Paths("abcde"), paths);
  }
}

TEST(SlideOrderDialogTest, RowsShowNameOrWholePathWithThumbnails) {
  // One dialog's look, filled on the driver thread and compared after the dialog has closed. The
  // counts start at -1, so a value that was never read cannot pass for a real one.
  struct Seen {
    std::wstring caption;
    std::vector<std::wstring> headers;
    std::vector<int> widths;
    std::vector<std::vector<std::wstring>> rows;
    int imageCount = -1;
    int imageOfRow1 = -1;
    DWORD extended = 0;
  };
  // Reads either dialog, as both give their list the same id.
  auto look = [](HWND aDialog, Seen& aSeen) {
    HWND list = GetDlgItem(aDialog, IDC_SLIDE_LIST);
    aSeen.caption = WindowTextW(aDialog);
    aSeen.headers = ReadListHeaders(list, 1);
    aSeen.widths = ReadListWidths(list, 1);
    aSeen.rows = ReadListRows(list, 1);
    // An image list handle is good in the whole process, so the driver thread can ask for its
    // count directly.
    aSeen.imageCount = ImageList_GetImageCount(
        reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0)));
    LVITEMW item = {};
    // Asks for the image index alone, so no text buffer is needed.
    item.mask = LVIF_IMAGE;
    item.iItem = 1;
    SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    aSeen.imageOfRow1 = item.iImage;
    aSeen.extended = static_cast<DWORD>(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
  };
  // The last entry has no folder, so its name and its whole path are the same and both dialogs
  // must show it alike.
  const std::vector<std::string> given = {"C:\\pics\\a.jpg", "C:\\pics\\b.png", "plain.gif"};

  std::vector<std::string> paths = given;
  Seen order;
  {
    DialogAnswer answer(kCaption, kHeading, IDOK, 5000, [&](HWND d) { look(d, order); });
    CSlideOrderDialog dialog(paths, FileUrlToPath);
    EXPECT_EQ(IDOK, dialog.DoModal());
    ASSERT_TRUE(answer.Wait());
  }
  Seen options;
  {
    DialogAnswer answer(kCaption, kHeading, IDOK, 5000, [&](HWND d) { look(d, options); });
    CSlideOrderOptionsDialog dialog(paths, FileUrlToPath);
    EXPECT_EQ(IDOK, dialog.DoModal());
    ASSERT_TRUE(answer.Wait());
  }
  // Both dialogs were ended with IDOK and no row was dragged, so the list must come back just as
  // it was given.
  EXPECT_EQ(given, paths);
  // The first dialog shows bare file names, and the one with options the whole paths.
  EXPECT_EQ((std::vector<std::vector<std::wstring>>{{L"a.jpg"}, {L"b.png"}, {L"plain.gif"}}),
            order.rows);
  EXPECT_EQ((std::vector<std::vector<std::wstring>>{
                {L"C:\\pics\\a.jpg"}, {L"C:\\pics\\b.png"}, {L"plain.gif"}}),
            options.rows);
  for (const Seen* seen : {&order, &options}) {
    EXPECT_EQ(kCaption, seen->caption);
    EXPECT_EQ(std::vector<std::wstring>{L"File Name"}, seen->headers);
    EXPECT_EQ(std::vector<int>{400}, seen->widths);
    EXPECT_EQ(3, seen->imageCount);
    // Row 1 uses image 1, so the images stand in the order of the paths.
    EXPECT_EQ(1, seen->imageOfRow1);
    EXPECT_TRUE(seen->extended & LVS_EX_FULLROWSELECT);
  }
}

TEST(SlideOrderDialogTest, OptionsStartAtTheirDefaultsAndAreReadOnOk) {
  std::vector<std::string> paths = Paths("abc");
  std::wstring sizeShown, effectShown;
  // Starts as an error value, so that the check for 13 cannot pass unless the combo was read.
  LRESULT backgroundShown = CB_ERR;
  DialogAnswer answer(kCaption, kHeading, IDOK, 5000, [&](HWND aDialog) {
    HWND list = GetDlgItem(aDialog, IDC_SLIDE_LIST);
    sizeShown = WindowTextW(GetDlgItem(aDialog, IDC_SLIDESHOW_SIZE_LIST));
    effectShown = WindowTextW(GetDlgItem(aDialog, IDC_EFFECT_LIST));
    // The background list is a ComboBoxEx32, which answers the plain combo messages too.
    backgroundShown = SendDlgItemMessageW(aDialog, IDC_BACKGROUND_LIST, CB_GETCURSEL, 0, 0);
    // The person picks "Squares" and drags C to the top.
    SendDlgItemMessageW(aDialog, IDC_EFFECT_LIST, CB_SETCURSEL, 2, 0);
    // Reordering works beside the options: dragging C over A turns ABC into CAB.
    list_mouse::Click(list, 2);
    list_mouse::DragOverRows(list, 2, 0);
  });
  CSlideOrderOptionsDialog dialog(paths, FileUrlToPath);
  // Set before DoModal, so the size list must open on this entry and not on the default 1.
  dialog.options().size.index = 2;
  EXPECT_EQ(IDOK, dialog.DoModal());
  ASSERT_TRUE(answer.Wait());

  EXPECT_EQ(L"640x480 (Big)", sizeShown);
  EXPECT_EQ(L"Fade", effectShown);
  EXPECT_EQ(13, backgroundShown);  // "White"
  const CSlideshowOptions& options = dialog.options();
  EXPECT_EQ(2, options.size.index);
  EXPECT_EQ("640x480 (Big)", options.size.text);
  // CB_SETCURSEL sends the dialog no notice of a change, so this index can only come from reading
  // the combo when OK was pressed.
  EXPECT_EQ(2, options.effectIndex);
  EXPECT_EQ("trans2", options.effectText);
  EXPECT_EQ(13, options.backgroundIndex);
  EXPECT_EQ("#FFFFFF", options.backgroundText);
  EXPECT_EQ("CAB", PathLetters(paths));

  // Never run, so these are the constructor's own defaults. The choices of the last dialog must
  // not carry over.
  CSlideOrderOptionsDialog fresh(paths, FileUrlToPath);
  EXPECT_EQ(1, fresh.options().size.index);
  EXPECT_EQ(0, fresh.options().effectIndex);
  EXPECT_EQ(13, fresh.options().backgroundIndex);
  // The text belonging to the effect is still empty here. In the dialog above it held a value once
  // OK had been pressed.
  EXPECT_TRUE(fresh.options().effectText.empty());
}

TEST(SlideOrderDialogTest, AnEmptyListOpensAndContinues) {
  std::vector<std::string> paths;
  int rows = -1;
  EXPECT_EQ(IDOK, RunOrderDialog(paths, IDOK, [&](HWND, HWND aList) {
              // Row 0 does not exist, so the press and the move both fall on the empty list and
              // must do nothing. The inner braces are one POINT, the outer ones the list of
              // points.
              list_mouse::Drag(aList, 0, {{40, 60}});
              rows = static_cast<int>(SendMessageW(aList, LVM_GETITEMCOUNT, 0, 0));
            }));
  // The count started at -1, so 0 shows that the list was really asked.
  EXPECT_EQ(0, rows);
  EXPECT_TRUE(paths.empty());
}

}  // namespace
