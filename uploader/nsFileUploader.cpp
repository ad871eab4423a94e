#include "uploader/nsFileUploader.h"

#include <cstring>
#include <new>
#include <string>

#include "commands/TextUtils.h"
#include "platform/glue.h"
#include "platform/nsIDOMHTMLElement.h"
#include "platform/nsIRequest.h"
#include "platform/nsStringAPI.h"
#include "shell/BrowserWindowTask.h"
#include "shell/HistoryTask.h"
#include "shell/TextAreaTask.h"
#include "uploader/AccountState.h"
#include "uploader/UploadStrategyFactory.h"

namespace {

const char kQuitTopic[] = "quit-application-granted";

bool Answers(nsISupports* aObject, const nsIID& aIID) {
  if (!aObject) return false;
  ComPtr<nsISupports> face;
  return NS_SUCCEEDED(aObject->QueryInterface(aIID, face.ReceiveVoid())) && face;
}

}  // namespace

nsFileUploader::nsFileUploader()
    : mPoster(static_cast<nsIStreamListener*>(this)), mProgress(this) {
  glue::GetComponentManager(mComponentManager.Receive());
  glue::GetServiceManager(mServiceManager.Receive());
  if (mServiceManager)
    mServiceManager->GetServiceByContractID("@mozilla.org/observer-service;1",
                                            nsIObserverService::GetIID(),
                                            mObserverService.ReceiveVoid());
}

void nsFileUploader::AddQuitRegistration() {
  // The registration holds this uploader until the run is over. It is made
  // when a run method is called rather than at construction, so that an
  // uploader that is never run (or whose factory call fails) is not kept.
  if (mQuitRegistered || !mObserverService) return;
  if (NS_SUCCEEDED(mObserverService->AddObserver(this, kQuitTopic, PR_FALSE)))
    mQuitRegistered = true;
}

nsFileUploader::~nsFileUploader() {
  if (mReleaseTimer) mReleaseTimer->Cancel();  // its closure is this object
  mReleaseTimer.Reset();
  mStrategy.reset();
  RemoveQuitRegistration();
  mObserverService.Reset();
  mServiceManager.Reset();
  mComponentManager.Reset();
  mProgress.Destroy();
  mCallback.Reset();
  mTarget.Reset();
}

// ---- nsISupports ---------------------------------------------------------------

NS_IMETHODIMP nsFileUploader::QueryInterface(const nsIID& aIID, void** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  if (aIID.Equals(nsIFileUploader::GetIID()) || aIID.Equals(nsISupports::GetIID()))
    *aResult = static_cast<nsIFileUploader*>(this);
  else if (aIID.Equals(nsIStreamListener::GetIID()) ||
           aIID.Equals(nsIRequestObserver::GetIID()))
    *aResult = static_cast<nsIStreamListener*>(this);
  else if (aIID.Equals(nsIObserver::GetIID()))
    *aResult = static_cast<nsIObserver*>(this);
  if (!*aResult) return NS_NOINTERFACE;
  AddRef();
  return NS_OK;
}

NS_IMETHODIMP_(PRUint32) nsFileUploader::AddRef() { return ++mRefCount; }

NS_IMETHODIMP_(PRUint32) nsFileUploader::Release() {
  if (--mRefCount) return mRefCount;
  mRefCount = 1;  // releases made while destroying must not destroy again
  delete this;
  return 0;
}

// ---- starting a run ------------------------------------------------------------

std::unique_ptr<CPostUploadTask> nsFileUploader::BuildPostTask() {
  if (!mTarget) return nullptr;  // the null task
  std::unique_ptr<CPostUploadTask> targetTask;
  if (Answers(mTarget.Get(), nsIDOMHTMLElement::GetIID()))
    targetTask = std::make_unique<CTextAreaTask>(mTarget.Get());
  else
    targetTask = std::make_unique<CBrowserWindowTask>(&mPoster);
  std::unique_ptr<CPostUploadTask> historyTask;
  if (mCallback)
    historyTask = std::make_unique<CHistoryTask>(mCallback.Get());
  else if (Answers(mTarget.Get(), nsIUploadHistorySink::GetIID()))
    historyTask = std::make_unique<CHistoryTask>(mTarget.Get());
  if (!historyTask) return targetTask;
  // The history hears of each result before the page changes.
  return std::make_unique<CPostUploadTaskPair>(std::move(historyTask), std::move(targetTask));
}

void nsFileUploader::ShowProgressAndStart() {
  mProgress.Create();
  mStrategy->AdvanceToNextItem();
}

