#include "uploader/UploadRun.h"

#include <string>

#include "commands/TextUtils.h"
#include "platform/glue.h"
#include "platform/nsStringAPI.h"
#include "uploader/AccountState.h"

CUploadRun::CUploadRun(nsIStreamListener* aListener, CUploadRunHolder* aHolder)
    : mListener(aListener), mHolder(aHolder), mPoster(aListener), mProgress(this) {
  glue::GetServiceManager(mServiceManager.Receive());
}

CUploadRun::~CUploadRun() {
  mStrategy.reset();
  mProgress.Destroy();
}

CUploadStrategy& CUploadRun::Adopt(std::unique_ptr<CUploadStrategy> aStrategy) {
  mStrategy = std::move(aStrategy);
  return *mStrategy;
}

nsresult CUploadRun::Start(std::unique_ptr<CPostUploadTask> aTask, const VARIANT& aItems,
                           const VARIANT& aResize, VARIANT_BOOL aIsPublic, const VARIANT& aTags) {
  if (!mStrategy) return NS_ERROR_FAILURE;
  // Installed before Init: a strategy may deliver results from within it.
  mStrategy->SetPostTask(std::move(aTask));
  const nsresult result = mStrategy->Init(aItems, aResize, aIsPublic, aTags);
  if (result != 0) return result;
  mProgress.Create();
  mStrategy->AdvanceToNextItem();  // a run that posts nothing has finished already
  return 0;
}

nsresult CUploadRun::OnStartRequest() {
  mProgress.SetPartProgress(10, 100);
  return NS_OK;
}

nsresult CUploadRun::OnDataAvailable(nsIRequest* aRequest, nsIInputStream* aStream,
                                     PRUint32 aCount) {
  mProgress.SetPartProgress(40, 100);
  if (mAborted && aRequest) {
    aRequest->Cancel(NS_BINDING_ABORTED);
    return NS_ERROR_ABORT;
  }
  if (aCount == 0 || !aRequest || !mStrategy) return NS_ERROR_FAILURE;
  mAnsweredRequest = ComPtr<nsIRequest>(aRequest);
  try {
    nsCStringContainer name;
    aRequest->GetName(name);
    std::string url = name.Str();
    if (!url.empty() && IsServiceUrl(url))
      mLoggedIn = CheckAccountState(mServiceManager.Get(), url);
  } catch (...) {
    // the account check is best effort; the answer still counts
  }
  return NS_SUCCEEDED(mStrategy->OnResponse(aStream)) ? NS_OK : NS_ERROR_FAILURE;
}

nsresult CUploadRun::OnStopRequest(nsIRequest* aRequest, nsresult aStatus) {
  // Only the request of the last post counts, and only when it was not
  // cancelled: a cancelled request, or one that a later post replaced (the
  // answer of a request may already have posted the next one), is over
  // for the run whatever its stop says.
  const bool current = mPoster.IsCurrentRequest(aRequest);
  mPoster.OnRequestStopped(aRequest);
  const bool answered = aRequest && aRequest == mAnsweredRequest.Get();
  if (answered) mAnsweredRequest.Reset();
  if (NS_SUCCEEDED(aStatus) && answered) return NS_OK;
  if (mAborted || !current) return NS_ERROR_ABORT;
  // A failure, or a request that ended well but brought no answer at all
  // (an empty body), which would otherwise never move the run on.
  // Keeps the holder alive while the strategy's retry box runs.
  ComPtr<nsIStreamListener> keepAlive(mListener);
  if (mStrategy) mStrategy->OnRequestFailed();
  return NS_OK;
}

void CUploadRun::CancelUpload() {
  if (mStrategy && mStrategy->QueryCancel() == 1) return;
  mPoster.Cancel();
  mAborted = true;
  if (HWND window = mProgress.GetHwnd()) ShowWindow(window, SW_HIDE);
  mHolder->OnRunCancelled();
}
