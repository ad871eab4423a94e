#include "uploader/nsFileUploader.h"

#include <cstring>
#include <new>
#include <string>

#include "platform/glue.h"
#include "platform/nsIDOMHTMLElement.h"
#include "platform/nsIServiceManager.h"
#include "shell/BrowserWindowTask.h"
#include "shell/HistoryTask.h"
#include "shell/TextAreaTask.h"
#include "uploader/UploadStrategyFactory.h"

namespace {

const char kQuitTopic[] = "quit-application-granted";

// Whether aObject answers aIID (QueryInterface gives a face).
bool HasInterface(nsISupports* aObject, const nsIID& aIID) {
  if (!aObject) return false;
  ComPtr<nsISupports> face;
  return NS_SUCCEEDED(aObject->QueryInterface(aIID, face.ReceiveVoid())) && face;
}

}  // namespace

// The quit registration made for one run method's call. It is removed again
// when the call ends without a run; a run that has started keeps it
// (Keep), and lets it go itself once it is over.
class nsFileUploader::QuitRegistrationHold {
 public:
  explicit QuitRegistrationHold(nsFileUploader& aUploader) : mUploader(aUploader) {
    mUploader.AddQuitRegistration();
  }
  QuitRegistrationHold(const QuitRegistrationHold&) = delete;
  QuitRegistrationHold& operator=(const QuitRegistrationHold&) = delete;
  ~QuitRegistrationHold() {
    if (!mKept) mUploader.RemoveQuitRegistration();
  }
  void Keep() { mKept = true; }

 private:
  nsFileUploader& mUploader;
  bool mKept = false;
};

