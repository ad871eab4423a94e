// The toolbar service: one instance per browser process, created by the host
// from the start-up category. It observes the host's start-up, preference and
// quit topics, follows location changes to keep the "logged" preference, holds
// the cached upload settings and the upload history, and takes new history
// entries from uploaders.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/LiveComponents.h"
#include "formats/ImageInfo.h"
#include "idl/nsIToolbarService.h"
#include "idl/nsIUploadHistorySink.h"
#include "platform/ComPtr.h"
#include "platform/SupportsWeakReference.h"
#include "platform/nsIComponentManager.h"
#include "platform/nsIDOMHTMLCollection.h"
#include "platform/nsIFile.h"
#include "platform/nsIObserver.h"
#include "platform/nsIObserverService.h"
#include "platform/nsIServiceManager.h"
#include "platform/nsITimer.h"
#include "platform/nsIWebProgressListener.h"
#include "shell/RecursiveLock.h"
#include "shell/ToolbarSettings.h"
#include "win/ScopedImageList.h"

class TavloraCom final : public nsIObserver,
                         public nsIToolbarService,
                         public nsIUploadHistorySink,
                         public nsIWebProgressListener,
                         public nsSupportsWeakReference {
 public:
  TavloraCom();
  TavloraCom(const TavloraCom&) = delete;
  TavloraCom& operator=(const TavloraCom&) = delete;

  // nsISupports
  NS_IMETHOD QueryInterface(const nsIID& aIID, void** aResult) override;
  NS_IMETHOD_(PRUint32) AddRef() override;
  NS_IMETHOD_(PRUint32) Release() override;

  // nsIObserver
  NS_IMETHOD Observe(nsISupports* aSubject, const char* aTopic,
                     const PRUnichar* aData) override;

  // nsIToolbarService: the commands, one file per family: Upload in
  // commands/LocalFileUploadCommand.cpp, the slideshow ones in
  // commands/SlideshowFileCommands.cpp, those on page images in
  // commands/PageImageCommands.cpp, the paste and the drops here
  // (TavloraComPageCommands.cpp).
  NS_IMETHOD ChooseAndUploadFiles() override;
  NS_IMETHOD ChooseFilesForSlideshow() override;
  NS_IMETHOD PasteHistoryItem(nsISupports* aDocument, PRUint32 aIndex) override;
  NS_IMETHOD TagImage(const char* aUrl, PRInt32 aScreenX, PRInt32 aScreenY,
                      nsISupports* aContentViewer, nsISupports* aXulDocument,
                      nsISupports* aImageNode) override;
  NS_IMETHOD TransloadImage(const char* aUrl, nsISupports* aContentViewer,
                            nsISupports* aXulDocument, nsISupports* aImageNode) override;
  NS_IMETHOD PostImageToBlog(const char* aUrl, nsISupports* aContentViewer,
                             nsISupports* aXulDocument, nsISupports* aImageNode) override;
  NS_IMETHOD UploadPageImages(nsISupports* aDocument, nsISupports* aContentViewer,
                              nsISupports* aXulDocument) override;
  NS_IMETHOD UploadDroppedFiles(const PRUnichar** aFiles, PRUint32 aCount) override;
  NS_IMETHOD UploadDroppedFilesToTextArea(const PRUnichar** aFiles, PRUint32 aCount,
                                          nsISupports* aTextArea) override;
  NS_IMETHOD CreateSlideshowFromFiles(const PRUnichar** aFiles, PRUint32 aCount) override;

  // nsIToolbarService: the settings attributes (TavloraComSettings.cpp)
  NS_IMETHOD TraceMessage(const PRUnichar* aMessage) override;
  NS_IMETHOD GetImageOptions(PRInt32* aValue) override;
  NS_IMETHOD SetImageOptions(PRInt32 aValue) override;
  NS_IMETHOD GetLinkStyle(PRInt32* aValue) override;
  NS_IMETHOD SetLinkStyle(PRInt32 aValue) override;
  NS_IMETHOD GetPublicStatus(PRBool* aValue) override;
  NS_IMETHOD SetPublicStatus(PRBool aValue) override;
  NS_IMETHOD GetResize(PRInt32* aValue) override;
  NS_IMETHOD SetResize(PRInt32 aValue) override;
  NS_IMETHOD GetSizeOnThumb(PRBool* aValue) override;
  NS_IMETHOD SetSizeOnThumb(PRBool aValue) override;
  NS_IMETHOD GetSessionFlag(PRBool* aValue) override;
  NS_IMETHOD SetSessionFlag(PRBool aValue) override;
  NS_IMETHOD GetHasHistory(PRBool* aValue) override;

  // nsIUploadHistorySink (TavloraComHistory.cpp)
  NS_IMETHOD AddHistoryEntry(CImageInfo* aRecord) override;

  // nsIWebProgressListener: only location changes matter.
  NS_IMETHOD OnStateChange(nsIWebProgress* aWebProgress, nsIRequest* aRequest,
                           PRUint32 aStateFlags, nsresult aStatus) override;
  NS_IMETHOD OnProgressChange(nsIWebProgress* aWebProgress, nsIRequest* aRequest,
                              PRInt32 aCurSelfProgress, PRInt32 aMaxSelfProgress,
                              PRInt32 aCurTotalProgress, PRInt32 aMaxTotalProgress) override;
  NS_IMETHOD OnLocationChange(nsIWebProgress* aWebProgress, nsIRequest* aRequest,
                              nsIURI* aLocation) override;
  NS_IMETHOD OnStatusChange(nsIWebProgress* aWebProgress, nsIRequest* aRequest,
                            nsresult aStatus, const PRUnichar* aMessage) override;
  NS_IMETHOD OnSecurityChange(nsIWebProgress* aWebProgress, nsIRequest* aRequest,
                              PRUint32 aState) override;

  // What the commands read (each may be null or empty when the host lacks it).
  nsIComponentManager* componentManager() const { return mComponentManager.Get(); }
  nsIServiceManager* serviceManager() const { return mServiceManager.Get(); }
  nsIObserverService* observerService() const { return mObserverService.Get(); }
  const CToolbarSettings& settings() const { return *mSettings; }
  bool publicStatus() const { return mPublicStatus; }
  bool isResizeEnabled() const { return mResizeEnabled; }
  PRInt32 resize() const { return mResize; }
  bool sizeOnThumb() const { return mSizeOnThumb; }
  PRInt32 imageOptions() const { return mImageOptions; }
  PRInt32 linkStyle() const { return mLinkStyle; }
  // The history, oldest first; readers need not take the lock (one thread).
  const std::vector<CImageInfo>& history() const { return mHistory; }
  const std::string& imagesPageUrl() const { return mImagesPageUrl; }
  nsILocalFile* dropWaitFile() const { return mDropWaitFile.Get(); }
  ComPtr<nsITimer>& dropWaitTimer() { return mDropWaitTimer; }
  // Every path the running wait holds, in drop order (the watched file first
  // of its own drop); uploaded together when the watched file fills.
  std::vector<std::wstring>& dropWaitPaths() { return mDropWaitPaths; }
  // One thumbnail per item of aImages, taken through the clipboard: the
  // chrome document's popup node is set to each image in turn and the page's
  // content viewer copies its picture. Items that are missing or images
  // without a source get none; a failed copy gets the placeholder. The list
  // is the caller's; null when it cannot be created.
  win::ScopedImageList BuildPageThumbnails(nsISupports* aChromeDocument,
                                           nsISupports* aContentViewer,
                                           nsIDOMHTMLCollection* aImages);
  // Uploads aFiles with the toolbar service as target, without any wait.
  nsresult UploadFilesNow(const PRUnichar** aFiles, PRUint32 aCount);

 private:
  ~TavloraCom();

  void OnStartup();
  void OnUserPrefs();
  void OnQuitGranted();
  void LoadHistory();  // TavloraComHistory.cpp

  CLiveComponent mLive;
  ComPtr<nsIObserverService> mObserverService;
  ComPtr<nsIComponentManager> mComponentManager;
  ComPtr<nsIServiceManager> mServiceManager;
  std::optional<CToolbarSettings> mSettings;  // engaged from construction to destruction
  PRInt32 mImageOptions = 0;
  PRInt32 mLinkStyle = 0;
  bool mPublicStatus = true;
  bool mResizeEnabled = false;
  PRInt32 mResize = 0;
  bool mSizeOnThumb = false;
  std::vector<CImageInfo> mHistory;
  std::string mImagesPageUrl;  // ANSI text of string table entry 103
  CRecursiveLock mHistoryLock;  // held while an entry is appended
  bool mSessionFlag = false;
  ComPtr<nsITimer> mDropWaitTimer;
  ComPtr<nsILocalFile> mDropWaitFile;
  std::vector<std::wstring> mDropWaitPaths;
  PRUint32 mRefCount = 0;  // plain: main thread only
};
