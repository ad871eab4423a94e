// Every dialog of the module as it comes up, each text of its statics, check
// boxes and buttons measured in the control's own font: a text that needs
// more room than its control gives would be cut off on the screen.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "commands/FileUrls.h"
#include "commands/InvalidFilesCheck.h"
#include "commands/OpenFileDialog.h"
#include "formats/AnsiText.h"
#include "resources/commands_ids.h"
#include "resources/ui_ids.h"
#include "shell/NewWindowPageOpener.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/DialogLayout.h"
#include "tests/support/TestHost.h"
#include "tests/support/WindowReaders.h"
#include "tests/ui/PopupTestDialog.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ImageSelectDialog.h"
#include "ui/InvalidFilesDialog.h"
#include "ui/ProgressDialog.h"
#include "ui/RegisterPrompt.h"
#include "ui/ResizePanel.h"
#include "ui/SlideOrderDialog.h"
#include "ui/SlideOrderOptionsDialog.h"
#include "ui/SlideshowPanel.h"
#include "ui/StaticTextFit.h"
#include "ui/TagsPrompt.h"
#include "win/ScopedGdi.h"

namespace {

const std::wstring kSlideshowCaption = L"Tavlora\u00AE - Creating Slideshow";

// The part of aControl's client area its text is drawn in, and the DrawText
// flags beside DT_CALCRECT | DT_WORDBREAK that the control draws it with;
// false for a control that draws no text of its own.
bool TextRoom(HWND aControl, RECT& aRoom, UINT& aFlags) {
  const LONG style = GetWindowLongW(aControl, GWL_STYLE);
  const std::wstring className = ClassNameW(aControl);
  GetClientRect(aControl, &aRoom);
  aFlags = 0;
  if (className == L"Static") {
    const LONG type = style & SS_TYPEMASK;
    if (type > SS_RIGHT && type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP) return false;
    aFlags = DT_EXPANDTABS | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0);
    return true;
  }
  if (className != L"Button") return false;
  switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      // The box, then a gap, then the text.
      aRoom.left += GetSystemMetrics(SM_CXMENUCHECK) + GetSystemMetrics(SM_CXEDGE);
      return true;
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
      // Inside the raised edge and the focus frame.
      InflateRect(&aRoom, -(GetSystemMetrics(SM_CXEDGE) + 1), -(GetSystemMetrics(SM_CYEDGE) + 1));
      return true;
    default:
      return false;  // group boxes, owner-drawn buttons
  }
}

// The size aControl's text needs when drawn at aRoom's width in the
// control's own font.
SIZE TextNeed(HWND aControl, const RECT& aRoom, UINT aFlags) {
  const std::wstring text = WindowTextW(aControl);
  win::ScopedGetDC dc(aControl);
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(aControl, WM_GETFONT, 0, 0));
  win::ScopedSelectObject selected(dc.Get(), font ? font : GetStockObject(SYSTEM_FONT));
  RECT need = {0, 0, aRoom.right - aRoom.left, 0};
  DrawTextW(dc.Get(), text.c_str(), -1, &need, DT_CALCRECT | DT_WORDBREAK | aFlags);
  return {need.right - need.left, need.bottom - need.top};
}

