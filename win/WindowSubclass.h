// Subclasses a window for the helper's lifetime (SetWindowSubclass /
// RemoveWindowSubclass). The handler gets every message first and passes
// on what it does not take with DefSubclassProc.
#pragma once

#include <windows.h>
#include <commctrl.h>

namespace win {

class WindowSubclass {
 public:
  // Return the message's result; call DefSubclassProc for the default.
  using Handler = LRESULT (*)(HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam,
                              void* aContext);

  WindowSubclass() = default;
  WindowSubclass(const WindowSubclass&) = delete;
  WindowSubclass& operator=(const WindowSubclass&) = delete;
  ~WindowSubclass() { Remove(); }

  // False when the window could not be subclassed; an earlier subclass of
  // this helper is removed first.
  bool Install(HWND aWindow, Handler aHandler, void* aContext) {
    Remove();
    mHandler = aHandler;
    mContext = aContext;
    if (!::SetWindowSubclass(aWindow, &WindowSubclass::Procedure, kId,
                             reinterpret_cast<DWORD_PTR>(this)))
      return false;
    mWindow = aWindow;
    return true;
  }

  void Remove() {
    if (mWindow) ::RemoveWindowSubclass(mWindow, &WindowSubclass::Procedure, kId);
    mWindow = nullptr;
  }

  HWND Window() const { return mWindow; }

 private:
  static constexpr UINT_PTR kId = 1;

  static LRESULT CALLBACK Procedure(HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam,
                                    UINT_PTR, DWORD_PTR aSelf) {
    auto* self = reinterpret_cast<WindowSubclass*>(aSelf);
    if (aMessage == WM_NCDESTROY) {
      // The window goes first: nothing is left to remove later.
      ::RemoveWindowSubclass(aWindow, &WindowSubclass::Procedure, kId);
      self->mWindow = nullptr;
      return ::DefSubclassProc(aWindow, aMessage, aWParam, aLParam);
    }
    return self->mHandler(aWindow, aMessage, aWParam, aLParam, self->mContext);
  }

  HWND mWindow = nullptr;
  Handler mHandler = nullptr;
  void* mContext = nullptr;
};

}  // namespace win
