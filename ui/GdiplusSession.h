// A share of GDI+ for the owner's lifetime (GdiplusStartup /
// GdiplusShutdown). GDI+ starts no thread of its own for it: the session
// calls its notification hook on the calling (user-interface) thread.
#pragma once

#include <windows.h>

#include <gdiplus.h>

class CGdiplusSession {
 public:
  CGdiplusSession();
  ~CGdiplusSession();
  CGdiplusSession(const CGdiplusSession&) = delete;
  CGdiplusSession& operator=(const CGdiplusSession&) = delete;

  // False when GDI+ could not be started: nothing may be decoded then.
  bool IsStarted() const { return mToken != 0; }

 private:
  ULONG_PTR mToken = 0;
  ULONG_PTR mHookToken = 0;
  Gdiplus::NotificationUnhookProc mUnhook = nullptr;
};
