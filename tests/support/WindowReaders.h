// What a window shows, read back through the messages a user's screen
// reader would send: its text, its class, and the cells and columns of a
// report-view list.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The text of a window, as the user sees it.
std::wstring WindowTextW(HWND aWindow);
// Class name of a window.
std::wstring ClassNameW(HWND aWindow);

// The cells of a report-view list, row by row, read with LVM_GETITEMTEXTW.
std::vector<std::vector<std::wstring>> ReadListRows(HWND aList, int aColumns);
// The header texts of a list's first aColumns columns, and their widths.
std::vector<std::wstring> ReadListHeaders(HWND aList, int aColumns);
std::vector<int> ReadListWidths(HWND aList, int aColumns);
