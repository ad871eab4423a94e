/*
 * Turns the built-in option tables into combo box entries and a combo's selection back into an
 * index and a text. The filling functions add entries in table order, and the reading functions
 * use the selected position directly as the table index, so a combo must start empty and keep its
 * items unsorted. Effects and colours are read back as codes from the tables, while a size is read
 * back as the text the control holds. The swatches are drawn from the same colour table, so image
 * i belongs to colour i.
 */
#include "ui/OptionLists.h"

#include <vector>

#include "base/ResizeLabels.h"
#include "win/ScopedGdi.h"
#include "win/ScopedImageList.h"

namespace {

struct COptionEntry {
  const char* name;
  const char* code;
};

// Keep in step with string table entries 270 to 272, 280 to 283 and 300 to
// 314 (resources/ui.rc).
const char* const kSlideshowSizes[kSlideshowSizeCount] = {
    "320x240 (Small)",
    "426x320 (Medium)",
    "640x480 (Big)",
};

const COptionEntry kEffects[kEffectCount] = {
    {"Fade", "trans0"},
    {"Circles", "trans1"},
    {"Squares", "trans2"},
    {"Stripes", "trans3"},
};

// The position is the value: kDefaultBackground (13) must keep meaning White, and an entry moved
// here moves its swatch too. Fewer entries than kBackgroundCount would still compile, leaving null
// codes that ColourOfCode would read through.
const COptionEntry kBackgrounds[kBackgroundCount] = {
    {"Black", "#000000"},  {"Blue", "#0000FF"},   {"Fuchsia", "#FF00FF"}, {"Gray", "#808080"},
    {"Green", "#008000"},  {"Lime", "#00FF00"},   {"Maroon", "#800000"},  {"Navy", "#000080"},
    {"Olive", "#808000"},  {"Purple", "#800080"}, {"Red", "#FF0000"},     {"Silver", "#C0C0C0"},
    {"Teal", "#008080"},   {"White", "#FFFFFF"},  {"Yellow", "#FFFF00"},
};

constexpr int kSwatchSize = 16;

// A character that is no hex digit counts as 0, so a mistyped code gives a different colour, not
// an error.
int HexDigit(char aDigit) {
  if (aDigit >= '0' && aDigit <= '9') return aDigit - '0';
  if (aDigit >= 'A' && aDigit <= 'F') return aDigit - 'A' + 10;
  if (aDigit >= 'a' && aDigit <= 'f') return aDigit - 'a' + 10;
  return 0;
}

// "#RRGGBB": each pair of digits is one component.
COLORREF ColourOfCode(const char* aCode) {
  // Offsets 1, 3 and 5 step over the '#', so the code needs seven characters. "#808000" gives 8 *
  // 16 + 0 = 128 for red and green and 0 for blue.
  auto component = [aCode](int aAt) {
    return static_cast<BYTE>(HexDigit(aCode[aAt]) * 16 + HexDigit(aCode[aAt + 1]));
  };
  return RGB(component(1), component(3), component(5));
}

// One strip of swatches drawn side by side, cut into the list's images.
win::ScopedImageList MakeBackgroundSwatches() {
  win::ScopedImageList swatches(
      ImageList_Create(kSwatchSize, kSwatchSize, ILC_COLOR24, 0, 1));
  win::ScopedGetDC screen(nullptr);
  // A failure from here on returns the list without images, or null if the list itself could not
  // be made.
  if (!swatches || !screen) return swatches;
  win::ScopedCreateDC dc(CreateCompatibleDC(screen.Get()));
  // Made compatible with the screen, not with dc: a new memory DC holds a monochrome bitmap, and a
  // strip made from it would lose the colours.
  win::ScopedBitmap strip(
      CreateCompatibleBitmap(screen.Get(), kSwatchSize * static_cast<int>(kBackgroundCount),
                             kSwatchSize));
  if (!dc || !strip) return swatches;
  {
    win::ScopedSelectObject selected(dc.Get(), strip.Get());
    for (size_t i = 0; i < kBackgroundCount; ++i) {
      const int x = kSwatchSize * static_cast<int>(i);
      const COLORREF colour = ColourOfCode(kBackgrounds[i].code);
      win::ScopedBrush brush(CreateSolidBrush(colour));
      // Declared after the brush and so destroyed before it: the brush is out of the DC by the
      // time it is deleted.
      win::ScopedSelectObject brushSelected(dc.Get(), brush.Get());
      // White would vanish on a white list: the DC's black pen outlines it.
      if (colour == RGB(255, 255, 255))
        Rectangle(dc.Get(), x, 0, x + kSwatchSize, kSwatchSize);
      else
        PatBlt(dc.Get(), x, 0, kSwatchSize, kSwatchSize, PATCOPY);
    }
  }  // the list copies the strip once it is no longer selected
  // The number of images follows from the strip's width: 15 * 16 = 240 pixels give 15 images.
  ImageList_Add(swatches.Get(), strip.Get(), nullptr);
  return swatches;
}

void FillCombo(HWND aCombo, size_t aCount, const char* (*aLabel)(size_t), int aIndex) {
  if (!aCombo) return;
  for (size_t i = 0; i < aCount; ++i) {
    const LRESULT item =
        SendMessageA(aCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(aLabel(i)));
    // The data goes to the position the control answered, not to i; a negative answer means the
    // entry was not added.
    if (item >= 0) SendMessageA(aCombo, CB_SETITEMDATA, item, static_cast<LPARAM>(i));
  }
  if (aIndex >= 0) SendMessageA(aCombo, CB_SETCURSEL, aIndex, 0);
}

// aIndex = the selection of a combo box or ComboBoxEx (CB_ERR, -1, when
// none); aText = the code of that entry, or of entry aFallback when the
// index is outside the list. A null combo does nothing.
void ReadCode(HWND aCombo, const char* (*aCode)(size_t), size_t aCount, size_t aFallback,
              int32_t& aIndex, std::string& aText) {
  if (!aCombo) return;
  aIndex = static_cast<int32_t>(SendMessageA(aCombo, CB_GETCURSEL, 0, 0));
  const bool inList = aIndex >= 0 && static_cast<size_t>(aIndex) < aCount;
  // Only the text falls back; aIndex keeps the control's raw answer. With no effect selected the
  // result is -1 with "trans0". aFallback must be inside the list, since a null code cannot be
  // assigned to a string.
  aText = aCode(inList ? static_cast<size_t>(aIndex) : aFallback);
}

}  // namespace

