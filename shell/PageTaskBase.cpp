/*
 * Gives its derived tasks link flags read from the preferences and a way to notify observers. The
 * constructor does both lookups, and Notify later relies on the observer service found there.
 */
#include "shell/PageTaskBase.h"

#include "platform/glue.h"
#include "shell/ToolbarSettings.h"

CLinkFlags ReadLinkFlags() {
  const CToolbarSettings settings = CToolbarSettings::PreferencesOnly();
  // The readers give 1 and 0 when a preference cannot be read, which are the
  // values that choose thumbnails and HTML.
  PRInt32 linkStyle = settings.readLinkStyle();
  // Style 0 gives HTML and style 1 upper case; any other value, such as 2, leaves both flags
  // false.
  CLinkFlags flags;
  flags.thumbnails = settings.readImageOptions() == 1;
  flags.html = linkStyle == 0;
  flags.upperCase = linkStyle == 1;
  return flags;
}

// The flags are fixed here, so a preference changed later does not reach a task that already
// exists.
CPageTaskBase::CPageTaskBase() : mFlags(ReadLinkFlags()) {
  glue::GetServiceManager(mServiceManager.Receive());
  // Without a service manager the observer service stays null, and Notify then does nothing.
  if (mServiceManager)
    mServiceManager->GetServiceByContractID("@mozilla.org/observer-service;1",
                                            nsIObserverService::GetIID(),
                                            mObserverService.ReceiveVoid());
}

CPageTaskBase::~CPageTaskBase() {
  mObserverService.Reset();
  mServiceManager.Reset();
}

void CPageTaskBase::Notify(nsISupports* aSubject, const char* aTopic) {
  if (mObserverService) mObserverService->NotifyObservers(aSubject, aTopic, nullptr);
}
