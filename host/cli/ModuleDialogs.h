// The module's boxes and dialogs as the command-line host meets them on its
// user-interface thread: the retry boxes, the list of refused files and the
// progress window. Once a dialog's procedure has filled it (from the box's
// own message loop), the watcher is told, exactly once per dialog.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "host/cli/DialogWatch.h"

class ModuleDialogs final : private DialogWatch::Listener {
 public:
  class Watcher {
   public:
    // A box that asks whether to retry ("Upload error", "Create SlideShow
    // Error"); aText is its message, lines joined by "\n".
    virtual void OnRetryBox(HWND aBox, const std::string& aCaption, const std::string& aText) = 0;
    // The list of refused files: each row's file and reason.
    virtual void OnRefusedFiles(HWND aDialog,
                                const std::vector<std::pair<std::string, std::string>>& aRows) = 0;

   protected:
    ~Watcher() = default;
  };

  // Watches the calling thread's dialogs until destroyed; one at a time.
  explicit ModuleDialogs(Watcher& aWatcher);
  ~ModuleDialogs();
  ModuleDialogs(const ModuleDialogs&) = delete;
  ModuleDialogs& operator=(const ModuleDialogs&) = delete;

  // The run's progress window on this thread, shown or hidden; null when none.
  // Looked for among the dialogs the hook has seen being created, and kept
  // once found, so that asking after every batch of messages costs nothing.
  HWND ProgressWindow();
  // Its status text ("Uploading Image i of n", or the file name); empty
  // when there is no progress window.
  std::string ProgressText();
  // i and n of a status text "Uploading Image i of n"; false for a file name.
  static bool ItemOf(const std::string& aProgressText, int& aItem, int& aCount);
  // Presses Cancel in every dialog shown on this thread but the progress
  // window (such as the Open dialog of a run still to come).
  static void CancelOtherDialogs();
  // Presses a button of a dialog as a click would.
  static void Press(HWND aDialog, int aId);
  static bool HasButton(HWND aDialog, int aId);

 private:
  bool OnDialogFilled(HWND aDialog) override;
  void OnWindowDestroyed(HWND aWindow) override;

  Watcher& mWatcher;
  HWND mProgress = nullptr;
  HWND mProgressText = nullptr;
  DialogWatch mWatch;
};
