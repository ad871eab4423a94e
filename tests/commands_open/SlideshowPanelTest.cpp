// The slideshow panel in the system's Open dialog: the lists it starts on,
// the swatches its background list shows, the codes it reads back when the
// dialog closes, and its controls lined up under the dialog's own.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/OpenFileDialog.h"
#include "resources/ui_ids.h"
#include "tests/commands_open/OpenDialogFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/TestHost.h"
#include "tests/support/TestPictures.h"
#include "ui/SlideshowPanel.h"

namespace {

// DialogAnswer looks for the Open dialog by this caption, so it has to match the title that
// ShowOpenFileDialog takes from IDS_SLIDESHOW_DIALOG_TITLE.
const wchar_t kSlideshowCaption[] = L"Tavlora\u00AE - Creating Slideshow";

// Positions in the background list. The test also uses them as swatch numbers in the image list
// and as the backgroundIndex read back, so entries and swatches have to share one order.
constexpr int kWhite = 13;
constexpr int kNavy = 7;

// CB_GETCURSEL answers CB_ERR (-1) when nothing is selected, and the text then stays empty.
// CB_GETLBTEXT takes no buffer size, so an entry has to fit in 127 characters and the terminator.
std::string SelectedText(HWND aCombo) {
  const LRESULT index = SendMessageA(aCombo, CB_GETCURSEL, 0, 0);
  char text[128] = {};
  if (index >= 0) SendMessageA(aCombo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
  return text;
}

// The colour name and swatch of the background list's selection.
struct Background {
  std::string text;
  // -1 stands for no selection or no answer from the control; Look then draws no swatch for the
  // selection.
  int image = -1;
};

Background SelectedBackground(HWND aComboEx) {
  Background background;
  char text[64] = {};
  COMBOBOXEXITEMA item = {};
  item.mask = CBEIF_TEXT | CBEIF_IMAGE;
  item.iItem = SendMessageA(aComboEx, CB_GETCURSEL, 0, 0);
  item.pszText = text;
  item.cchTextMax = sizeof text;
  // To a ComboBoxEx, index -1 means the item in the edit field, so a missing selection must not be
  // passed on as an index.
  if (item.iItem >= 0 &&
      SendMessageA(aComboEx, CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item))) {
    background.text = text;
    background.image = item.iImage;
  }
  return background;
}

// A choice as a user's click makes it: the selection and its notification.
void Choose(HWND aPanel, int aId, int aIndex) {
  HWND combo = GetDlgItem(aPanel, aId);
  SendMessageA(combo, CB_SETCURSEL, aIndex, 0);
  // CB_SETCURSEL sends no CBN_SELCHANGE by itself, so the panel is told by hand, with the combo's
  // handle in lParam as the control would send it. SendMessage returns after the panel has handled
  // it, so a button pressed next finds the choice made.
  SendMessageA(aPanel, WM_COMMAND, MAKEWPARAM(aId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// Swatch pixels that show an outline (the corners and edges) or a plain fill.
struct SwatchPixel {
  int x, y;
};
// An x of -1 ends each table. The inner points begin at 1 and end at 14, so an outline two pixels
// wide would already fail at (1, 1).
const SwatchPixel kEdgePixels[] = {{0, 0}, {8, 0}, {15, 8}, {8, 15}, {0, 15}, {-1, -1}};
const SwatchPixel kInnerPixels[] = {{1, 1}, {8, 8}, {14, 14}, {-1, -1}};

// Filled on the driver's thread and compared after Wait. It keeps plain copies because the
// controls are gone once the dialog has closed.
struct Seen {
  bool found = false;
  std::string size;
  std::string effect;
  Background background;
  int sizeItems = 0;
  int effectItems = 0;
  int backgroundItems = 0;
  // Swatch pixels of the selected colour and of Navy, edges then inside.
  std::vector<COLORREF> selectedEdges, selectedInside, navyEdges, navyInside;
};

// Draws the swatch once on a 16 by 16 canvas and samples it there. The colours are appended, so
// the vectors must come in empty.
void ReadSwatch(HIMAGELIST aList, int aIndex, std::vector<COLORREF>& aEdges,
                std::vector<COLORREF>& aInside) {
  PixelCanvas canvas(16, 16);
  DrawListImage(aList, aIndex, canvas);
  for (const SwatchPixel* p = kEdgePixels; p->x >= 0; ++p) aEdges.push_back(canvas.At(p->x, p->y));
  for (const SwatchPixel* p = kInnerPixels; p->x >= 0; ++p)
    aInside.push_back(canvas.At(p->x, p->y));
}

Seen Look(HWND aDialog) {
  Seen seen;
  HWND panel = FindPanel(aDialog);
  if (!panel) return seen;
  seen.found = true;
  HWND sizes = GetDlgItem(panel, IDC_SLIDESHOW_SIZE_LIST);
  HWND effects = GetDlgItem(panel, IDC_EFFECT_LIST);
  HWND backgrounds = GetDlgItem(panel, IDC_BACKGROUND_LIST);
  seen.size = SelectedText(sizes);
  seen.effect = SelectedText(effects);
  seen.background = SelectedBackground(backgrounds);
  seen.sizeItems = static_cast<int>(SendMessageA(sizes, CB_GETCOUNT, 0, 0));
  seen.effectItems = static_cast<int>(SendMessageA(effects, CB_GETCOUNT, 0, 0));
  seen.backgroundItems = static_cast<int>(SendMessageA(backgrounds, CB_GETCOUNT, 0, 0));
  // The image list stays the control's: it is drawn from while the dialog is open and not
  // destroyed here.
  auto swatches =
      reinterpret_cast<HIMAGELIST>(SendMessageA(backgrounds, CBEM_GETIMAGELIST, 0, 0));
  // Without a selection these vectors stay empty, which ExpectAll reports as a failure.
  if (swatches && seen.background.image >= 0)
    ReadSwatch(swatches, seen.background.image, seen.selectedEdges, seen.selectedInside);
  if (swatches) ReadSwatch(swatches, kNavy, seen.navyEdges, seen.navyInside);
  return seen;
}

// An empty list fails, since a swatch that was not drawn would otherwise pass the loop without a
// single comparison.
void ExpectAll(const std::vector<COLORREF>& aPixels, COLORREF aColour, const char* aWhat) {
  SCOPED_TRACE(aWhat);
  EXPECT_FALSE(aPixels.empty());
  for (COLORREF pixel : aPixels) EXPECT_EQ(ColourText(aColour), ColourText(pixel));
}

// Each row opens the dialog with a fresh panel, notes what it shows, makes a choice, closes it and
// compares the options read back. The dialog is modal, so the driver must exist before
// ShowOpenFileDialog is called.
TEST(SlideshowPanelTest, StartsOnItsChoicesAndReadsTheCodesBack) {
  struct Case {
    const char* name;
    bool prepare;  // false: the panel's defaults
    // Used when prepare is true. The first row's zeros are ignored: background 0 would be Black,
    // yet its panel starts on White.
    int size, effect, background;
    const char* shownSize;
    const char* shownEffect;
    const char* shownBackground;
    int chooseEffect, chooseBackground;  // -1: left as shown
    bool open;                           // Open with a file instead of Cancel
    // What the options hold after closing. Effect and background come back as codes instead of the
    // shown names: in the first row "Fade" becomes "trans0" and Navy becomes "#000080".
    int readSize;
    const char* readSizeText;
    int readEffect;
    const char* readEffectText;
    int readBackground;
    const char* readBackgroundText;
  };
  // The second row starts on size 2, effect 3 and background 0, then changes the effect to 1, so
  // 2, 1 and 0 are read back. The empty last row has a null name, which ends the loop.
  const Case cases[] = {
      {"defaults, Navy chosen, cancelled", false, 0, 0, 0, "426x320 (Medium)", "Fade", "White",
       -1, kNavy, false, 1, "426x320 (Medium)", 0, "trans0", kNavy, "#000080"},
      {"prepared big, stripes and black, opened", true, 2, 3, 0, "640x480 (Big)", "Stripes",
       "Black", 1, -1, true, 2, "640x480 (Big)", 1, "trans1", 0, "#000000"},
      {},
  };
  TempFolder folder;
  ASSERT_TRUE(WriteFileBytes(folder.File(L"slide.png"), "not read", 8));
  for (const Case* c = cases; c->name; ++c) {
    SCOPED_TRACE(c->name);
    CSlideshowPanel panel;
    if (c->prepare) {
      panel.options().size.index = c->size;
      panel.options().effectIndex = c->effect;
      panel.options().backgroundIndex = c->background;
    }
    Seen seen;
    bool chosen = false;
    DialogAnswer driver(kSlideshowCaption, L"", 0, 10000, [&](HWND aDialog) {
      seen = Look(aDialog);
      HWND panelWindow = FindPanel(aDialog);
      if (c->chooseEffect >= 0) Choose(panelWindow, IDC_EFFECT_LIST, c->chooseEffect);
      if (c->chooseBackground >= 0)
        Choose(panelWindow, IDC_BACKGROUND_LIST, c->chooseBackground);
      if (c->open) chosen = ChooseFiles(aDialog, folder.path(), {L"slide.png"});
      // Covers the cancelled row and a dialog that did not reach the folder. The driver is given
      // button 0, so closing is left to this callback; a dialog left open would keep the modal
      // call from returning.
      if (!chosen) dialog_driver::PressButton(aDialog, IDCANCEL);
    });
    const BOOL result =
        ShowOpenFileDialog(panel, IDD_SLIDESHOW_PANEL, IDS_SLIDESHOW_DIALOG_TITLE, nullptr);
    ASSERT_TRUE(driver.Wait()) << "no Open dialog";
    EXPECT_EQ(c->open, result != FALSE);
    EXPECT_EQ(c->open, chosen);

    ASSERT_TRUE(seen.found);
    EXPECT_EQ(3, seen.sizeItems);
    EXPECT_EQ(4, seen.effectItems);
    EXPECT_EQ(15, seen.backgroundItems);
    EXPECT_EQ(c->shownSize, seen.size);
    EXPECT_EQ(c->shownEffect, seen.effect);
    EXPECT_EQ(c->shownBackground, seen.background.text);
    EXPECT_EQ(c->prepare ? c->background : kWhite, seen.background.image);
    // White is outlined in black so that it shows on a white list; Black
    // and Navy are plain.
    ExpectAll(seen.selectedEdges, RGB(0, 0, 0), "selected swatch's edges");
    ExpectAll(seen.selectedInside, c->prepare ? RGB(0, 0, 0) : RGB(255, 255, 255),
              "selected swatch's inside");
    ExpectAll(seen.navyEdges, RGB(0, 0, 128), "Navy's edges");
    ExpectAll(seen.navyInside, RGB(0, 0, 128), "Navy's inside");

    // Read when the panel went, whichever button closed the dialog.
    const CSlideshowOptions& read = panel.options();
    EXPECT_EQ(c->readSize, read.size.index);
    EXPECT_EQ(c->readSizeText, read.size.text);
    EXPECT_EQ(c->readEffect, read.effectIndex);
    EXPECT_EQ(c->readEffectText, read.effectText);
    EXPECT_EQ(c->readBackground, read.backgroundIndex);
    EXPECT_EQ(c->readBackgroundText, read.backgroundText);
  }
}

// Where the panel's controls are, in screen coordinates, and how far the
// combo boxes drop down.
struct Layout {
  RECT typeCombo = {};
  RECT typeLabel = {};
  RECT combos[3] = {};
  int dropped[3] = {};
  RECT labels[3] = {};
};

// The two tables run in step: entry i of both belongs to one list of the panel and to index i of
// Layout's arrays.
const int kComboIds[] = {IDC_SLIDESHOW_SIZE_LIST, IDC_EFFECT_LIST, IDC_BACKGROUND_LIST};
const int kLabelIds[] = {IDC_SLIDESHOW_FORMAT_LABEL, IDC_EFFECT_LABEL, IDC_BACKGROUND_LABEL};

Layout ReadLayout(HWND aDialog) {
  Layout layout;
  HWND panel = FindPanel(aDialog);
  // These two controls belong to the dialog, the others to its child panel. GetWindowRect gives
  // screen coordinates, which makes the two sets comparable.
  GetWindowRect(GetDlgItem(aDialog, kFileTypeComboId), &layout.typeCombo);
  GetWindowRect(GetDlgItem(aDialog, kFileTypeLabelId), &layout.typeLabel);
  for (int i = 0; i < 3; ++i) {
    GetWindowRect(GetDlgItem(panel, kComboIds[i]), &layout.combos[i]);
    GetWindowRect(GetDlgItem(panel, kLabelIds[i]), &layout.labels[i]);
    RECT dropped = {};
    SendDlgItemMessageA(panel, kComboIds[i], CB_GETDROPPEDCONTROLRECT, 0,
                        reinterpret_cast<LPARAM>(&dropped));
    // The dropped rectangle includes the closed part of the box, so this is the height of both
    // together.
    layout.dropped[i] = dropped.bottom - dropped.top;
  }
  return layout;
}

TEST(SlideshowPanelTest, ControlsStayUnderTheFileTypeControls) {
  CSlideshowPanel panel;
  Layout opened;
  Layout widened;
  DialogAnswer driver(kSlideshowCaption, L"", IDCANCEL, 10000, [&](HWND aDialog) {
    opened = ReadLayout(aDialog);
    RECT frame = {};
    GetWindowRect(aDialog, &frame);
    // The two flags make the call ignore the position 0, 0 and the null window, so just the size
    // changes: 160 pixels wider and 40 taller.
    SetWindowPos(aDialog, nullptr, 0, 0, frame.right - frame.left + 160,
                 frame.bottom - frame.top + 40, SWP_NOMOVE | SWP_NOZORDER);
    widened = ReadLayout(aDialog);
  });
  EXPECT_FALSE(ShowOpenFileDialog(panel, IDD_SLIDESHOW_PANEL, IDS_SLIDESHOW_DIALOG_TITLE, nullptr));
  ASSERT_TRUE(driver.Wait()) << "no Open dialog";

  for (const Layout* layout : {&opened, &widened}) {
    SCOPED_TRACE(layout == &opened ? "as opened" : "after widening the dialog");
    // A control that was not found leaves its rectangle at zeros, and two such rectangles would
    // match; a real width rules that out.
    EXPECT_GT(layout->typeCombo.right - layout->typeCombo.left, 0);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(kComboIds[i]);
      // Equal left and right edges mean equal widths too. Vertical positions are not compared.
      EXPECT_EQ(layout->typeCombo.left, layout->combos[i].left);
      EXPECT_EQ(layout->typeCombo.right, layout->combos[i].right);
      EXPECT_EQ(layout->typeLabel.left, layout->labels[i].left);
      EXPECT_EQ(layout->typeLabel.right, layout->labels[i].right);
      // Each list still drops down below its closed part.
      EXPECT_GT(layout->dropped[i], (layout->combos[i].bottom - layout->combos[i].top) * 3);
    }
  }
  // Shows that the resize reached the file-type combo; otherwise the second round would compare
  // the same layout again.
  EXPECT_GT(widened.typeCombo.right - widened.typeCombo.left,
            opened.typeCombo.right - opened.typeCombo.left);
}

}  // namespace