// In this and the next four lookups a negative int converted to size_t becomes huge, fails the
// bound check and gives null.
const char* SlideshowSizeLabel(size_t aIndex) {
  return aIndex < kSlideshowSizeCount ? kSlideshowSizes[aIndex] : nullptr;
}

const char* EffectName(size_t aIndex) {
  return aIndex < kEffectCount ? kEffects[aIndex].name : nullptr;
}

const char* EffectCode(size_t aIndex) {
  return aIndex < kEffectCount ? kEffects[aIndex].code : nullptr;
}

const char* BackgroundName(size_t aIndex) {
  return aIndex < kBackgroundCount ? kBackgrounds[aIndex].name : nullptr;
}

const char* BackgroundCode(size_t aIndex) {
  return aIndex < kBackgroundCount ? kBackgrounds[aIndex].code : nullptr;
}

HIMAGELIST BackgroundSwatches() {
  // Made by the first caller (a window's thread, never the loader's),
  // destroyed when the module unloads.
  static const win::ScopedImageList swatches = MakeBackgroundSwatches();
  // All callers share this one list, so none may destroy it. A failed first attempt is kept as
  // well: later calls do not try again.
  return swatches.Get();
}

void FillSizeCombo(HWND aCombo, int aIndex) {
  FillCombo(aCombo, kResizeLabelCount, ResizeLabelA, aIndex);
}

void FillSlideshowSizeCombo(HWND aCombo, int aIndex) {
  FillCombo(aCombo, kSlideshowSizeCount, SlideshowSizeLabel, aIndex);
}

void FillEffectCombo(HWND aCombo, int aIndex) {
  FillCombo(aCombo, kEffectCount, EffectName, aIndex);
}

void FillBackgroundCombo(HWND aComboEx, int aIndex) {
  if (!aComboEx) return;
  SendMessageA(aComboEx, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(BackgroundSwatches()));
  for (size_t i = 0; i < kBackgroundCount; ++i) {
    COMBOBOXEXITEMA item = {};
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_INDENT | CBEIF_LPARAM;
    item.iItem = static_cast<INT_PTR>(i);
    item.pszText = const_cast<char*>(kBackgrounds[i].name);
    item.iImage = static_cast<int>(i);
    // The same image as unselected, so the swatch stays when the entry is selected.
    item.iSelectedImage = static_cast<int>(i);
    item.iIndent = 0;
    item.lParam = static_cast<LPARAM>(i);
    SendMessageA(aComboEx, CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  if (aIndex >= 0) SendMessageA(aComboEx, CB_SETCURSEL, aIndex, 0);
}

void ReadSizeChoice(HWND aCombo, CSizeChoice& aChoice) {
  if (!aCombo) return;
  const LRESULT index = SendMessageA(aCombo, CB_GETCURSEL, 0, 0);
  // Stored before the text is read: after a failure below, the new index stands beside the old
  // text.
  aChoice.index = static_cast<int32_t>(index);
  if (index < 0) return;
  const LRESULT length = SendMessageA(aCombo, CB_GETLBTEXTLEN, index, 0);
  if (length < 0) return;
  // CB_GETLBTEXTLEN leaves out the terminating zero, hence the extra byte.
  std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
  if (SendMessageA(aCombo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data())) < 0) return;
  aChoice.text.assign(text.data());
  if (aChoice.text.size() > kOptionTextMax) aChoice.text.resize(kOptionTextMax);
}

void ReadEffect(HWND aCombo, CSlideshowOptions& aOptions) {
  ReadCode(aCombo, EffectCode, kEffectCount, kDefaultEffect, aOptions.effectIndex,
           aOptions.effectText);
}

void ReadBackground(HWND aComboEx, CSlideshowOptions& aOptions) {
  ReadCode(aComboEx, BackgroundCode, kBackgroundCount, kDefaultBackground,
           aOptions.backgroundIndex, aOptions.backgroundText);
}
