/*
 * Starts GDI+ and installs its notification hook as one step: the token is stored only when both
 * succeed, so after a failed start the destructor has nothing to undo.
 */
#include "ui/GdiplusSession.h"

CGdiplusSession::CGdiplusSession() {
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

CGdiplusSession::~CGdiplusSession() {
  if (!mToken) return;
  if (mUnhook) mUnhook(mHookToken);
  Gdiplus::GdiplusShutdown(mToken);
}
