// A loaded component module, as returned by the module's entry point.
#pragma once

#include "platform/nsISupports.h"

class nsIComponentManager;
class nsIFile;

class nsIModule : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x41aa7b3b, 0x462c, 0x4953, {0x98, 0xd9, 0xd6, 0xe5, 0x84, 0xc5, 0xb1, 0xa3}})

  NS_IMETHOD GetClassObject(nsIComponentManager* aCompMgr, const nsCID& aClass,
                            const nsIID& aIID, void** aResult) = 0;
  NS_IMETHOD RegisterSelf(nsIComponentManager* aCompMgr, nsIFile* aLocation,
                          const char* aLoaderStr, const char* aType) = 0;
  NS_IMETHOD UnregisterSelf(nsIComponentManager* aCompMgr, nsIFile* aLocation,
                            const char* aLoaderStr) = 0;
  NS_IMETHOD CanUnload(nsIComponentManager* aCompMgr, PRBool* aResult) = 0;
};

// The entry point every component module exports under this name.
typedef nsresult (*nsGetModuleProc)(nsIComponentManager* aCompMgr,
                                    nsIFile* aLocation, nsIModule** aResult);
