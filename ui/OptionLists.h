// The fixed option lists and the choices an upload or a slideshow starts
// with, and the operations that fill the option combo boxes and read them
// back. In every list an entry's index is its value everywhere: the size
// list is the resize label table; the slideshow sizes, effects and
// background colours are built in here (and stand in the string table too).
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstddef>
#include <cstdint>
#include <string>

// The longest option text a record keeps, in bytes (without the zero).
constexpr size_t kOptionTextMax = 127;

struct CSizeChoice {
  int32_t index = -1;  // into the size list; -1 when none
  std::string text;    // the chosen label, at most kOptionTextMax bytes
};

struct CResizeOptions {
  bool resizeEnabled = false;
  bool removeSizeBar = false;
  CSizeChoice size;
};

struct CSlideshowOptions {
  std::string effectText;      // the effect's code, at most kOptionTextMax bytes
  std::string backgroundText;  // the colour's code, at most kOptionTextMax bytes
  int32_t effectIndex = -1;
  int32_t backgroundIndex = -1;
  CSizeChoice size;  // index into the slideshow size list
};

constexpr size_t kSlideshowSizeCount = 3;
constexpr size_t kEffectCount = 4;
constexpr size_t kBackgroundCount = 15;
// The entries a selection outside the lists falls back to.
constexpr size_t kDefaultEffect = 0;       // Fade, "trans0"
constexpr size_t kDefaultBackground = 13;  // White, "#FFFFFF"

// Entry aIndex of a list; null outside it. A code is what the service is
// sent: "trans0" to "trans3" for the effects, "#RRGGBB" for the colours.
const char* SlideshowSizeLabel(size_t aIndex);
const char* EffectName(size_t aIndex);
const char* EffectCode(size_t aIndex);
const char* BackgroundName(size_t aIndex);
const char* BackgroundCode(size_t aIndex);

// The background colours' swatches: 16 x 16 pixels, 24-bit, one per colour
// in list order, the white one outlined in black. Made on the first call
// and destroyed when the module unloads; null when they could not be made.
HIMAGELIST BackgroundSwatches();

// Adds the nine size labels in order with CB_ADDSTRING, each item's data its
// index, then selects aIndex when it is >= 0 (an index past the list
// leaves nothing selected). A null combo does nothing.
void FillSizeCombo(HWND aCombo, int aIndex);
// The same with the three slideshow sizes and the four effect names.
void FillSlideshowSizeCombo(HWND aCombo, int aIndex);
void FillEffectCombo(HWND aCombo, int aIndex);
// Gives a ComboBoxEx the swatches (CBEM_SETIMAGELIST; the control does not
// own them), inserts the fifteen colour names, item i with image i, indent
// 0 and data i, then selects aIndex when it is >= 0. A null control does
// nothing.
void FillBackgroundCombo(HWND aComboEx, int aIndex);

// index = CB_GETCURSEL (CB_ERR, -1, when nothing is selected); the text of
// that item becomes the size text, which stays as it was when nothing is
// selected or the text cannot be read. A null combo does nothing.
void ReadSizeChoice(HWND aCombo, CSizeChoice& aChoice);
// effectIndex = CB_GETCURSEL; effectText = that entry's code, or "trans0"
// when the index is not an effect's. A null combo does nothing.
void ReadEffect(HWND aCombo, CSlideshowOptions& aOptions);
// backgroundIndex = CB_GETCURSEL of the ComboBoxEx; backgroundText = that
// colour's code, or "#FFFFFF" when the index is not a colour's. A null
// control does nothing.
void ReadBackground(HWND aComboEx, CSlideshowOptions& aOptions);
