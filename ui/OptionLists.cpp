#include "ui/OptionLists.h"

#include <vector>

#include "shell/ResizeLabels.h"

void FillSizeCombo(HWND aCombo, int aIndex) {
  if (!aCombo) return;
  for (size_t i = 0; i < kResizeLabelCount; ++i) {
    const LRESULT item =
        SendMessageA(aCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ResizeLabelA(i)));
    if (item >= 0) SendMessageA(aCombo, CB_SETITEMDATA, item, static_cast<LPARAM>(i));
  }
  if (aIndex >= 0) SendMessageA(aCombo, CB_SETCURSEL, aIndex, 0);
}

void ReadSizeChoice(HWND aCombo, CSizeChoice& aChoice) {
  if (!aCombo) return;
  const LRESULT index = SendMessageA(aCombo, CB_GETCURSEL, 0, 0);
  aChoice.index = static_cast<int32_t>(index);
  if (index < 0) return;
  const LRESULT length = SendMessageA(aCombo, CB_GETLBTEXTLEN, index, 0);
  if (length < 0) return;
  std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
  if (SendMessageA(aCombo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data())) < 0) return;
  aChoice.text.assign(text.data());
  if (aChoice.text.size() > kOptionTextMax) aChoice.text.resize(kOptionTextMax);
}
