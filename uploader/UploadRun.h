// One upload run: its strategy, its poster and its progress window, the
// routing of the poster's answers into the strategy, and the cancel and abort
// state. The uploader component holds one; so do the strategy tests, which
// drive the same run without the component around it.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <memory>

#include "platform/ComPtr.h"
#include "platform/nsIRequest.h"
#include "platform/nsIServiceManager.h"
#include "platform/nsIStreamListener.h"
#include "ui/ProgressDialog.h"
#include "uploader/HttpPoster.h"
#include "uploader/PostUploadTask.h"
#include "uploader/UploadOwner.h"
#include "uploader/UploadStrategy.h"

// What a run tells the object that holds it.
class CUploadRunHolder {
 public:
  // The strategy says the run is over (it may say so more than once).
  virtual void OnRunFinished() = 0;
  // The user's cancel was taken: the run is aborted and its window hidden.
  // The progress window's Cancel button calls it from inside the window's
  // own message handling.
  virtual void OnRunCancelled() = 0;

 protected:
  ~CUploadRunHolder() = default;
};

class CUploadRun final : public CUploadOwner {
 public:
  // aListener (not owned) is the face the host calls with the poster's
  // answers, and is held while a retry box runs; aHolder (not owned) hears
  // when the run is over or cancelled.
  CUploadRun(nsIStreamListener* aListener, CUploadRunHolder* aHolder);
  CUploadRun(const CUploadRun&) = delete;
  CUploadRun& operator=(const CUploadRun&) = delete;
  // Destroys the strategy, then the progress window, then the poster.
  ~CUploadRun() override;

  // Keeps aStrategy (not null, made with this run as its owner) for the run.
  CUploadStrategy& Adopt(std::unique_ptr<CUploadStrategy> aStrategy);
  // Null until a strategy is adopted.
  CUploadStrategy* strategy() const { return mStrategy.get(); }

  // Installs aTask (null: the null task) on the adopted strategy, then Init;
  // when Init accepts the items, shows the progress window and posts the
  // first item. Init's result: non-zero means that no run started.
  nsresult Start(std::unique_ptr<CPostUploadTask> aTask, const VARIANT& aItems,
                 const VARIANT& aResize, VARIANT_BOOL aIsPublic, const VARIANT& aTags);

  // The poster's answers, as the host delivers them to the listener.
  nsresult OnStartRequest();
  nsresult OnDataAvailable(nsIRequest* aRequest, nsIInputStream* aStream, PRUint32 aCount);
  nsresult OnStopRequest(nsIRequest* aRequest, nsresult aStatus);
  // The host is quitting: the run stops at its next step. Requests in
  // flight are not cancelled here; the next answer sees the mark.
  void Abort() { mAborted = true; }

  // CUploadOwner
  CHttpPoster* GetPoster() override { return &mPoster; }
  void CancelUpload() override;
  void OnRunFinished() override { mHolder->OnRunFinished(); }
  bool IsAborted() override { return mAborted; }
  bool IsLoggedIn() override { return mLoggedIn; }
  CProgressDialog* GetProgressWindow() override { return &mProgress; }

  CHttpPoster& poster() { return mPoster; }
  CProgressDialog& progress() { return mProgress; }
  const CProgressDialog& progress() const { return mProgress; }

 private:
  nsIStreamListener* mListener;
  CUploadRunHolder* mHolder;
  ComPtr<nsIServiceManager> mServiceManager;  // for the account check
  CHttpPoster mPoster;
  std::unique_ptr<CUploadStrategy> mStrategy;
  CProgressDialog mProgress;
  bool mLoggedIn = false;
  bool mAborted = false;
  ComPtr<nsIRequest> mAnsweredRequest;  // the last request that delivered an answer
};
