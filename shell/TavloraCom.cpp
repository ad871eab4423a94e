#include "shell/TavloraCom.h"

#include <cstring>

#include "ServiceConfig.h"
#include "base/ModuleResources.h"
#include "formats/AnsiText.h"
#include "platform/glue.h"
#include "platform/nsIURI.h"
#include "platform/nsIWeakReference.h"
#include "platform/nsIWebProgress.h"
#include "platform/nsStringAPI.h"
#include "resources/resource.h"

namespace {

const char kStartupTopic[] = "xpcom-startup";
const char kQuitRequestedTopic[] = "quit-application-requested";
const char kUserPrefsTopic[] = "prefservice:before-read-userprefs";
const char kQuitGrantedTopic[] = "quit-application-granted";

bool Contains(const char* aText, const char* aPart) { return std::strstr(aText, aPart) != nullptr; }


}  // namespace

TavloraCom::TavloraCom() {
  // 1. Registry keys and preference branch; 2. the cached settings keep
  // their initial values until the preferences are announced.
  mSettings.emplace();
  // 3. The host's managers.
  glue::GetComponentManager(mComponentManager.Receive());
  glue::GetServiceManager(mServiceManager.Receive());
  // 4. The image-list page: a signed-in user's page.
  try {
    mImagesPageUrl = LoadModuleStringA(IDS_IMAGES_PAGE_URL);
  } catch (...) {
    mImagesPageUrl.clear();
  }
  // 5. The history as the registry holds it.
  LoadHistory();
  // 6. The observer service, for the topics after start-up.
  if (mServiceManager)
    mServiceManager->GetServiceByContractID("@mozilla.org/observer-service;1",
                                            nsIObserverService::GetIID(),
                                            mObserverService.ReceiveVoid());
  // 7. The file the drop upload wait watches.
  if (mComponentManager)
    mComponentManager->CreateInstanceByContractID("@mozilla.org/file/local;1", nullptr,
                                                  nsILocalFile::GetIID(),
                                                  mDropWaitFile.ReceiveVoid());
  // 8. The lock, last.
  mHistoryLock.Initialize();
}

TavloraCom::~TavloraCom() {
  // The drop wait's timer calls back with this object as its closure: it
  // must not fire again once this object is gone.
  if (mDropWaitTimer) mDropWaitTimer->Cancel();
  mHistoryLock.Delete();
  mDropWaitFile.Reset();
  mDropWaitTimer.Reset();
  mImagesPageUrl.clear();
  mImagesPageUrl.shrink_to_fit();
  mHistory.clear();
  mHistory.shrink_to_fit();
  mSettings.reset();  // closes both keys, releases the preference objects
  mServiceManager.Reset();
  mComponentManager.Reset();
  mObserverService.Reset();
  // Weak references held elsewhere (the document loader's) resolve to nothing.
  ClearWeakReferences();
}

NS_IMETHODIMP TavloraCom::QueryInterface(const nsIID& aIID, void** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  nsISupports* face = nullptr;
  if (aIID.Equals(nsIObserver::GetIID()))
    face = static_cast<nsIObserver*>(this);
  else if (aIID.Equals(nsIToolbarService::GetIID()))
    face = static_cast<nsIToolbarService*>(this);
  else if (aIID.Equals(nsIUploadHistorySink::GetIID()))
    face = static_cast<nsIUploadHistorySink*>(this);
  else if (aIID.Equals(nsIWebProgressListener::GetIID()))
    face = static_cast<nsIWebProgressListener*>(this);
  else if (aIID.Equals(nsISupportsWeakReference::GetIID()))
    face = static_cast<nsISupportsWeakReference*>(this);
  else if (aIID.Equals(nsISupports::GetIID()))
    face = static_cast<nsIObserver*>(this);
  if (!face) return NS_NOINTERFACE;
  face->AddRef();
  *aResult = face;
  return NS_OK;
}

NS_IMETHODIMP_(PRUint32) TavloraCom::AddRef() { return ++mRefCount; }

NS_IMETHODIMP_(PRUint32) TavloraCom::Release() {
  if (--mRefCount) return mRefCount;
  mRefCount = 1;  // releases made while destroying must not destroy again
  delete this;
  return 0;
}

