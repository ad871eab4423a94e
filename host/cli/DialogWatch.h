// Follows the dialogs of the calling thread from their creation to their
// end, for the command-line host's parts that answer the module's dialogs.
// A hook sees each dialog being created; once its dialog procedure has
// filled it (from the dialog's own message loop), the listener is offered
// it, until it takes it once.
#pragma once

#include <windows.h>

#include <set>

class DialogWatch {
 public:
  class Listener {
   public:
    // aDialog, created on this thread, has been filled by its dialog
    // procedure. True when the listener took it: it is not offered again.
    virtual bool OnDialogFilled(HWND aDialog) = 0;
    // Any window of this thread is being destroyed.
    virtual void OnWindowDestroyed(HWND) {}

   protected:
    ~Listener() = default;
  };

  // Watches the calling thread's dialogs until destroyed. Several watches
  // may run at once; the newest hears of a dialog first.
  explicit DialogWatch(Listener& aListener);
  ~DialogWatch();
  DialogWatch(const DialogWatch&) = delete;
  DialogWatch& operator=(const DialogWatch&) = delete;

  // The top-level dialogs of this thread, from their creation to their end.
  const std::set<HWND>& dialogs() const { return mDialogs; }

  static bool IsDialog(HWND aWindow);
  // The watches running now, and whether the hook that serves them is set.
  static size_t Running();

 private:
  static LRESULT CALLBACK OnCbt(int aCode, WPARAM aWParam, LPARAM aLParam);
  void Created(HWND aWindow, const CBT_CREATEWNDW& aCreate);
  void Filled(HWND aDialog);
  void Destroyed(HWND aWindow);

  Listener& mListener;
  // Tells this watch apart from a later one at the same address, for the
  // tasks posted while it ran.
  unsigned mSerial;
  std::set<HWND> mTaken;
  std::set<HWND> mDialogs;
};
