// The choices an upload starts with (resize, size bar, size label) and the
// operations that fill the size list's combo box and read it back. The size
// list is the resize label table: an entry's index is its value everywhere.
#pragma once

#include <windows.h>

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

// Adds the nine size labels in order with CB_ADDSTRING, each item's data its
// index, then selects aIndex when it is >= 0 (an index past the list
// leaves nothing selected). A null combo does nothing.
void FillSizeCombo(HWND aCombo, int aIndex);

// index = CB_GETCURSEL (CB_ERR, -1, when nothing is selected); the text of
// that item becomes the size text, which stays as it was when nothing is
// selected or the text cannot be read. A null combo does nothing.
void ReadSizeChoice(HWND aCombo, CSizeChoice& aChoice);
