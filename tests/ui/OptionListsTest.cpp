// The slideshow option lists in real combo boxes: what the fill operations
// put in, what the read operations make of a selection, and the background
// swatches as they are drawn.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ModuleResources.h"
#include "resources/ui_ids.h"
#include "tests/support/TestPictures.h"
#include "ui/OptionLists.h"

namespace {

// A hidden top-level window holding one control of aClass.
class ControlHost {
 public:
  ControlHost(const wchar_t* aClass, DWORD aStyle) {
    // ICC_USEREX_CLASSES registers the ComboBoxEx class. Without it, creating a host with
    // WC_COMBOBOXEXW would depend on some other code having registered the class earlier.
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES | ICC_USEREX_CLASSES};
    InitCommonControlsEx(&controls);
    mParent = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr,
                              nullptr, nullptr);
    mControl = CreateWindowExW(0, aClass, L"", WS_CHILD | WS_VSCROLL | aStyle, 0, 0, 200, 200,
                               mParent, nullptr, nullptr, nullptr);
  }
  // Destroying the parent destroys its child control too, so mControl needs no call of its own.
  // The host owns both windows, which is why copying is deleted: a copy would destroy the same
  // parent a second time.
  ~ControlHost() { DestroyWindow(mParent); }
  ControlHost(const ControlHost&) = delete;
  ControlHost& operator=(const ControlHost&) = delete;

  HWND Get() const { return mControl; }

 private:
  HWND mParent = nullptr;
  HWND mControl = nullptr;
};

