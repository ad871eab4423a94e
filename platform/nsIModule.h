// A loaded component module, as returned by the module's entry point.
#pragma once

#include "platform/nsISupports.h"

class nsIComponentManager;
class nsIFile;

class nsIModule : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x7392d032, 0x5371, 0x11d3, {0x99, 0x4e, 0x00, 0x80, 0x5f, 0xd2, 0x6f, 0xee}})

  NS_IMETHOD GetClassObject(nsIComponentManager* aCompMgr, const nsCID& aClass,
                            const nsIID& aIID, void** aResult) = 0;
  NS_IMETHOD RegisterSelf(nsIComponentManager* aCompMgr, nsIFile* aLocation,
                          const char* aLoaderStr, const char* aType) = 0;
  NS_IMETHOD UnregisterSelf(nsIComponentManager* aCompMgr, nsIFile* aLocation,
                            const char* aLoaderStr) = 0;
  NS_IMETHOD CanUnload(nsIComponentManager* aCompMgr, PRBool* aResult) = 0;
};

// The entry point every component module exports under this name (cdecl).
typedef nsresult(__cdecl* nsGetModuleProc)(nsIComponentManager* aCompMgr, nsIFile* aLocation,
                                           nsIModule** aResult);