nsresult nsFileUploader::StartRun(StrategyMaker aMaker, const VARIANT& aItems,
                                  const VARIANT& aResize, VARIANT_BOOL aIsPublic,
                                  const VARIANT& aTags, const wchar_t* const* aOptionNames,
                                  const VARIANT* const* aOptionValues, int aOptionCount,
                                  bool aOptionsMustSucceed) {
  if (mStrategy) return NS_ERROR_FAILURE;  // one run per uploader
  AddQuitRegistration();
  try {
    mStrategy = aMaker(this);
    if (!mStrategy) {
      // This build has no strategy for the method: nothing starts.
      RemoveQuitRegistration();
      return NS_ERROR_NOT_AVAILABLE;
    }
    for (int i = 0; i < aOptionCount; ++i) {
      nsresult rv = mStrategy->SetOption(aOptionNames[i], *aOptionValues[i]);
      if (aOptionsMustSucceed && NS_FAILED(rv)) {
        RemoveQuitRegistration();
        return NS_OK;
      }
    }
    if (!(V_VT(&aItems) & VT_BSTR)) {
      RemoveQuitRegistration();
      return NS_OK;
    }
    // Installed before Init: a strategy may deliver results from within it.
    mStrategy->SetPostTask(BuildPostTask());
    if (mStrategy->Init(aItems, aResize, aIsPublic, aTags) != 0) {
      RemoveQuitRegistration();
      return NS_OK;
    }
    ShowProgressAndStart();
  } catch (const std::bad_alloc&) {
    RemoveQuitRegistration();
    return NS_ERROR_OUT_OF_MEMORY;
  } catch (...) {
    RemoveQuitRegistration();
    return NS_ERROR_FAILURE;
  }
  return NS_OK;
}

NS_IMETHODIMP nsFileUploader::UploadFiles(VARIANT aItems, VARIANT aResize,
                                          VARIANT_BOOL aIsPublic, VARIANT aTags,
                                          VARIANT aRemoveSizeBar) {
  const wchar_t* names[] = {L"remove_size_bar"};
  const VARIANT* values[] = {&aRemoveSizeBar};
  return StartRun(CreateFileUploadStrategy, aItems, aResize, aIsPublic, aTags, names, values,
                  1, true);
}

NS_IMETHODIMP nsFileUploader::TransloadUrls(VARIANT aItems, VARIANT aResize,
                                            VARIANT_BOOL aIsPublic, VARIANT aTags,
                                            VARIANT aRemoveSizeBar) {
  const wchar_t* names[] = {L"remove_size_bar"};
  const VARIANT* values[] = {&aRemoveSizeBar};
  return StartRun(CreateTransloadStrategy, aItems, aResize, aIsPublic, aTags, names, values,
                  1, true);
}

NS_IMETHODIMP nsFileUploader::CreateSlideshow(VARIANT aItems, VARIANT aResize,
                                              VARIANT_BOOL aIsPublic, VARIANT aTags,
                                              VARIANT aEffect, VARIANT aBackground) {
  const wchar_t* names[] = {L"effect", L"background"};
  const VARIANT* values[] = {&aEffect, &aBackground};
  return StartRun(CreateSlideShowStrategy, aItems, aResize, aIsPublic, aTags, names, values, 2,
                  false);
}

NS_IMETHODIMP nsFileUploader::PostToBlog(VARIANT aItems, VARIANT aResize,
                                         VARIANT_BOOL aIsPublic, VARIANT aTags,
                                         VARIANT aRemoveSizeBar) {
  const wchar_t* names[] = {L"remove_size_bar"};
  const VARIANT* values[] = {&aRemoveSizeBar};
  return StartRun(CreatePostToBlogStrategy, aItems, aResize, aIsPublic, aTags, names, values,
                  1, true);
}

NS_IMETHODIMP nsFileUploader::UploadTaggedFiles(VARIANT aItems, VARIANT aTags,
                                                VARIANT aIsPublic, VARIANT aResize,
                                                VARIANT aRemoveSizeBar) {
  if (mStrategy) return NS_ERROR_FAILURE;
  AddQuitRegistration();
  try {
    mStrategy = CreateQueueStrategy(this);
    if (!mStrategy) {
      RemoveQuitRegistration();
      return NS_ERROR_NOT_AVAILABLE;
    }
    if (NS_FAILED(mStrategy->SetOption(L"remove_size_bar", aRemoveSizeBar))) {
      RemoveQuitRegistration();
      return NS_ERROR_FAILURE;
    }
    VARIANT_BOOL isPublic = V_VT(&aIsPublic) == VT_BOOL ? V_BOOL(&aIsPublic) : VARIANT_TRUE;
    if (mStrategy->Init(aItems, aResize, isPublic, aTags) != 0) {
      RemoveQuitRegistration();
      return NS_ERROR_FAILURE;
    }
    // Tagged uploads deliver nothing.
    mStrategy->SetPostTask(nullptr);
    ShowProgressAndStart();
  } catch (const std::bad_alloc&) {
    RemoveQuitRegistration();
    return NS_ERROR_OUT_OF_MEMORY;
  } catch (...) {
    RemoveQuitRegistration();
    return NS_ERROR_FAILURE;
  }
  return NS_OK;
}

