// What the window tests share: the caption of the module's dialogs, an owner
// that counts what the progress window asks of it, a recorder of the
// messages a window is sent, and the mouse of a person working a list view.
#pragma once

#include <windows.h>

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

// A person's mouse on a report-view list of another thread: each call sends
// the button and move messages the list would get, at points read from the
// list itself, and returns once the list has handled them.
namespace list_mouse {

// A point inside row aRow's label, aDx pixels right of its left edge, near
// its top (so that a row cut off by the list's bottom edge is reached).
POINT RowPoint(HWND aList, int aRow, int aDx = 8);
// A press and release on row aRow's label (aKeys: MK_CONTROL, MK_SHIFT).
void Click(HWND aList, int aRow, WPARAM aKeys = 0);
// Scrolls row aRow into view, then presses and releases on its check box;
// false when the row shows none.
bool ClickCheckBox(HWND aList, int aRow);
// Presses on row aGrab, moves a few pixels within it (the drag starts),
// then over each point of aPath in turn, then releases over the last one.
void Drag(HWND aList, int aGrab, const std::vector<POINT>& aPath, WPARAM aKeys = 0);
// Drag through the rows from aGrab to aOver, one row at a time.
void DragOverRows(HWND aList, int aGrab, int aOver, WPARAM aKeys = 0);

}  // namespace list_mouse
