// The common base of the post-upload tasks that change pages or tell the
// toolbar's scripts: the link-format flags, read once, and the host services.
#pragma once

#include "formats/LinkFormat.h"
#include "platform/ComPtr.h"
#include "platform/nsIObserverService.h"
#include "platform/nsIServiceManager.h"
#include "uploader/PostUploadTask.h"

// The flags every page's links are formatted with, from the preferences now.
CLinkFlags ReadLinkFlags();

class CPageTaskBase : public CPostUploadTask {
 protected:
  CPageTaskBase();
  ~CPageTaskBase() override;

  // Sends aTopic to the toolbar's scripts, when there is an observer service.
  void Notify(nsISupports* aSubject, const char* aTopic);

  CLinkFlags mFlags;
  ComPtr<nsIServiceManager> mServiceManager;
  ComPtr<nsIObserverService> mObserverService;
};
