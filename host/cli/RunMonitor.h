// Follows one upload run of the module for the command-line host, from the
// module's own signals: the run holds a "quit-application-granted"
// registration from its start to its end (and a drop-wait timer before a
// dropped file has content); its progress window names the item in flight;
// its boxes name their file. The monitor answers the boxes as --on-error and
// --retries say, prints the progress window's state as it changes, cancels
// the run as its Cancel button does after --timeout seconds without
// progress or at an interrupt, and records what became of each file. On a
// terminal it also shows what a person waits for: the bytes of an upload
// that lasts over a second, and the wait before each retry.
#pragma once

#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/cli/ModuleDialogs.h"
#include "host/cli/RunOutcome.h"
#include "host/runtime/net/ExchangeLog.h"

class HtmlTextAreaElement;

// Whether a run's cancel reason says that --timeout ended it (no progress
// for that long).
bool EndedByTimeout(const std::string& aCancelReason);

class RunMonitor final : private ModuleDialogs::Watcher {
 public:
  // Made before the command starts the run.
  explicit RunMonitor(RunOutcome& aOutcome);
  ~RunMonitor();
  RunMonitor(const RunMonitor&) = delete;
  RunMonitor& operator=(const RunMonitor&) = delete;

  // Every link that the module pastes into aTextArea is the result of the
  // item in flight (until the monitor goes).
  void WatchPastes(HtmlTextAreaElement* aTextArea);
  // After the command's call: dispatches until the run is over (at once
  // when none started).
  void Wait();
  // Why the run was cancelled; empty when it was not.
  const std::string& cancelReason() const { return mCancelReason; }
  // The item in flight when it was cancelled; -1 when none was.
  int cancelledAt() const { return mCancelledAt; }

 private:
  struct WaitingBox {
    HWND box = nullptr;
    UINT_PTR timer = 0;
  };

  bool IsRunning() const;
  void OnRetryBox(HWND aBox, const std::string& aCaption, const std::string& aText) override;
  void OnRefusedFiles(HWND aDialog,
                      const std::vector<std::pair<std::string, std::string>>& aRows) override;
  void OnTick();
  void SampleProgress();
  // The bytes sent of the body in flight, once it has taken over a second.
  void ShowBytes();
  void Cancel(const std::string& aReason);
  // The button that gives up on a box: Cancel, or No when it has none.
  static int GiveUpButton(HWND aBox);
  // What the latest exchange tells of a failure, once: " (connection refused)".
  std::string FailureDetail();
  // Records a box given up on: aItem skipped, or the run failed when the
  // box is about no item.
  void GiveUp(RunOutcome::Item* aItem, const std::string& aReason);

  RunOutcome& mOutcome;
  HtmlTextAreaElement* mPastesInto = nullptr;  // the page's, which outlives the monitor
  size_t mBase;
  ModuleDialogs mDialogs;
  UINT_PTR mTicker = 0;
  DWORD mLastProgress;
  std::string mLastText;
  unsigned mBodiesBefore;  // the bodies sent before the run began
  std::map<std::string, unsigned> mRetries;  // Yes answers so far, per file
  std::optional<WaitingBox> mWaiting;
  std::optional<ExchangeRecord> mLastExchange;
  std::string mCancelReason;
  int mCancelledAt = -1;
  HWND mCancelPressedOn = nullptr;
};
