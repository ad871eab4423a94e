// The face of the uploader that its strategy and its progress window see.
// Neither owns the uploader: it owns them.
#pragma once

#include "ui/ProgressOwner.h"

class CHttpPoster;
class CProgressDialog;

class CUploadOwner : public CProgressOwner {
 public:
  // The uploader's poster; it stays the uploader's.
  virtual CHttpPoster* GetPoster() = 0;
  // The user's cancel: unless the strategy refuses it (QueryCancel), cancels
  // the poster, marks the run aborted and hides the progress window.
  void CancelUpload() override = 0;
  // The run is over: the uploader releases its hold on itself.
  virtual void OnRunFinished() = 0;
  // True after a cancel or after the host's quit notification.
  virtual bool IsAborted() = 0;
  // The account state seen during this run.
  virtual bool IsLoggedIn() = 0;
  // The run's progress window; its window owns the strategies' message boxes.
  virtual CProgressDialog* GetProgressWindow() = 0;
  virtual ~CUploadOwner() = default;
};
