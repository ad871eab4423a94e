// Reaching the host: the frozen functions of its XPCOM library, found at run
// time in the "xpcom.dll" the host has loaded before any module.
#pragma once

#include "platform/nscore.h"

class nsIComponentManager;
class nsIComponentRegistrar;
class nsILocalFile;
class nsIMemory;
class nsIServiceManager;
class nsAString;
class nsACString;

// The host library's file name and the names and types of its functions
// (cdecl; each getter hands out an AddRef'ed pointer).
#define NS_HOST_LIBRARY "xpcom.dll"

extern "C" {
typedef nsresult(__cdecl* NS_GetServiceManagerFunc)(nsIServiceManager** aResult);
typedef nsresult(__cdecl* NS_GetComponentManagerFunc)(nsIComponentManager** aResult);
typedef nsresult(__cdecl* NS_GetComponentRegistrarFunc)(nsIComponentRegistrar** aResult);
typedef nsresult(__cdecl* NS_GetMemoryManagerFunc)(nsIMemory** aResult);
typedef void*(__cdecl* NS_AllocFunc)(PRSize aSize);
typedef void*(__cdecl* NS_ReallocFunc)(void* aPtr, PRSize aSize);
typedef void(__cdecl* NS_FreeFunc)(void* aPtr);
typedef nsresult(__cdecl* NS_NewLocalFileFunc)(const nsAString& aPath, PRBool aFollowLinks,
                                               nsILocalFile** aResult);
typedef nsresult(__cdecl* NS_NewNativeLocalFileFunc)(const nsACString& aPath,
                                                     PRBool aFollowLinks,
                                                     nsILocalFile** aResult);
}

namespace glue {

// Each returns an AddRef'ed pointer; NS_ERROR_NOT_INITIALIZED without a host.
nsresult GetServiceManager(nsIServiceManager** aResult);
nsresult GetComponentManager(nsIComponentManager** aResult);
nsresult GetComponentRegistrar(nsIComponentRegistrar** aResult);

// The address of the host library's function aName, or null when the
// library is not loaded or lacks it.
void* FindHostEntry(const char* aName);

}  // namespace glue
