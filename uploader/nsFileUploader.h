// The uploader component: one upload run. The toolbar service (or a script)
// points it at a target, calls one run method, and lets it go; the uploader
// then keeps itself alive through its quit registration while its run
// (CUploadRun) shows the progress window and takes the poster's answers,
// which the host delivers to this component as their stream listener.
#pragma once

#include <initializer_list>
#include <memory>

#include "base/LiveComponents.h"
#include "idl/nsIFileUploader.h"
#include "idl/nsIUploadHistorySink.h"
#include "platform/ComPtr.h"
#include "platform/nsIComponentManager.h"
#include "platform/nsIObserver.h"
#include "platform/nsIObserverService.h"
#include "platform/nsIRequest.h"
#include "platform/nsIStreamListener.h"
#include "platform/nsITimer.h"
#include "uploader/UploadRun.h"
#include "uploader/UploadStrategy.h"

class nsFileUploader final : public nsIFileUploader,
                             public nsIStreamListener,
                             public nsIObserver,
                             private CUploadRunHolder {
 public:
  nsFileUploader();
  nsFileUploader(const nsFileUploader&) = delete;
  nsFileUploader& operator=(const nsFileUploader&) = delete;

  // nsISupports
  NS_IMETHOD QueryInterface(const nsIID& aIID, void** aResult) override;
  NS_IMETHOD_(PRUint32) AddRef() override;
  NS_IMETHOD_(PRUint32) Release() override;

  // nsIFileUploader
  NS_IMETHOD UploadFiles(VARIANT aItems, VARIANT aResize, VARIANT_BOOL aIsPublic,
                         VARIANT aTags, VARIANT aRemoveSizeBar) override;
  NS_IMETHOD TransloadUrls(VARIANT aItems, VARIANT aResize, VARIANT_BOOL aIsPublic,
                           VARIANT aTags, VARIANT aRemoveSizeBar) override;
  NS_IMETHOD CreateSlideshow(VARIANT aItems, VARIANT aResize, VARIANT_BOOL aIsPublic,
                             VARIANT aTags, VARIANT aEffect, VARIANT aBackground) override;
  NS_IMETHOD PostToBlog(VARIANT aItems, VARIANT aResize, VARIANT_BOOL aIsPublic,
                        VARIANT aTags, VARIANT aRemoveSizeBar) override;
  NS_IMETHOD UploadTaggedFiles(VARIANT aItems, VARIANT aTags, VARIANT aIsPublic,
                               VARIANT aResize, VARIANT aRemoveSizeBar) override;
  NS_IMETHOD GetTarget(nsISupports** aTarget) override;
  NS_IMETHOD SetTarget(nsISupports* aTarget) override;
  NS_IMETHOD GetCallback(nsIUploadHistorySink** aCallback) override;
  NS_IMETHOD SetCallback(nsISupports* aCallback) override;

  // nsIStreamListener: handed to the run.
  NS_IMETHOD OnStartRequest(nsIRequest* aRequest, nsISupports* aContext) override;
  NS_IMETHOD OnStopRequest(nsIRequest* aRequest, nsISupports* aContext,
                           nsresult aStatus) override;
  NS_IMETHOD OnDataAvailable(nsIRequest* aRequest, nsISupports* aContext,
                             nsIInputStream* aStream, PRUint32 aOffset,
                             PRUint32 aCount) override;

  // nsIObserver
  NS_IMETHOD Observe(nsISupports* aSubject, const char* aTopic,
                     const PRUnichar* aData) override;

 private:
  typedef std::unique_ptr<CUploadStrategy> (*StrategyMaker)(CUploadOwner*);
  // How a run method starts its run: what tells the five apart.
  struct RunMethod {
    StrategyMaker makeStrategy;
    bool optionsMustSucceed;  // a refused option ends the call
    bool itemsMustBeText;     // items without the VT_BSTR bit end the call
    bool deliversResults;     // false: the null task, whatever the target
    nsresult notStarted;      // the answer when no run starts
  };
  // An option set on the strategy before the items are read.
  struct RunOption {
    const wchar_t* name;
    const VARIANT* value;
  };
  class QuitRegistrationHold;

  ~nsFileUploader();

  // The start shared by the run methods.
  nsresult StartRun(const RunMethod& aMethod, std::initializer_list<RunOption> aOptions,
                    const VARIANT& aItems, const VARIANT& aResize, VARIANT_BOOL aIsPublic,
                    const VARIANT& aTags);
  std::unique_ptr<CPostUploadTask> BuildPostTask();

  // CUploadRunHolder
  void OnRunFinished() override;
  void OnRunCancelled() override;

  // The observer service's strong hold on this uploader during a run.
  void AddQuitRegistration();
  void RemoveQuitRegistration();
  // RemoveQuitRegistration from the host's message loop, on a one-shot timer.
  void RemoveQuitRegistrationLater();
  static void OnReleaseTimer(nsITimer* aTimer, void* aClosure);

  CLiveComponent mLive;
  CUploadRun mRun;
  ComPtr<nsISupports> mTarget;             // where the results go
  ComPtr<nsIUploadHistorySink> mCallback;  // receiver of history entries
  ComPtr<nsIComponentManager> mComponentManager;
  ComPtr<nsIObserverService> mObserverService;
  bool mQuitRegistered = false;
  ComPtr<nsITimer> mReleaseTimer;  // armed while a cancel waits to let go
  PRUint32 mRefCount = 0;  // plain: main thread only
};
