// What the host's runtime tells its XPCOM library: the component manager
// (also its service manager and registrar) that the library's getters hand
// to modules. Not a frozen function: modules never call it.
#pragma once

#include "platform/nscore.h"

class nsIComponentManager;

extern "C" {
// The library keeps a reference to aManager until it is given another one;
// null (at shutdown) leaves the getters answering NS_ERROR_NOT_INITIALIZED.
void __cdecl XPCOMHost_SetComponentManager(nsIComponentManager* aManager);
}