// One line for each direct child of aWindow whose text does not fit its
// room: its text, the size it needs and the room it has; aMeasured counts
// the texts measured. Callable from a thread other than the window's.
std::vector<std::string> TextsThatDoNotFit(HWND aWindow, int& aMeasured) {
  std::vector<std::string> misfits;
  for (HWND child = GetWindow(aWindow, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT room = {};
    UINT flags = 0;
    const std::wstring text = WindowTextW(child);
    if (text.empty() || !TextRoom(child, room, flags)) continue;
    ++aMeasured;
    const SIZE needed = TextNeed(child, room, flags);
    const SIZE has = {room.right - room.left, room.bottom - room.top};
    if (needed.cx <= has.cx && needed.cy <= has.cy) continue;
    std::ostringstream line;
    line << WideToAnsi(ClassNameW(child)) << " \"" << WideToAnsi(text) << "\" needs " << needed.cx
         << "x" << needed.cy << " px, has " << has.cx << "x" << has.cy;
    misfits.push_back(line.str());
  }
  return misfits;
}

struct PanelSearch {
  int id;
  HWND found;
};

BOOL CALLBACK FindPanel(HWND aChild, LPARAM aSearch) {
  auto* search = reinterpret_cast<PanelSearch*>(aSearch);
  if (ClassNameW(aChild) != L"#32770" || !GetDlgItem(aChild, search->id)) return TRUE;
  search->found = aChild;
  return FALSE;
}

// The child dialog of an Open dialog that holds control aId: an option
// panel. Null when there is none.
HWND PanelHolding(HWND aOpenDialog, int aId) {
  PanelSearch search = {aId, nullptr};
  EnumChildWindows(aOpenDialog, FindPanel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

struct ModalDialog {
  const char* name;
  std::wstring caption;
  std::wstring findText;       // a static text that names the dialog; empty: none
  int panelControl;            // 0: the dialog's own controls; else those of the
                               // child panel holding this control
  std::function<void()> run;   // shows the dialog modally until it is answered
};

std::vector<std::string> gPaths = {"C:\\pics\\a.png", "C:\\pics\\b.png"};

TEST(DialogTextFitTest, EveryTextOfEveryDialogFitsItsControl) {
  TempFolder folder;
  const std::vector<std::string> refused = {WideToAnsi(folder.File(L"notes.txt"))};
  const std::vector<ModalDialog> dialogs = {
      {"invalid files 208", kDialogCaption, L"This file will not be uploaded:", 0,
       [&] { CInvalidFilesDialog(RefusedFiles(refused)).DoModal(); }},
      {"resize panel 118", kDialogCaption, L"", IDC_RESIZE_IMAGE,
       [] {
         CResizePanel panel;
         ShowOpenFileDialog(panel, IDD_RESIZE_PANEL, IDS_UPLOAD_DIALOG_TITLE, nullptr);
       }},
      {"slideshow panel 240", kSlideshowCaption, L"", IDC_SLIDESHOW_SIZE_LIST,
       [] {
         CSlideshowPanel panel;
         ShowOpenFileDialog(panel, IDD_SLIDESHOW_PANEL, IDS_SLIDESHOW_DIALOG_TITLE, nullptr);
       }},
      {"slide order 241", kSlideshowCaption, L"Please, set slide order", 0,
       [] { CSlideOrderDialog(gPaths, FileUrlToPath).DoModal(); }},
      {"slide order with options 243", kSlideshowCaption, L"Please, set slide order", 0,
       [] { CSlideOrderOptionsDialog(gPaths, FileUrlToPath).DoModal(); }},
      {"page image selection 231", kDialogCaption, L"Check images to upload", 0,
       [] {
         std::vector<std::wstring> addresses = {L"http://pictures.test/a.jpg"};
         CImageSelectDialog(addresses, win::ScopedImageList()).DoModal();
       }},
      {"tags prompt 234", L"",
       L"Type list of tags describing this image, separated by comma in the box below.\n"
       L"You will see your tagged images at your Tavlora VaZizive page.",
       0, [] { CTagsPrompt(0, 0).DoModal(); }},
      {"register prompt 244", L"",
       L"In order to be able tag images you must have Tavlora account.\n"
       L"Press \"Register\" to get one (it's free)",
       0,
       [] {
         CNewWindowPageOpener opener;
         CRegisterPrompt(0, 0, opener).DoModal();
       }},
  };
  for (const ModalDialog& dialog : dialogs) {
    SCOPED_TRACE(dialog.name);
    std::vector<std::string> misfits;
    int measured = 0;
    DialogAnswer answer(dialog.caption, dialog.findText, 0, 10000, [&](HWND aDialog) {
      HWND window = dialog.panelControl ? PanelHolding(aDialog, dialog.panelControl) : aDialog;
      if (window) misfits = TextsThatDoNotFit(window, measured);
      // The tags prompt has no Cancel button: Escape closes it.
      if (!dialog_driver::PressButton(aDialog, IDCANCEL))
        PostMessageW(aDialog, WM_KEYDOWN, VK_ESCAPE, 1);
    });
    dialog.run();
    ASSERT_TRUE(answer.Wait()) << "the dialog did not come up";
    EXPECT_GT(measured, 0) << "no text measured";
    for (const std::string& misfit : misfits) ADD_FAILURE() << misfit;
  }
}

TEST(DialogTextFitTest, TheProgressWindowsTextsFitTheirControls) {
  CountingOwner owner;
  CProgressDialog progress(&owner);
  ASSERT_NE(nullptr, progress.Create());
  // The longest status a run of a few hundred items shows.
  progress.SetItem(998, 999);
  const std::wstring status = WindowTextW(GetDlgItem(progress.GetHwnd(), IDC_PROGRESS_STATUS));
  EXPECT_EQ(L"Uploading Image 999 of 999", status);
  int measured = 0;
  for (const std::string& misfit : TextsThatDoNotFit(progress.GetHwnd(), measured))
    ADD_FAILURE() << misfit;
  EXPECT_EQ(2, measured);  // the status and Cancel
}

INT_PTR CALLBACK PlainDialogProc(HWND, UINT aMessage, WPARAM, LPARAM) {
  return aMessage == WM_INITDIALOG;
}

struct Placement {
  RECT text, ok, cancel, window;
};

Placement PlacementOf(HWND aDialog) {
  Placement placement = {};
  placement.text = ControlRect(GetDlgItem(aDialog, IDC_TEST_POPUP_TEXT));
  placement.ok = ControlRect(GetDlgItem(aDialog, IDOK));
  placement.cancel = ControlRect(GetDlgItem(aDialog, IDCANCEL));
  GetWindowRect(aDialog, &placement.window);
  return placement;
}

// The tests' popup (a line of text above two buttons) with other texts: a
// text that needs more lines grows to its height exactly, the buttons below
// it and the window move and grow by as much; a text that fits changes
// nothing.
TEST(StaticTextFitTest, ATextThatNeedsMoreLinesGrowsWithWhatLiesBelow) {
  struct Case {
    const char* name;
    const wchar_t* text;
    bool grows;
  };
  const Case cases[] = {
      {"fits", L"Short.", false},
      {"two lines that fit", L"Short.\nAlso short.", false},
      {"wraps into more lines",
       L"A line long enough to wrap at the width of this popup's text, and a little more.\n"
       L"A second line, which now shows below the wrapped first one.",
       true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_TEST_POPUP),
                                     nullptr, PlainDialogProc, 0);
    ASSERT_NE(nullptr, dialog);
    HWND text = GetDlgItem(dialog, IDC_TEST_POPUP_TEXT);
    SetWindowTextW(text, row.text);
    const Placement before = PlacementOf(dialog);

    const int grown = FitStaticTexts(dialog);
    const Placement after = PlacementOf(dialog);
    EXPECT_EQ(row.grows, grown > 0) << grown;
    RECT room = {};
    GetClientRect(text, &room);
    const SIZE need = TextNeed(text, room, DT_EXPANDTABS);
    if (row.grows) {
      EXPECT_EQ(need.cy, room.bottom);
    }
    EXPECT_LE(need.cy, room.bottom);
    EXPECT_EQ(before.text.top, after.text.top);
    EXPECT_EQ(before.text.bottom + grown, after.text.bottom);
    EXPECT_EQ(before.ok.top + grown, after.ok.top);
    EXPECT_EQ(before.cancel.top + grown, after.cancel.top);
    EXPECT_EQ(before.ok.bottom - before.ok.top, after.ok.bottom - after.ok.top);
    EXPECT_EQ(before.window.top, after.window.top);
    EXPECT_EQ(before.window.bottom + grown, after.window.bottom);
    EXPECT_EQ(before.window.right, after.window.right);
    DestroyWindow(dialog);
  }
}

}  // namespace
