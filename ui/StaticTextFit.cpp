/*
 * Measures the wrapped text of static controls and, where it is taller than the control, enlarges
 * the control and its parent and shifts the siblings below. A whole dialog is handled from top to
 * bottom, since each fit changes the positions that the next one reads. Sizes are in pixels and
 * only ever grow.
 */
#include "ui/StaticTextFit.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "win/ScopedGdi.h"

namespace {

// aWindow's rectangle in its parent's client coordinates.
RECT RectInParent(HWND aWindow) {
  RECT rect = {};
  GetWindowRect(aWindow, &rect);
  // Maps the rectangle's two corners from screen to parent coordinates, the system that
  // SetWindowPos expects for a child.
  MapWindowPoints(nullptr, GetParent(aWindow), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

bool WrapsItsText(HWND aWindow) {
  char name[16] = {};
  GetClassNameA(aWindow, name, sizeof name);
  if (lstrcmpiA(name, "Static") != 0) return false;
  // The type is a number in the low style bits, not a set of flags, so it is masked out and
  // compared whole.
  const LONG type = GetWindowLongW(aWindow, GWL_STYLE) & SS_TYPEMASK;
  return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
}

// The height the text needs at aWidth, as the control draws it; -1 when it
// cannot be measured.
int TextHeight(HWND aStatic, int aWidth) {
  const int length = GetWindowTextLengthW(aStatic);
  if (length <= 0) return 0;
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  // The buffer has room for the terminator; resizing to the count actually copied drops it again,
  // so DrawTextW measures no trailing zero.
  text.resize(static_cast<size_t>(GetWindowTextW(aStatic, &text[0], length + 1)));
  win::ScopedGetDC dc(aStatic);
  if (!dc) return -1;
  // No font set: the control draws with the DC's own, the system font.
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(aStatic, WM_GETFONT, 0, 0));
  win::ScopedSelectObject selected(dc.Get(), font ? font : GetStockObject(SYSTEM_FONT));
  // DT_CALCRECT draws nothing: it extends the rectangle's bottom to the height needed at aWidth.
  UINT flags = DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS;
  if (GetWindowLongW(aStatic, GWL_STYLE) & SS_NOPREFIX) flags |= DT_NOPREFIX;
  RECT need = {0, 0, aWidth, 0};
  if (!DrawTextW(dc.Get(), text.c_str(), static_cast<int>(text.size()), &need, flags)) return -1;
  return need.bottom - need.top;
}

void MoveBy(HWND aWindow, int aDy) {
  const RECT rect = RectInParent(aWindow);
  SetWindowPos(aWindow, nullptr, rect.left, rect.top + aDy, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void GrowBy(HWND aWindow, int aDy) {
  RECT rect = {};
  GetWindowRect(aWindow, &rect);
  SetWindowPos(aWindow, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top + aDy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

int FitStaticText(HWND aStatic) {
  HWND parent = GetParent(aStatic);
  if (!parent || !WrapsItsText(aStatic)) return 0;
  RECT client = {};
  GetClientRect(aStatic, &client);
  // A client area starts at 0, so right and bottom are its width and height. Text needing 39
  // pixels in a height of 26 gives 13; an empty text (0) or a failed measurement (-1) gives no
  // growth.
  const int grow = TextHeight(aStatic, client.right) - client.bottom;
  if (grow <= 0) return 0;

  // Taken before anything moves, so that all siblings are compared with the same old edge.
  const LONG oldBottom = RectInParent(aStatic).bottom;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (child != aStatic && RectInParent(child).top >= oldBottom) MoveBy(child, grow);
  }
  GrowBy(aStatic, grow);
  GrowBy(parent, grow);
  return grow;
}

int FitStaticTexts(HWND aDialog) {
  // Top first: a text that grows moves the ones below it before they are
  // fitted themselves.
  std::vector<std::pair<LONG, HWND>> statics;
  for (HWND child = GetWindow(aDialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (WrapsItsText(child)) statics.emplace_back(RectInParent(child).top, child);
  }
  std::stable_sort(statics.begin(), statics.end(),
                   [](const auto& aLeft, const auto& aRight) { return aLeft.first < aRight.first; });
  int grown = 0;
  // The stored tops serve only for sorting; FitStaticText reads the current positions again,
  // including earlier shifts.
  for (const auto& entry : statics) grown += FitStaticText(entry.second);
  return grown;
}
