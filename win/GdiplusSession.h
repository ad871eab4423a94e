// A share of GDI+ for the owner's lifetime (GdiplusStartup /
// GdiplusShutdown). GDI+ starts no thread of its own for it: the session
// calls its notification hook on the calling (user-interface) thread.
#pragma once

#include <windows.h>

#include <gdiplus.h>

namespace win {

class GdiplusSession {
 public:
  GdiplusSession() {
    Gdiplus::GdiplusStartupInput input(nullptr, TRUE /* no background thread */, FALSE);
    Gdiplus::GdiplusStartupOutput output;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, &output) != Gdiplus::Ok) return;
    if (output.NotificationHook && output.NotificationHook(&mHookToken) != Gdiplus::Ok) {
      Gdiplus::GdiplusShutdown(token);
      return;
    }
    mToken = token;
    mUnhook = output.NotificationUnhook;
  }
  ~GdiplusSession() {
    if (!mToken) return;
    if (mUnhook) mUnhook(mHookToken);
    Gdiplus::GdiplusShutdown(mToken);
  }
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;

  // False when GDI+ could not be started: nothing may be decoded then.
  bool IsStarted() const { return mToken != 0; }

 private:
  ULONG_PTR mToken = 0;
  ULONG_PTR mHookToken = 0;
  Gdiplus::NotificationUnhookProc mUnhook = nullptr;
};

}  // namespace win