NS_IMETHODIMP TavloraCom::Observe(nsISupports*, const char* aTopic, const PRUnichar*) {
  if (!aTopic) return NS_OK;
  try {
    // The first name that occurs anywhere in the topic decides.
    if (Contains(aTopic, kStartupTopic)) {
      OnStartup();
    } else if (Contains(aTopic, kQuitRequestedTopic)) {
      // nothing to do before the user has agreed
    } else if (Contains(aTopic, kUserPrefsTopic)) {
      OnUserPrefs();
    } else if (Contains(aTopic, kQuitGrantedTopic)) {
      OnQuitGranted();
    }
  } catch (...) {
    // Notifications never report errors to the host.
  }
  return NS_OK;
}

void TavloraCom::OnStartup() {
  if (mServiceManager) {
    ComPtr<nsIWebProgress> loader;
    if (NS_SUCCEEDED(mServiceManager->GetServiceByContractID(
            "@mozilla.org/docloaderservice;1", nsIWebProgress::GetIID(),
            loader.ReceiveVoid())) &&
        loader)
      loader->AddProgressListener(static_cast<nsIWebProgressListener*>(this),
                                  nsIWebProgress::NOTIFY_LOCATION);
  }
  if (mObserverService) {
    nsIObserver* observer = static_cast<nsIObserver*>(this);
    mObserverService->AddObserver(observer, kQuitRequestedTopic, PR_FALSE);
    mObserverService->AddObserver(observer, kUserPrefsTopic, PR_FALSE);
    mObserverService->AddObserver(observer, kQuitGrantedTopic, PR_FALSE);
  }
}

void TavloraCom::OnUserPrefs() {
  const CToolbarSettings& settings = *mSettings;
  settings.writeIntPref(TAVLORA_PREF_PASTE_CUR_SIZE, static_cast<PRInt32>(mHistory.size()));
  mImageOptions = settings.readImageOptions();
  mLinkStyle = settings.readLinkStyle();
  mResize = settings.readResize();
  if (mResize != 0) mResizeEnabled = true;  // a 0 read here keeps the switch as it was
  mSizeOnThumb = settings.readSizeOnThumb();
  mPublicStatus = settings.readPublicStatus();
}

void TavloraCom::OnQuitGranted() {
  if (!mObserverService) return;
  nsIObserver* observer = static_cast<nsIObserver*>(this);
  // The observer service may hold the last reference but one: keep this alive.
  ComPtr<nsIObserver> self(observer);
  mObserverService->RemoveObserver(observer, kQuitGrantedTopic);
  mObserverService->RemoveObserver(observer, kUserPrefsTopic);
  mObserverService->RemoveObserver(observer, kQuitRequestedTopic);
}

NS_IMETHODIMP TavloraCom::OnLocationChange(nsIWebProgress*, nsIRequest*, nsIURI* aLocation) {
  if (!aLocation) return NS_OK;
  try {
    nsCStringContainer locationText;
    if (NS_FAILED(aLocation->GetSpec(locationText))) return NS_OK;
    std::string location = locationText.Str();
    if (location.empty()) return NS_OK;
    if (StartsWithNoCase(location, "resource://") || StartsWithNoCase(location, "chrome://"))
      return NS_OK;
    const CToolbarSettings settings = CToolbarSettings::PreferencesOnly();
    if (location.find(TAVLORA_REGISTER_PAGE_URL) != std::string::npos)
      settings.writeLogged(false);
    else if (!mImagesPageUrl.empty() && location.find(mImagesPageUrl) != std::string::npos)
      settings.writeLogged(true);
  } catch (...) {
    // Location changes never report errors to the host.
  }
  return NS_OK;
}

NS_IMETHODIMP TavloraCom::OnStateChange(nsIWebProgress*, nsIRequest*, PRUint32, nsresult) {
  return NS_ERROR_NOT_IMPLEMENTED;
}

NS_IMETHODIMP TavloraCom::OnProgressChange(nsIWebProgress*, nsIRequest*, PRInt32, PRInt32,
                                           PRInt32, PRInt32) {
  return NS_ERROR_NOT_IMPLEMENTED;
}

NS_IMETHODIMP TavloraCom::OnStatusChange(nsIWebProgress*, nsIRequest*, nsresult,
                                         const PRUnichar*) {
  return NS_ERROR_NOT_IMPLEMENTED;
}

NS_IMETHODIMP TavloraCom::OnSecurityChange(nsIWebProgress*, nsIRequest*, PRUint32) {
  return NS_ERROR_NOT_IMPLEMENTED;
}
