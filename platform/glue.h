// Reaching the host: its frozen entry points, found in the host executable.
#pragma once

#include "platform/nscore.h"

class nsIComponentManager;
class nsIComponentRegistrar;
class nsIServiceManager;

namespace glue {

// Each returns an AddRef'ed pointer; NS_ERROR_NOT_INITIALIZED without a host.
nsresult GetServiceManager(nsIServiceManager** aResult);
nsresult GetComponentManager(nsIComponentManager** aResult);
nsresult GetComponentRegistrar(nsIComponentRegistrar** aResult);

// The address of the host export aName, or null.
void* FindHostEntry(const char* aName);

}  // namespace glue

// Names of the host's exports.
#define NS_HOST_GET_SERVICE_MANAGER "NS_GetServiceManager"
#define NS_HOST_GET_COMPONENT_MANAGER "NS_GetComponentManager"
#define NS_HOST_GET_COMPONENT_REGISTRAR "NS_GetComponentRegistrar"
#define NS_HOST_ALLOC "NS_Alloc"
#define NS_HOST_REALLOC "NS_Realloc"
#define NS_HOST_FREE "NS_Free"