nsFileUploader::nsFileUploader() : mRun(static_cast<nsIStreamListener*>(this), this) {
  glue::GetComponentManager(mComponentManager.Receive());
  ComPtr<nsIServiceManager> serviceManager;
  glue::GetServiceManager(serviceManager.Receive());
  if (serviceManager)
    serviceManager->GetServiceByContractID("@mozilla.org/observer-service;1",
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
  RemoveQuitRegistration();
  mObserverService.Reset();
  mComponentManager.Reset();
  mCallback.Reset();
  mTarget.Reset();
  // The run goes last: its strategy, its progress window, its poster.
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
  if (HasInterface(mTarget.Get(), nsIDOMHTMLElement::GetIID()))
    targetTask = std::make_unique<CTextAreaTask>(mTarget.Get());
  else
    targetTask = std::make_unique<CBrowserWindowTask>(&mRun.poster());
  std::unique_ptr<CPostUploadTask> historyTask;
  if (mCallback)
    historyTask = std::make_unique<CHistoryTask>(mCallback.Get());
  else if (HasInterface(mTarget.Get(), nsIUploadHistorySink::GetIID()))
    historyTask = std::make_unique<CHistoryTask>(mTarget.Get());
  if (!historyTask) return targetTask;
  // The history hears of each result before the page changes.
  return std::make_unique<CPostUploadTaskPair>(std::move(historyTask), std::move(targetTask));
}

nsresult nsFileUploader::StartRun(const RunMethod& aMethod,
                                  std::initializer_list<RunOption> aOptions, const VARIANT& aItems,
                                  const VARIANT& aResize, VARIANT_BOOL aIsPublic,
                                  const VARIANT& aTags) {
  if (mRun.strategy()) return NS_ERROR_FAILURE;  // one run per uploader
  QuitRegistrationHold registration(*this);
  try {
    std::unique_ptr<CUploadStrategy> made = aMethod.makeStrategy(&mRun);
    // This build has no strategy for the method: nothing starts.
    if (!made) return NS_ERROR_NOT_AVAILABLE;
    CUploadStrategy& strategy = mRun.Adopt(std::move(made));
    for (const RunOption& option : aOptions) {
      const nsresult rv = strategy.SetOption(option.name, *option.value);
      if (aMethod.optionsMustSucceed && NS_FAILED(rv)) return aMethod.notStarted;
    }
    if (aMethod.itemsMustBeText && !(V_VT(&aItems) & VT_BSTR)) return aMethod.notStarted;
    std::unique_ptr<CPostUploadTask> task = aMethod.deliversResults ? BuildPostTask() : nullptr;
    if (mRun.Start(std::move(task), aItems, aResize, aIsPublic, aTags) != 0)
      return aMethod.notStarted;
  } catch (const std::bad_alloc&) {
    return NS_ERROR_OUT_OF_MEMORY;
  } catch (...) {
    return NS_ERROR_FAILURE;
  }
  registration.Keep();
  return NS_OK;
}

// The run methods: which strategy, which options, and what tells them apart
// (RunMethod: options must succeed, items must be text, results delivered,
// the answer when no run starts).

NS_IMETHODIMP nsFileUploader::UploadFiles(VARIANT aItems, VARIANT aResize,
                                          VARIANT_BOOL aIsPublic, VARIANT aTags,
                                          VARIANT aRemoveSizeBar) {
  static const RunMethod kUploadFiles = {CreateFileUploadStrategy, true, true, true, NS_OK};
  return StartRun(kUploadFiles, {{L"remove_size_bar", &aRemoveSizeBar}}, aItems, aResize, aIsPublic,
                  aTags);
}

NS_IMETHODIMP nsFileUploader::TransloadUrls(VARIANT aItems, VARIANT aResize,
                                            VARIANT_BOOL aIsPublic, VARIANT aTags,
                                            VARIANT aRemoveSizeBar) {
  static const RunMethod kTransloadUrls = {CreateTransloadStrategy, true, true, true, NS_OK};
  return StartRun(kTransloadUrls, {{L"remove_size_bar", &aRemoveSizeBar}}, aItems, aResize,
                  aIsPublic, aTags);
}

NS_IMETHODIMP nsFileUploader::CreateSlideshow(VARIANT aItems, VARIANT aResize,
                                              VARIANT_BOOL aIsPublic, VARIANT aTags,
                                              VARIANT aEffect, VARIANT aBackground) {
  // The effect and background answers are not used.
  static const RunMethod kCreateSlideshow = {CreateSlideShowStrategy, false, true, true, NS_OK};
  return StartRun(kCreateSlideshow, {{L"effect", &aEffect}, {L"background", &aBackground}}, aItems,
                  aResize, aIsPublic, aTags);
}

NS_IMETHODIMP nsFileUploader::PostToBlog(VARIANT aItems, VARIANT aResize,
                                         VARIANT_BOOL aIsPublic, VARIANT aTags,
                                         VARIANT aRemoveSizeBar) {
  static const RunMethod kPostToBlog = {CreatePostToBlogStrategy, true, true, true, NS_OK};
  return StartRun(kPostToBlog, {{L"remove_size_bar", &aRemoveSizeBar}}, aItems, aResize, aIsPublic,
                  aTags);
}

NS_IMETHODIMP nsFileUploader::UploadTaggedFiles(VARIANT aItems, VARIANT aTags,
                                                VARIANT aIsPublic, VARIANT aResize,
                                                VARIANT aRemoveSizeBar) {
  // No items is a run of the files already queued; tagged uploads deliver
  // nothing; and every call that starts no run fails.
  static const RunMethod kUploadTaggedFiles = {CreateQueueStrategy, true, false, false,
                                               NS_ERROR_FAILURE};
  const VARIANT_BOOL isPublic = V_VT(&aIsPublic) == VT_BOOL ? V_BOOL(&aIsPublic) : VARIANT_TRUE;
  return StartRun(kUploadTaggedFiles, {{L"remove_size_bar", &aRemoveSizeBar}}, aItems, aResize,
                  isPublic, aTags);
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
  return mRun.OnStartRequest();
}

NS_IMETHODIMP nsFileUploader::OnDataAvailable(nsIRequest* aRequest, nsISupports*,
                                              nsIInputStream* aStream, PRUint32, PRUint32 aCount) {
  return mRun.OnDataAvailable(aRequest, aStream, aCount);
}

NS_IMETHODIMP nsFileUploader::OnStopRequest(nsIRequest* aRequest, nsISupports*,
                                            nsresult aStatus) {
  return mRun.OnStopRequest(aRequest, aStatus);
}

// ---- quitting, cancelling, finishing ----------------------------------------------

NS_IMETHODIMP nsFileUploader::Observe(nsISupports*, const char* aTopic, const PRUnichar*) {
  if (aTopic && std::strstr(aTopic, kQuitTopic)) mRun.Abort();
  return NS_OK;
}

void nsFileUploader::OnRunCancelled() {
  // A cancelled run is over. The registration may hold the last reference,
  // and the progress window's Cancel reaches this from inside the window's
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
