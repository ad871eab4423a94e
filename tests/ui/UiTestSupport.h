// What the window tests share: the caption of the module's dialogs, an owner
// that counts what the progress window asks of it, and readers of controls.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "uploader/UploadOwner.h"

inline const std::wstring kDialogCaption = L"Tavlora\u00AE - Image Hosting";

// An uploader face that only counts the cancels it is asked for.
class CountingOwner final : public CUploadOwner {
 public:
  CHttpPoster* GetPoster() override { return nullptr; }
  void CancelUpload() override { ++cancels; }
  void OnRunFinished() override { ++finished; }
  bool IsAborted() override { return cancels > 0; }
  bool IsLoggedIn() override { return false; }
  CProgressDialog* GetProgressWindow() override { return nullptr; }

  int cancels = 0;
  int finished = 0;
};

// The text of a window, as the user sees it.
std::wstring WindowTextW(HWND aWindow);
// Class name of a window.
std::wstring ClassNameW(HWND aWindow);

// The cells of a report-view list, row by row, read with LVM_GETITEMTEXTW.
std::vector<std::vector<std::wstring>> ReadListRows(HWND aList, int aColumns);
// The header texts of a list's first aColumns columns, and their widths.
std::vector<std::wstring> ReadListHeaders(HWND aList, int aColumns);
std::vector<int> ReadListWidths(HWND aList, int aColumns);

// Where a control sits in its dialog, in dialog units as the template says.
struct DialogUnitsRect {
  int x, y, cx, cy;
};
// The control's rectangle in its dialog's client area, and the one that
// aUnits gives through the dialog's own base units.
RECT ControlRect(HWND aControl);
RECT DialogUnitsToPixels(HWND aDialog, const DialogUnitsRect& aUnits);

// Records the messages that the windows of this thread are sent (a
// WH_CALLWNDPROC hook), as long as it lives.
class SentMessageRecorder {
 public:
  explicit SentMessageRecorder(HWND aWindow);
  ~SentMessageRecorder();
  SentMessageRecorder(const SentMessageRecorder&) = delete;
  SentMessageRecorder& operator=(const SentMessageRecorder&) = delete;

  // How many aMessage the window was sent since the last Clear.
  int Count(UINT aMessage) const;
  void Clear();

 private:
  static LRESULT CALLBACK Hook(int aCode, WPARAM aWParam, LPARAM aLParam);
  HWND mWindow;
  HHOOK mHook;
  std::vector<UINT> mMessages;
};
