// What the window tests share: the caption of the module's dialogs, an owner
// that counts what the progress window asks of it, and a recorder of the
// messages a window is sent.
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
