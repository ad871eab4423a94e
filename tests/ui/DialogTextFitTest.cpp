// Every dialog of the module as it comes up, each text of its statics, check
// boxes and buttons measured in the control's own font: a text that needs
// more room than its control gives would be cut off on the screen.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "commands/InvalidFilesCheck.h"
#include "commands/OpenFileDialog.h"
#include "formats/AnsiText.h"
#include "resources/commands_ids.h"
#include "resources/ui_ids.h"
#include "shell/NewWindowPageOpener.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/TestHost.h"
#include "tests/support/WindowReaders.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ImageSelectDialog.h"
#include "ui/InvalidFilesDialog.h"
#include "ui/ProgressDialog.h"
#include "ui/RegisterPrompt.h"
#include "ui/ResizePanel.h"
#include "ui/SlideOrderDialog.h"
#include "ui/SlideOrderOptionsDialog.h"
#include "ui/SlideshowPanel.h"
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

// One line for each direct child of aWindow whose text does not fit its
// room: its text, the size it needs and the room it has. Callable from a
// thread other than the window's.
std::vector<std::string> TextsThatDoNotFit(HWND aWindow) {
  std::vector<std::string> misfits;
  for (HWND child = GetWindow(aWindow, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT room = {};
    UINT flags = 0;
    const std::wstring text = WindowTextW(child);
    if (text.empty() || !TextRoom(child, room, flags)) continue;
    win::ScopedGetDC dc(child);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(child, WM_GETFONT, 0, 0));
    win::ScopedSelectObject selected(dc.Get(), font ? font : GetStockObject(SYSTEM_FONT));
    RECT need = {0, 0, room.right - room.left, 0};
    DrawTextW(dc.Get(), text.c_str(), -1, &need, DT_CALCRECT | DT_WORDBREAK | flags);
    const SIZE needed = {need.right - need.left, need.bottom - need.top};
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
       [] { CSlideOrderDialog(gPaths).DoModal(); }},
      {"slide order with options 243", kSlideshowCaption, L"Please, set slide order", 0,
       [] { CSlideOrderOptionsDialog(gPaths).DoModal(); }},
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
    bool measured = false;
    DialogAnswer answer(dialog.caption, dialog.findText, 0, 10000, [&](HWND aDialog) {
      HWND window = dialog.panelControl ? PanelHolding(aDialog, dialog.panelControl) : aDialog;
      if (window) {
        misfits = TextsThatDoNotFit(window);
        measured = true;
      }
      // The tags prompt has no Cancel button: Escape closes it.
      if (!dialog_driver::PressButton(aDialog, IDCANCEL))
        PostMessageW(aDialog, WM_KEYDOWN, VK_ESCAPE, 1);
    });
    dialog.run();
    ASSERT_TRUE(answer.Wait()) << "the dialog did not come up";
    ASSERT_TRUE(measured) << "no panel";
    for (const std::string& misfit : misfits) ADD_FAILURE() << misfit;
  }
}

TEST(DialogTextFitTest, TheProgressWindowsTextFitsItsControl) {
  CountingOwner owner;
  CProgressDialog progress(&owner);
  ASSERT_NE(nullptr, progress.Create());
  // The longest status a run of a few hundred items shows.
  progress.SetItem(998, 999);
  UpdateWindow(progress.GetHwnd());
  const std::wstring status = WindowTextW(GetDlgItem(progress.GetHwnd(), IDC_PROGRESS_STATUS));
  EXPECT_EQ(L"Uploading Image 999 of 999", status);
  for (const std::string& misfit : TextsThatDoNotFit(progress.GetHwnd())) ADD_FAILURE() << misfit;
}

}  // namespace