// ---- attributes ------------------------------------------------------------------

NS_IMETHODIMP nsFileUploader::GetTarget(nsISupports** aTarget) {
  if (!aTarget) return NS_ERROR_NULL_POINTER;
  *aTarget = nullptr;
  return NS_ERROR_NOT_IMPLEMENTED;  // the target is write-only
}

NS_IMETHODIMP nsFileUploader::SetTarget(nsISupports* aTarget) {
  mTarget = ComPtr<nsISupports>(aTarget);
  return NS_OK;
}

NS_IMETHODIMP nsFileUploader::GetCallback(nsIUploadHistorySink** aCallback) {
  if (!aCallback) return NS_ERROR_NULL_POINTER;
  return mCallback.CopyTo(aCallback);
}

NS_IMETHODIMP nsFileUploader::SetCallback(nsISupports* aCallback) {
  // Stored as its history sink face; an object without one stores none.
  ComPtr<nsIUploadHistorySink> sink;
  if (aCallback) sink.QueryFrom(aCallback);
  mCallback = std::move(sink);
  return NS_OK;
}

// ---- the poster's answers --------------------------------------------------------

NS_IMETHODIMP nsFileUploader::OnStartRequest(nsIRequest*, nsISupports*) {
  mProgress.SetPartProgress(10, 100);
  return NS_OK;
}

NS_IMETHODIMP nsFileUploader::OnDataAvailable(nsIRequest* aRequest, nsISupports*,
                                              nsIInputStream* aStream, PRUint32, PRUint32 aCount) {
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

NS_IMETHODIMP nsFileUploader::OnStopRequest(nsIRequest* aRequest, nsISupports*,
                                            nsresult aStatus) {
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
  // Keeps this uploader alive while the strategy's retry box runs.
  ComPtr<nsIFileUploader> self(this);
  if (mStrategy) mStrategy->OnRequestFailed();
  return NS_OK;
}

// ---- quitting, cancelling, finishing ----------------------------------------------

NS_IMETHODIMP nsFileUploader::Observe(nsISupports*, const char* aTopic, const PRUnichar*) {
  if (aTopic && std::strstr(aTopic, kQuitTopic)) mAborted = true;
  return NS_OK;
}

void nsFileUploader::CancelUpload() {
  if (mStrategy && mStrategy->QueryCancel() == 1) return;
  mPoster.Cancel();
  mAborted = true;
  if (HWND window = mProgress.GetHwnd()) ShowWindow(window, SW_HIDE);
  // A cancelled run is over. The registration may hold the last reference,
  // and the progress window's Cancel calls this from inside the window's
  // own message handler: let go from the message loop instead, once that
  // handler has returned, so that the window does not die inside it.
  RemoveQuitRegistrationLater();
}

void nsFileUploader::RemoveQuitRegistrationLater() {
  if (!mQuitRegistered || mReleaseTimer || !mComponentManager) return;
  // Without a timer the registration stays until the host lets its
  // observers go.
  ComPtr<nsITimer> timer;
  if (NS_FAILED(mComponentManager->CreateInstanceByContractID(
          "@mozilla.org/timer;1", nullptr, nsITimer::GetIID(), timer.ReceiveVoid())) ||
      !timer)
    return;
  if (NS_FAILED(timer->InitWithFuncCallback(OnReleaseTimer, this, 0, nsITimer::TYPE_ONE_SHOT)))
    return;
  mReleaseTimer = std::move(timer);
}

void nsFileUploader::OnReleaseTimer(nsITimer*, void* aClosure) {
  // The timer is cancelled before the uploader goes, so the closure is alive.
  auto* uploader = static_cast<nsFileUploader*>(aClosure);
  uploader->mReleaseTimer.Reset();
  uploader->RemoveQuitRegistration();
}

void nsFileUploader::OnRunFinished() { RemoveQuitRegistration(); }

void nsFileUploader::RemoveQuitRegistration() {
  if (!mQuitRegistered || !mObserverService) return;
  mQuitRegistered = false;
  // The observer service's reference may be the last one: keep this object
  // alive until the call returns.
  ComPtr<nsIFileUploader> self(this);
  mObserverService->RemoveObserver(this, kQuitTopic);
}
