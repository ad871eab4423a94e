// The templates of the slide order lists, the page image selection dialog
// and the two prompts, as the dialog manager lays them out: each control's
// class, text, style and place in the dialog's own units, and the dialog's
// caption, frame and client size.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commands/FileUrls.h"
#include "resources/ui_ids.h"
#include "shell/NewWindowPageOpener.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/DialogLayout.h"
#include "tests/support/EndToEndTest.h"  // Narrow
#include "tests/support/WindowReaders.h"
#include "ui/ImageSelectDialog.h"
#include "ui/RegisterPrompt.h"
#include "ui/SlideOrderDialog.h"
#include "ui/SlideOrderOptionsDialog.h"
#include "ui/TagsPrompt.h"

namespace {

// Only cx and cy may hold this. The checks skip a width or height equal to it, while the left and
// top edges of every control are compared.
constexpr LONG kAny = 0;     // a size the table does not fix

// One row of a table. The rows fill the fields by position, so a new field goes at the end and a
// moved one shifts every row.
struct Control {
  int id;                // -1: found by its text
  const wchar_t* className;
  const wchar_t* text;   // null: not compared
  DialogUnitsRect units;
  // Zero asks for nothing. WS_BORDER is taken out of these bits and tested through
  // Placed::bordered instead.
  LONG kind;             // style bits that must be set (BS_DEFPUSHBUTTON, WS_BORDER ...)
};

struct Template {
  const char* name;
  const wchar_t* caption;
  const wchar_t* findText;  // a static text that names the dialog
  SIZE client;
  DWORD style;              // frame bits that must be set
  // The prompts use this to rule out a title bar and any edge. With 0 the check holds for every
  // style.
  DWORD noStyle;            // frame bits that must be clear
  // Builds the dialog and runs it modally, so it returns only after something has closed the
  // window. The DialogAnswer that does so must exist before the call.
  std::function<INT_PTR()> run;
  std::vector<Control> controls;
};

// Looks a control up by its id, or walks the dialog's direct children and takes the first whose
// text is equal. A row with id -1 must therefore carry a text, as a null pointer cannot be
// compared with a string. Gives null when nothing matches.
HWND FindChild(HWND aDialog, const Control& aControl) {
  if (aControl.id != -1) return GetDlgItem(aDialog, aControl.id);
  for (HWND child = GetWindow(aDialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (WindowTextW(child) == aControl.text) return child;
  return nullptr;
}

// What one control looked like while its dialog was up, copied out so that the assertions can run
// after the window is gone. The expected place is worked out at the same moment, because turning
// dialog units into pixels needs the live dialog.
struct Placed {
  // Stays false for a missing control, whose other fields then keep their empty defaults.
  bool found = false;
  std::wstring className, text;
  RECT actual = {}, expected = {};
  LONG style = 0;
  bool bordered = false;  // WS_BORDER, or the sunken edge a dialog gives it instead
  int droppedHeight = 0;  // CB_GETDROPPEDCONTROLRECT's
};

// Gives one Placed for each Control in the same order, also for a control that was not found. The
// test relies on this when it pairs the two lists by index.
std::vector<Placed> Read(HWND aDialog, const std::vector<Control>& aControls) {
  std::vector<Placed> placed;
  for (const Control& control : aControls) {
    Placed item;
    if (HWND child = FindChild(aDialog, control)) {
      item.found = true;
      item.className = ClassNameW(child);
      item.text = WindowTextW(child);
      item.actual = ControlRect(child);
      item.style = GetWindowLongW(child, GWL_STYLE);
      item.bordered = (item.style & WS_BORDER) ||
                      (GetWindowLongW(child, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
      // The exact name leaves out ComboBoxEx32, whose rows give kAny as their height and so need
      // no list height.
      if (item.className == L"ComboBox") {
        RECT dropped = {};
        SendMessageW(child, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        item.droppedHeight = dropped.bottom - dropped.top;
      }
    }
    item.expected = DialogUnitsToPixels(aDialog, control.units);
    placed.push_back(item);
  }
  return placed;
}

// Both order dialogs run on this one list. It stands outside the test because the run lambdas
// capture nothing.
std::vector<std::string> gPaths = {"C:\\pics\\a.png"};
std::vector<std::wstring> gAddresses = {L"http://pictures.test/a.jpg"};

TEST(PageDialogTemplatesTest, LaidOutAsTheirTables) {
  // Shared by the three dialogs with a title bar. The two prompts list their own bits, without
  // WS_CAPTION.
  const DWORD framed = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  const std::vector<Template> templates = {
      {"slide order 241", L"Tavlora\u00AE - Creating Slideshow", L"Please, set slide order",
       {311, 319}, framed, 0,
       [] { return CSlideOrderDialog(gPaths, FileUrlToPath).DoModal(); },
       {{IDC_SLIDE_LIST, L"SysListView32", nullptr, {5, 16, 301, 276}, LVS_REPORT | WS_BORDER},
        {IDOK, L"Button", L"Continue", {204, 298, 50, 14}, BS_DEFPUSHBUTTON},
        {IDCANCEL, L"Button", L"Cancel", {256, 298, 50, 14}, 0},
        {-1, L"Static", L"Please, set slide order", {5, 5, 301, 8}, 0}}},
      {"slide order with options 243", L"Tavlora\u00AE - Creating Slideshow",
       L"Please, set slide order", {309, 366}, framed | DS_SETFOREGROUND, 0,
       [] { return CSlideOrderOptionsDialog(gPaths, FileUrlToPath).DoModal(); },
       {{IDC_SLIDE_LIST, L"SysListView32", nullptr, {4, 15, 301, 276}, LVS_REPORT | WS_BORDER},
        {IDC_SLIDESHOW_SIZE_LIST, L"ComboBox", nullptr, {52, 295, 253, 152}, CBS_DROPDOWNLIST},
        {IDC_EFFECT_LIST, L"ComboBox", nullptr, {52, 312, 253, 197}, CBS_DROPDOWNLIST},
        {IDC_BACKGROUND_LIST, L"ComboBoxEx32", nullptr, {52, 329, 253, kAny}, CBS_DROPDOWNLIST},
        {IDOK, L"Button", L"OK", {199, 348, 50, 14}, BS_DEFPUSHBUTTON},
        {IDCANCEL, L"Button", L"Cancel", {255, 348, 50, 14}, 0},
        {-1, L"Static", L"Please, set slide order", {4, 4, kAny, kAny}, 0},
        {IDC_SLIDESHOW_FORMAT_LABEL, L"Static", L"Format:", {4, 295, kAny, kAny}, 0},
        {IDC_EFFECT_LABEL, L"Static", L"Effect:", {4, 312, kAny, kAny}, 0},
        {IDC_BACKGROUND_LABEL, L"Static", L"Background:", {4, 328, kAny, kAny}, 0}}},
      {"page image selection 231", L"Tavlora\u00AE - Image Hosting", L"Check images to upload",
       {337, 348}, framed, 0,
       [] {
         // The dialog works on a copy, so gAddresses stays as it was whatever a run does to the
         // list.
         std::vector<std::wstring> list = gAddresses;
         return CImageSelectDialog(list, win::ScopedImageList()).DoModal();
       },
       {{IDC_PAGE_IMAGE_LIST, L"SysListView32", nullptr, {5, 19, 326, 219},
         LVS_REPORT | WS_BORDER},
        {IDC_SELECT_RESIZE, L"Button", L"Resize image?", {54, 243, 245, 10}, BS_AUTOCHECKBOX},
        {IDC_SELECT_SIZE_LIST, L"ComboBox", nullptr, {54, 256, 277, 152}, CBS_DROPDOWNLIST},
        {IDC_SELECT_REMOVE_SIZE_BAR, L"Button", L"remove size/resolution bar from thumbnail?",
         {54, 272, 245, 11}, BS_AUTOCHECKBOX},
        {IDC_SELECT_SLIDESHOW, L"Button", L"Build slideshow?", {54, 284, 245, 11},
         BS_AUTOCHECKBOX},
        {IDC_EFFECT_LIST, L"ComboBox", nullptr, {54, 298, 277, 197}, CBS_DROPDOWNLIST},
        {IDC_BACKGROUND_LIST, L"ComboBoxEx32", nullptr, {54, 313, 277, kAny}, CBS_DROPDOWNLIST},
        {IDOK, L"Button", L"Continue", {226, 330, 50, 14}, BS_DEFPUSHBUTTON},
        {IDCANCEL, L"Button", L"Cancel", {281, 330, 50, 14}, 0},
        {-1, L"Static", L"Check images to upload", {5, 7, 326, 8}, 0},
        {IDC_SELECT_FORMAT_LABEL, L"Static", L"Format:", {5, 256, kAny, kAny}, 0},
        {IDC_EFFECT_LABEL, L"Static", L"Effect:", {5, 298, kAny, kAny}, 0},
        {IDC_BACKGROUND_LABEL, L"Static", L"Background:", {6, 313, kAny, kAny}, 0}}},
      {"tags prompt 234", L"",
       L"Type list of tags describing this image, separated by comma in the box below.\n"
       L"You will see your tagged images at your Tavlora VaZizive page.",
       {261, 42}, WS_POPUP | WS_SYSMENU, WS_CAPTION | WS_BORDER | WS_THICKFRAME,
       [] { return CTagsPrompt(0, 0).DoModal(); },
       {{IDC_TAGS_EDIT, L"Edit", L"", {5, 26, 251, 12}, ES_AUTOHSCROLL | WS_BORDER},
        {-1, L"Static",
         L"Type list of tags describing this image, separated by comma in the box below.\n"
         L"You will see your tagged images at your Tavlora VaZizive page.",
         {5, 5, 251, 16}, 0}}},
      {"register prompt 244", L"",
       L"In order to be able tag images you must have Tavlora account.\n"
       L"Press \"Register\" to get one (it's free)",
       {228, 42}, WS_POPUP | WS_SYSMENU | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
       WS_CAPTION | WS_BORDER | WS_THICKFRAME,
       [] {
         // Declared before the prompt that is given it, so it lives until DoModal has returned.
         // Escape ends this run, so the Register button is never pressed here.
         CNewWindowPageOpener opener;
         return CRegisterPrompt(0, 0, opener).DoModal();
       },
       {{IDOK, L"Button", L"Register", {60, 23, 50, 16}, BS_DEFPUSHBUTTON},
        {IDCANCEL, L"Button", L"No Thanks", {117, 23, 50, 16}, 0},
        {-1, L"Static",
         L"In order to be able tag images you must have Tavlora account.\n"
         L"Press \"Register\" to get one (it's free)",
         {5, 5, 218, 16}, 0}}},
  };
  // Each dialog runs modally on this thread while the callback reads it from the driver's. The
  // callback only collects into the locals below, and the comparisons come after the dialog has
  // closed.
  for (const Template& dialog : templates) {
    SCOPED_TRACE(dialog.name);
    std::vector<Placed> placed;
    std::wstring caption;
    DWORD style = 0;
    RECT client = {}, expectedClient = {};
    // Button 0 leaves the closing to the callback. The locals are captured by reference, so they
    // must not be read before Wait has returned.
    DialogAnswer answer(dialog.caption, dialog.findText, 0, 5000, [&](HWND aDialog) {
      placed = Read(aDialog, dialog.controls);
      caption = WindowTextW(aDialog);
      style = static_cast<DWORD>(GetWindowLongW(aDialog, GWL_STYLE));
      GetClientRect(aDialog, &client);
      // With the left and top at 0, the right and bottom edges are the client size itself: {0, 0,
      // 311, 319} gives the pixel width and height of 311 by 319 units.
      expectedClient = DialogUnitsToPixels(aDialog, {0, 0, dialog.client.cx, dialog.client.cy});
      // Posted, so that the key passes through the modal loop, which turns Escape into IDCANCEL.
      // It comes last, since the window may be gone soon after.
      PostMessageW(aDialog, WM_KEYDOWN, VK_ESCAPE, 1);
    });
    EXPECT_EQ(IDCANCEL, dialog.run());
    // Stops the test here, because without a dialog the locals are still empty and each later
    // check would fail for no reason of its own.
    ASSERT_TRUE(answer.Wait()) << "the dialog did not come up";

    EXPECT_EQ(dialog.caption, caption);
    // Only the named bits are compared. The window may carry others, such as WS_VISIBLE.
    EXPECT_EQ(dialog.style, style & dialog.style);
    EXPECT_EQ(0u, style & dialog.noStyle);
    EXPECT_EQ(expectedClient.right, client.right);
    EXPECT_EQ(expectedClient.bottom, client.bottom);
    // Guards the loop below, which uses one index for both lists.
    ASSERT_EQ(dialog.controls.size(), placed.size());
    for (size_t i = 0; i < placed.size(); ++i) {
      const Control& control = dialog.controls[i];
      const Placed& item = placed[i];
      // A failure is reported under the control's text, or under its id where the table gives no
      // text.
      SCOPED_TRACE(control.text ? Narrow(control.text) : std::to_string(control.id));
      // A missing control ends the whole test, the remaining dialogs included, as its other fields
      // hold nothing to compare.
      ASSERT_TRUE(item.found);
      EXPECT_EQ(control.className, item.className);
      if (control.text) {
        EXPECT_EQ(control.text, item.text);
      }
      // For LVS_REPORT | WS_BORDER this leaves LVS_REPORT. The border is checked on its own below,
      // because the style bit may have become a sunken edge.
      const LONG kind = control.kind & ~WS_BORDER;
      EXPECT_EQ(kind, item.style & kind);
      if (control.kind & WS_BORDER) {
        EXPECT_TRUE(item.bordered);
      }
      EXPECT_EQ(item.expected.left, item.actual.left);
      EXPECT_EQ(item.expected.top, item.actual.top);
      // The left edges were compared just before, so equal right edges mean equal widths. A label
      // given as {4, 312, kAny, kAny} is held to its corner alone.
      if (control.units.cx != kAny) {
        EXPECT_EQ(item.expected.right, item.actual.right);
      }
      // Nothing but the height is left to check, so the rest of the loop body can be skipped.
      if (control.units.cy == kAny) continue;
      if (item.className == L"ComboBox") {
        // A combo's template height is its closed box and its list together
        // (Wine takes the box's height off as it creates the box, not as it
        // lays it out): a list of many rows, within the template's height.
        const int closed = item.actual.bottom - item.actual.top;
        // With a closed box of 20 pixels the list must be taller than 120.
        EXPECT_GT(item.droppedHeight, 6 * closed);
        // An upper bound and not an exact match: if the template's height comes to 250 pixels and
        // the closed box takes 20, the list may have up to 230.
        EXPECT_LE(item.droppedHeight + closed, item.expected.bottom - item.expected.top);
      } else {
        EXPECT_EQ(item.expected.bottom, item.actual.bottom);
      }
    }
  }
}

}  // namespace
