/*
 * Copies window and list-view contents into strings and numbers with synchronous Win32 calls. The
 * list messages carry pointers to local buffers, so the list must belong to the test's own
 * process.
 */
#include "tests/support/WindowReaders.h"

#include <commctrl.h>

std::wstring WindowTextW(HWND aWindow) {
  const int length = GetWindowTextLengthW(aWindow);
  // Room for the terminating null: a title of four characters asks for five, and the resize below
  // cuts the string to the four copied.
  std::wstring text(length + 1, L'\0');
  const int copied = GetWindowTextW(aWindow, &text[0], length + 1);
  text.resize(copied > 0 ? copied : 0);
  return text;
}

std::wstring ClassNameW(HWND aWindow) {
  wchar_t name[64] = {};
  GetClassNameW(aWindow, name, 64);
  return name;
}

std::vector<std::vector<std::wstring>> ReadListRows(HWND aList, int aColumns) {
  std::vector<std::vector<std::wstring>> rows;
  const int count = static_cast<int>(SendMessageW(aList, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) {
    std::vector<std::wstring> cells;
    for (int column = 0; column < aColumns; ++column) {
      wchar_t text[1024] = {};
      LVITEMW item = {};
      item.iSubItem = column;
      item.pszText = text;
      // The limit includes the null, so a longer cell is cut to 1023 characters.
      item.cchTextMax = 1024;
      SendMessageW(aList, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
      cells.push_back(text);
    }
    rows.push_back(cells);
  }
  return rows;
}

std::vector<std::wstring> ReadListHeaders(HWND aList, int aColumns) {
  std::vector<std::wstring> headers;
  for (int column = 0; column < aColumns; ++column) {
    wchar_t text[256] = {};
    LVCOLUMNW info = {};
    info.mask = LVCF_TEXT;
    info.pszText = text;
    info.cchTextMax = 256;
    // The message fails past the last column, so the result may be shorter than aColumns.
    if (!SendMessageW(aList, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&info))) break;
    headers.push_back(text);
  }
  return headers;
}

// Unlike the headers, this gives one entry for each column asked for.
std::vector<int> ReadListWidths(HWND aList, int aColumns) {
  std::vector<int> widths;
  for (int column = 0; column < aColumns; ++column)
    widths.push_back(static_cast<int>(SendMessageW(aList, LVM_GETCOLUMNWIDTH, column, 0)));
  return widths;
}
