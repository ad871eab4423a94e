// The module description: the three components and their registration.
#pragma once

#include "platform/GenericModule.h"

// Handed to NS_NewGenericModule2, which keeps the pointer rather than a copy, so it must stay a
// static object.
extern const nsModuleInfo kTavloraModuleInfo;

// Callers look components up by these strings, so changing one breaks them. The toolbar's is also
// the value of the start-up entry.
#define TAVLORA_TOOLBAR_CONTRACTID "@TavloraCorp/TavloraCom;1"
#define TAVLORA_UPLOADER_CONTRACTID "@TavloraCorp/nsFileUploader;1"
#define TAVLORA_REQUESTOR_CONTRACTID "@TavloraCorp/nsWebNavRequestor;1"

// {9d1f6f27-a78b-492f-8f75-b37f00880152}
#define TAVLORA_TOOLBAR_CID \
  {0x9d1f6f27, 0xa78b, 0x492f, {0x8f, 0x75, 0xb3, 0x7f, 0x00, 0x88, 0x01, 0x52}}
// {b545fb1a-2ebc-4872-984a-80181e93068d}
#define TAVLORA_UPLOADER_CID \
  {0xb545fb1a, 0x2ebc, 0x4872, {0x98, 0x4a, 0x80, 0x18, 0x1e, 0x93, 0x06, 0x8d}}
// {85dc53e2-bc40-4683-8b02-f4692e71f1aa}
#define TAVLORA_REQUESTOR_CID \
  {0x85dc53e2, 0xbc40, 0x4683, {0x8b, 0x02, 0xf4, 0x69, 0x2e, 0x71, 0xf1, 0xaa}}

// The start-up category entry that makes the host create the toolbar service.
#define TAVLORA_STARTUP_CATEGORY "xpcom-startup"
// Registration and removal both use this name; a changed one would leave the old persisted entry
// behind.
#define TAVLORA_STARTUP_ENTRY "TavloraCom"

// These signatures have to fit the constructor field of the component table.
nsresult TavloraComConstructor(nsISupports* aOuter, const nsIID& aIID, void** aResult);
nsresult nsFileUploaderConstructor(nsISupports* aOuter, const nsIID& aIID, void** aResult);
nsresult nsWebNavRequestorConstructor(nsISupports* aOuter, const nsIID& aIID, void** aResult);

// Called by the module's RegisterSelf after the toolbar's own row is registered; a failure code
// ends the registration.
nsresult registerStartupEntry(nsIComponentManager* aCompMgr, nsIFile* aPath,
                              const char* aRegistryLocation,
                              const char* aComponentType,
                              const nsModuleComponentInfo* aInfo);
// Takes no component type, unlike its counterpart, and its result is ignored by UnregisterSelf.
nsresult unregisterStartupEntry(nsIComponentManager* aCompMgr, nsIFile* aPath,
                                const char* aRegistryLocation,
                                const nsModuleComponentInfo* aInfo);