// Reads the texts back in list order through the ANSI messages, to be compared with Entries().
// CB_GETLBTEXT is not told the buffer's size, so an entry must fit in 128 characters with its
// terminator; enlarge the buffer before adding longer ones.
std::vector<std::string> ComboItems(HWND aCombo) {
  std::vector<std::string> items;
  const LRESULT count = SendMessageA(aCombo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char text[128] = {};
    SendMessageA(aCombo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  return items;
}

// Collects what an entry function gives for 0 to aCount - 1, so that a list can be compared as a
// whole. It must not be asked for more: the entry at aCount is null, and a string cannot be made
// from that.
std::vector<std::string> Entries(const char* (*aEntry)(size_t), size_t aCount) {
  std::vector<std::string> entries;
  for (size_t i = 0; i < aCount; ++i) entries.push_back(aEntry(i));
  return entries;
}

// The colours as the table of the service's codes gives them.
struct Colour {
  const char* name;
  const char* code;
  // Kept beside the code because the two have different byte orders: a COLORREF holds red in its
  // lowest byte. Navy is #000080 as text but 0x00800000 as a number, so the code's digits cannot
  // be used as they are.
  COLORREF rgb;
};
// The order matters: a row's position is the index used for the combo item, its swatch and the
// selection. Black is 0, Navy 7, White 13 and Yellow 14. The loops stop at the row with a null
// name, so that row has to stay last.
const Colour kColours[] = {
    {"Black", "#000000", RGB(0, 0, 0)},         {"Blue", "#0000FF", RGB(0, 0, 255)},
    {"Fuchsia", "#FF00FF", RGB(255, 0, 255)},   {"Gray", "#808080", RGB(128, 128, 128)},
    {"Green", "#008000", RGB(0, 128, 0)},       {"Lime", "#00FF00", RGB(0, 255, 0)},
    {"Maroon", "#800000", RGB(128, 0, 0)},      {"Navy", "#000080", RGB(0, 0, 128)},
    {"Olive", "#808000", RGB(128, 128, 0)},     {"Purple", "#800080", RGB(128, 0, 128)},
    {"Red", "#FF0000", RGB(255, 0, 0)},         {"Silver", "#C0C0C0", RGB(192, 192, 192)},
    {"Teal", "#008080", RGB(0, 128, 128)},      {"White", "#FFFFFF", RGB(255, 255, 255)},
    {"Yellow", "#FFFF00", RGB(255, 255, 0)},    {nullptr, nullptr, 0},
};

// The column is chosen by a pointer to member, so names and codes both come from kColours and
// cannot drift apart.
std::vector<std::string> ColourColumn(const char* Colour::*aColumn) {
  std::vector<std::string> column;
  for (const Colour* colour = kColours; colour->name; ++colour) column.push_back(colour->*aColumn);
  return column;
}

TEST(OptionListsTest, ListsMatchTheServiceCodesAndTheStringTable) {
  struct List {
    const char* name;
    const char* (*entry)(size_t);
    size_t count;
    UINT firstString;  // 0: not in the string table
    std::vector<std::string> expected;
  };
  const List lists[] = {
      {"slideshow sizes", SlideshowSizeLabel, kSlideshowSizeCount, IDS_SLIDESHOW_SIZE_FIRST,
       {"320x240 (Small)", "426x320 (Medium)", "640x480 (Big)"}},
      {"effects", EffectName, kEffectCount, IDS_EFFECT_FIRST,
       {"Fade", "Circles", "Squares", "Stripes"}},
      {"effect codes", EffectCode, kEffectCount, 0, {"trans0", "trans1", "trans2", "trans3"}},
      {"colours", BackgroundName, kBackgroundCount, IDS_BACKGROUND_FIRST,
       ColourColumn(&Colour::name)},
      {"colour codes", BackgroundCode, kBackgroundCount, 0, ColourColumn(&Colour::code)},
      {nullptr, nullptr, 0, 0, {}},
  };
  for (const List* list = lists; list->name; ++list) {
    SCOPED_TRACE(list->name);
    EXPECT_EQ(list->expected, Entries(list->entry, list->count));
    // One past the end must give null rather than read beyond the table. For the effects that is
    // entry(4), after Stripes at 3.
    EXPECT_EQ(nullptr, list->entry(list->count));
    // The strings must have consecutive identifiers in the order of the list: Stripes, at index 3,
    // is looked up as IDS_EFFECT_FIRST + 3. Code lists have firstString 0, which ends the loop
    // before its first pass.
    for (size_t i = 0; list->firstString && i < list->count; ++i)
      EXPECT_EQ(list->expected[i], LoadModuleStringA(static_cast<UINT>(list->firstString + i)))
          << "string " << list->firstString + i;
  }
}

TEST(OptionListsTest, FillingAComboSelectsTheGivenEntry) {
  struct Case {
    const char* name;
    void (*fill)(HWND, int);
    const char* (*entry)(size_t);
    size_t count;
    int index;
    int selected;
  };
  // An index outside the list leaves nothing selected: with three sizes, both -1 and 3 end as -1,
  // which is also what CB_GETCURSEL returns for no selection. The list itself is filled in full in
  // either case.
  const Case cases[] = {
      {"slideshow sizes, medium", FillSlideshowSizeCombo, SlideshowSizeLabel, kSlideshowSizeCount,
       1, 1},
      {"slideshow sizes, none", FillSlideshowSizeCombo, SlideshowSizeLabel, kSlideshowSizeCount,
       -1, -1},
      {"slideshow sizes, past the end", FillSlideshowSizeCombo, SlideshowSizeLabel,
       kSlideshowSizeCount, 3, -1},
      {"effects, the last", FillEffectCombo, EffectName, kEffectCount, 3, 3},
      {"effects, the first", FillEffectCombo, EffectName, kEffectCount, 0, 0},
      {nullptr, nullptr, nullptr, 0, 0, 0},
  };
  for (const Case* c = cases; c->name; ++c) {
    SCOPED_TRACE(c->name);
    ControlHost combo(L"ComboBox", CBS_DROPDOWNLIST);
    c->fill(combo.Get(), c->index);
    EXPECT_EQ(Entries(c->entry, c->count), ComboItems(combo.Get()));
    // Besides its text, each item has to carry its own index as item data.
    for (size_t i = 0; i < c->count; ++i)
      EXPECT_EQ(static_cast<LRESULT>(i), SendMessageA(combo.Get(), CB_GETITEMDATA, i, 0));
    EXPECT_EQ(c->selected, SendMessageA(combo.Get(), CB_GETCURSEL, 0, 0));
  }
}

TEST(OptionListsTest, BackgroundListHasAllColoursWithTheirSwatches) {
  ControlHost combo(WC_COMBOBOXEXW, CBS_DROPDOWNLIST);
  FillBackgroundCombo(combo.Get(), 13);
  // Compares handles, not pictures: the combo has to use the very image list that
  // BackgroundSwatches() returns, not a copy of it.
  EXPECT_EQ(reinterpret_cast<LRESULT>(BackgroundSwatches()),
            SendMessageA(combo.Get(), CBEM_GETIMAGELIST, 0, 0));
  // Stops the test on a wrong count, as the item requests below rely on there being an item for
  // each colour.
  ASSERT_EQ(static_cast<LRESULT>(kBackgroundCount), SendMessageA(combo.Get(), CB_GETCOUNT, 0, 0));
  for (int i = 0; kColours[i].name; ++i) {
    SCOPED_TRACE(kColours[i].name);
    char text[64] = {};
    COMBOBOXEXITEMA item = {};
    // The mask tells the control which fields to fill in. A field checked below but left out of it
    // would keep its zero, and would then pass for item 0 without having been read.
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_INDENT | CBEIF_LPARAM;
    item.iItem = i;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ASSERT_TRUE(SendMessageA(combo.Get(), CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_STREQ(kColours[i].name, text);
    EXPECT_EQ(i, item.iImage);
    // The selected image is the same as the normal one, so choosing a colour does not change its
    // swatch.
    EXPECT_EQ(i, item.iSelectedImage);
    EXPECT_EQ(0, item.iIndent);
    EXPECT_EQ(i, item.lParam);
  }
  EXPECT_EQ(13, SendMessageA(combo.Get(), CB_GETCURSEL, 0, 0));
}

TEST(OptionListsTest, SwatchesAreTheColoursAndWhiteIsOutlined) {
  HIMAGELIST swatches = BackgroundSwatches();
  ASSERT_NE(nullptr, swatches);
  EXPECT_EQ(static_cast<int>(kBackgroundCount), ImageList_GetImageCount(swatches));
  int width = 0, height = 0;
  ASSERT_TRUE(ImageList_GetIconSize(swatches, &width, &height));
  EXPECT_EQ(16, width);
  EXPECT_EQ(16, height);
  IMAGEINFO info = {};
  ASSERT_TRUE(ImageList_GetImageInfo(swatches, 0, &info));
  BITMAP images = {};
  ASSERT_TRUE(GetObjectW(info.hbmImage, sizeof images, &images));
  EXPECT_EQ(24, images.bmBitsPixel);

  for (int i = 0; kColours[i].name; ++i) {
    SCOPED_TRACE(kColours[i].name);
    PixelCanvas canvas(16, 16);
    DrawListImage(swatches, i, canvas);
    const bool outlined = kColours[i].rgb == RGB(255, 255, 255);
    // Builds the expected pixel for each position. For White, (0, 5) lies on the edge and must be
    // black while (1, 1) is white; for Navy both are navy. The outline is one pixel wide, 60 of
    // the 256 pixels.
    EXPECT_EQ(0, CountWrongPixels(canvas, [&](int aX, int aY) {
                const bool edge = aX == 0 || aY == 0 || aX == 15 || aY == 15;
                return outlined && edge ? RGB(0, 0, 0) : kColours[i].rgb;
              }, 0));
  }
}

TEST(OptionListsTest, ReadingASelectionGivesItsCodeOrTheDefault) {
  struct Case {
    const char* name;
    bool background;
    int extraItems;  // items beyond the list, to select an index outside it
    int select;      // -1: nothing selected
    int index;
    const char* text;
  };
  // The index comes back as selected even when it lies outside the list, while the text falls back
  // to a default: #FFFFFF for colours and trans0 for effects. With 15 colours, one extra item sits
  // at index 15; with 4 effects, two extra items make index 5 selectable. Note that the default
  // colour is White, not the first one.
  const Case cases[] = {
      {"Navy", true, 0, 7, 7, "#000080"},
      {"Black, the first colour", true, 0, 0, 0, "#000000"},
      {"Yellow, the last colour", true, 0, 14, 14, "#FFFF00"},
      {"no colour selected", true, 0, -1, -1, "#FFFFFF"},
      {"an item past the colours", true, 1, 15, 15, "#FFFFFF"},
      {"Stripes", false, 0, 3, 3, "trans3"},
      {"Circles", false, 0, 1, 1, "trans1"},
      {"no effect selected", false, 0, -1, -1, "trans0"},
      {"an item past the effects", false, 2, 5, 5, "trans0"},
      {nullptr, false, 0, 0, 0, nullptr},
  };
  for (const Case* c = cases; c->name; ++c) {
    SCOPED_TRACE(c->name);
    ControlHost combo(c->background ? WC_COMBOBOXEXW : L"ComboBox", CBS_DROPDOWNLIST);
    if (c->background)
      FillBackgroundCombo(combo.Get(), -1);
    else
      FillEffectCombo(combo.Get(), -1);
    for (int i = 0; i < c->extraItems; ++i) {
      COMBOBOXEXITEMA item = {};
      item.mask = CBEIF_TEXT;
      // An iItem of -1 appends at the end, so the extra item lands after the real colours and does
      // not shift their indexes.
      item.iItem = -1;
      item.pszText = const_cast<char*>("extra");
      // The two classes take items differently: the extended combo wants a structure, the plain
      // one the text itself. Message and lParam must therefore be switched together.
      SendMessageA(combo.Get(), c->background ? CBEM_INSERTITEMA : CB_ADDSTRING, 0,
                   c->background ? reinterpret_cast<LPARAM>(&item)
                                 : reinterpret_cast<LPARAM>(item.pszText));
    }
    // Selects by message alone; a selection of -1 clears it. This is done after the extra items
    // are added, since an index beyond the end would be refused.
    SendMessageA(combo.Get(), CB_SETCURSEL, c->select, 0);

    CSlideshowOptions options;
    // Both texts start with a known value, so the checks below show that reading one option
    // overwrites its own text and leaves the other's alone.
    options.effectText = options.backgroundText = "before";
    if (c->background) {
      ReadBackground(combo.Get(), options);
      EXPECT_EQ(c->index, options.backgroundIndex);
      EXPECT_EQ(c->text, options.backgroundText);
      EXPECT_EQ("before", options.effectText);
    } else {
      ReadEffect(combo.Get(), options);
      EXPECT_EQ(c->index, options.effectIndex);
      EXPECT_EQ(c->text, options.effectText);
      EXPECT_EQ("before", options.backgroundText);
    }
  }

  // Without a control nothing is read.
  CSlideshowOptions untouched;
  ReadEffect(nullptr, untouched);
  ReadBackground(nullptr, untouched);
  // A null control leaves the index as constructed. This differs from a control with nothing
  // selected, where the default code is written as well.
  EXPECT_EQ(-1, untouched.effectIndex);
  EXPECT_EQ(-1, untouched.backgroundIndex);
  EXPECT_EQ("", untouched.effectText);
  EXPECT_EQ("", untouched.backgroundText);
}

}  // namespace
