// A thin wrapper of a list view control (SysListView32) in report view; it
// does not own the window. Each call says what the control answers.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

class CListViewControl {
 public:
  explicit CListViewControl(HWND aHwnd = nullptr) : mHwnd(aHwnd) {}
  HWND GetHwnd() const { return mHwnd; }
  explicit operator bool() const { return mHwnd != nullptr; }

  // The new column's index, or -1 on failure. Left-aligned, aWidth pixels.
  int InsertColumn(int aIndex, const char* aHeader, int aWidth) const;
  // The new row's index, or -1 on failure; aText is column 0.
  int InsertItem(int aIndex, const char* aText) const;
  // TRUE on success.
  BOOL SetItemText(int aItem, int aSubItem, const char* aText) const;
  // Number of rows.
  int GetItemCount() const { return static_cast<int>(SendMessageA(mHwnd, LVM_GETITEMCOUNT, 0, 0)); }
  // The text of a cell ("" for a missing one).
  std::string GetItemText(int aItem, int aSubItem) const;

 private:
  HWND mHwnd;
};
