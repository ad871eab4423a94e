// The uploader component: one upload run. The toolbar service (or a script)
// points it at a target, calls one run method, and lets it go; the uploader
// then keeps itself alive through its quit registration, shows the progress
// window, and hears the answers of its poster as their stream listener.
#pragma once

#include <memory>

#include "idl/nsIFileUploader.h"
#include "idl/nsIUploadHistorySink.h"
#include "module/LiveComponents.h"
#include "platform/ComPtr.h"
#include "platform/nsIComponentManager.h"
#include "platform/nsIObserver.h"
#include "platform/nsIObserverService.h"
#include "platform/nsIRequest.h"
#include "platform/nsIServiceManager.h"
#include "platform/nsIStreamListener.h"
#include "platform/nsITimer.h"
#include "ui/ProgressDialog.h"
#include "uploader/HttpPoster.h"
#include "uploader/UploadOwner.h"
#include "uploader/UploadStrategy.h"

class nsFileUploader final : public CUploadOwner,
                             public nsIFileUploader,
                             public nsIStreamListener,
                             public nsIObserver {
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

  // nsIStreamListener
  NS_IMETHOD OnStartRequest(nsIRequest* aRequest, nsISupports* aContext) override;
  NS_IMETHOD OnStopRequest(nsIRequest* aRequest, nsISupports* aContext,
                           nsresult aStatus) override;
  NS_IMETHOD OnDataAvailable(nsIRequest* aRequest, nsISupports* aContext,
                             nsIInputStream* aStream, PRUint32 aOffset,
                             PRUint32 aCount) override;

  // nsIObserver
  NS_IMETHOD Observe(nsISupports* aSubject, const char* aTopic,
                     const PRUnichar* aData) override;

  // CUploadOwner
  CHttpPoster* GetPoster() override { return &mPoster; }
  void CancelUpload() override;
  void OnRunFinished() override;
  bool IsAborted() override { return mAborted; }
  bool IsLoggedIn() override { return mLoggedIn; }
  CProgressDialog* GetProgressWindow() override { return &mProgress; }

 private:
  typedef std::unique_ptr<CUploadStrategy> (*StrategyMaker)(CUploadOwner*);

  ~nsFileUploader() override;

  // The steps shared by the run methods; option names and values are given
  // for the options set before the items are checked.
  nsresult StartRun(StrategyMaker aMaker, const VARIANT& aItems, const VARIANT& aResize,
                    VARIANT_BOOL aIsPublic, const VARIANT& aTags,
                    const wchar_t* const* aOptionNames, const VARIANT* const* aOptionValues,
                    int aOptionCount, bool aOptionsMustSucceed);
  std::unique_ptr<CPostUploadTask> BuildPostTask();
  void ShowProgressAndStart();
  // The observer service's strong hold on this uploader during a run.
  void AddQuitRegistration();
  void RemoveQuitRegistration();
  // RemoveQuitRegistration from the host's message loop, on a one-shot timer.
  void RemoveQuitRegistrationLater();
  static void OnReleaseTimer(nsITimer* aTimer, void* aClosure);

  CLiveComponent mLive;
  std::unique_ptr<CUploadStrategy> mStrategy;
  bool mLoggedIn = false;
  CHttpPoster mPoster;
  ComPtr<nsISupports> mTarget;             // where the results go
  ComPtr<nsIUploadHistorySink> mCallback;  // receiver of history entries
  bool mAborted = false;
  CProgressDialog mProgress;
  ComPtr<nsIComponentManager> mComponentManager;
  ComPtr<nsIServiceManager> mServiceManager;
  ComPtr<nsIObserverService> mObserverService;
  bool mQuitRegistered = false;
  ComPtr<nsIRequest> mAnsweredRequest;  // the last request that delivered an answer
  ComPtr<nsITimer> mReleaseTimer;       // armed while a cancel waits to let go
  PRUint32 mRefCount = 0;  // plain: main thread only
};
