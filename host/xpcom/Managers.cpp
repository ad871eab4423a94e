// The host library's manager getters, handing out the component manager the
// runtime gave it, and the local files made through that manager.
#include <mutex>
#include <type_traits>
#include <utility>

#include "host/xpcom/XpcomHost.h"
#include "platform/ComPtr.h"
#include "platform/glue.h"
#include "platform/nsIComponentManager.h"
#include "platform/nsIComponentRegistrar.h"
#include "platform/nsIFile.h"
#include "platform/nsIServiceManager.h"

namespace {

std::mutex gLock;
// Holds one reference while set. A process that ends without clearing it
// keeps it: the runtime's objects may be gone by then.
nsIComponentManager* gManager = nullptr;

// The runtime's manager as T, AddRef'ed.
template <class T>
nsresult GetManager(T** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  std::lock_guard<std::mutex> lock(gLock);
  if (!gManager) return NS_ERROR_NOT_INITIALIZED;
  return gManager->QueryInterface(T::GetIID(), reinterpret_cast<void**>(aResult));
}

// A local file of the runtime, named by aPath as its Init method takes it.
// Its files do not resolve shortcuts, so there are no links to follow.
template <class Path, class Init>
nsresult NewLocalFile(const Path& aPath, Init aInit, nsILocalFile** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  ComPtr<nsIComponentManager> manager;
  nsresult rv = GetManager(manager.Receive());
  if (NS_FAILED(rv)) return rv;
  ComPtr<nsILocalFile> file;
  rv = manager->CreateInstanceByContractID("@mozilla.org/file/local;1", nullptr,
                                           nsILocalFile::GetIID(), file.ReceiveVoid());
  if (NS_FAILED(rv)) return rv;
  rv = (file.Get()->*aInit)(aPath);
  if (NS_FAILED(rv)) return rv;
  *aResult = file.Take();
  return NS_OK;
}

}  // namespace

extern "C" {

void __cdecl XPCOMHost_SetComponentManager(nsIComponentManager* aManager) {
  if (aManager) aManager->AddRef();
  nsIComponentManager* previous;
  {
    std::lock_guard<std::mutex> lock(gLock);
    previous = std::exchange(gManager, aManager);
  }
  if (previous) previous->Release();
}

nsresult __cdecl NS_GetServiceManager(nsIServiceManager** aResult) {
  return GetManager(aResult);
}

nsresult __cdecl NS_GetComponentManager(nsIComponentManager** aResult) {
  return GetManager(aResult);
}

nsresult __cdecl NS_GetComponentRegistrar(nsIComponentRegistrar** aResult) {
  return GetManager(aResult);
}

nsresult __cdecl NS_NewLocalFile(const nsAString& aPath, PRBool, nsILocalFile** aResult) {
  return NewLocalFile(aPath, &nsILocalFile::InitWithPath, aResult);
}

nsresult __cdecl NS_NewNativeLocalFile(const nsACString& aPath, PRBool,
                                       nsILocalFile** aResult) {
  return NewLocalFile(aPath, &nsILocalFile::InitWithNativePath, aResult);
}

}  // extern "C"

static_assert(std::is_same_v<decltype(&NS_GetServiceManager), NS_GetServiceManagerFunc>);
static_assert(std::is_same_v<decltype(&NS_GetComponentManager), NS_GetComponentManagerFunc>);
static_assert(
    std::is_same_v<decltype(&NS_GetComponentRegistrar), NS_GetComponentRegistrarFunc>);
static_assert(std::is_same_v<decltype(&NS_NewLocalFile), NS_NewLocalFileFunc>);
static_assert(std::is_same_v<decltype(&NS_NewNativeLocalFile), NS_NewNativeLocalFileFunc>);
