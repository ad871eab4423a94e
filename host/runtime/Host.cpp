#include "host/runtime/Host.h"

#include <windows.h>

#include <cstdlib>

#include "host/runtime/MessageLoop.h"
#include "platform/nsIObserver.h"

namespace {

ComPtr<ComponentManager> gManager;

// The service manager holds the services it made until shutdown, so the
// start-up observers live as long as the host.
void NotifyStartupObserver(const std::string& aContractID) {
  ComPtr<nsISupports> service;
  if (NS_FAILED(gManager->GetServiceByContractID(aContractID.c_str(), nsISupports::GetIID(),
                                                 service.ReceiveVoid())))
    return;
  ComPtr<nsIObserver> observer;
  if (NS_SUCCEEDED(observer.QueryFrom(service.Get())))
    observer->Observe(nullptr, "xpcom-startup", nullptr);
}

}  // namespace

nsresult Host::Initialize(const std::wstring& aProfileDir) {
  if (gManager) return NS_ERROR_ALREADY_INITIALIZED;
  if (!aProfileDir.empty()) CreateDirectoryW(aProfileDir.c_str(), nullptr);
  if (!MessageLoop::Initialize()) return NS_ERROR_FAILURE;
  gManager = ComPtr<ComponentManager>(new ComponentManager(aProfileDir));
  return NS_OK;
}

void Host::WalkStartupCategory() {
  if (!gManager) return;
  for (const CategoryManager::Entry& entry : gManager->categoryManager()->Entries("xpcom-startup"))
    NotifyStartupObserver(entry.value);
}

void Host::LoadUserPrefs() {
  if (!gManager) return;
  gManager->prefService()->ReadUserPrefs(nullptr);
  gManager->observerService()->NotifyObservers(nullptr, "prefservice:before-read-userprefs",
                                               nullptr);
}

nsresult Host::Start(const HostOptions& aOptions) {
  nsresult rv = Initialize(aOptions.profileDir);
  if (NS_FAILED(rv)) return rv;
  for (const std::wstring& module : aOptions.modules) {
    rv = gManager->RegisterModuleOnce(module);
    if (NS_FAILED(rv)) {
      Quit();
      return rv;
    }
  }
  WalkStartupCategory();
  if (aOptions.loadUserPrefs) LoadUserPrefs();
  return NS_OK;
}

void Host::Quit() {
  if (!gManager) return;
  gManager->observerService()->NotifyObservers(nullptr, "quit-application-requested", nullptr);
  gManager->observerService()->NotifyObservers(nullptr, "quit-application-granted", nullptr);
  gManager->observerService()->NotifyObservers(nullptr, "xpcom-shutdown", nullptr);
  MessageLoop::RunPending();
  gManager->Shutdown();
  MessageLoop::Shutdown();
  gManager.Reset();
}

bool Host::IsRunning() { return static_cast<bool>(gManager); }

ComponentManager* Host::components() { return gManager.Get(); }
ObserverService* Host::observers() { return gManager ? gManager->observerService() : nullptr; }
PrefService* Host::prefs() { return gManager ? gManager->prefService() : nullptr; }
DocumentLoader* Host::documentLoader() {
  return gManager ? gManager->documentLoader() : nullptr;
}
CategoryManager* Host::categories() {
  return gManager ? gManager->categoryManager() : nullptr;
}

std::wstring Host::ExecutableDir() {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring dir(path, length);
  size_t slash = dir.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : dir.substr(0, slash);
}

// ---- the entry points the host exports to modules ---------------------------

extern "C" {

__declspec(dllexport) nsresult NS_GetServiceManager(nsIServiceManager** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  if (!gManager) return NS_ERROR_NOT_INITIALIZED;
  *aResult = static_cast<nsIServiceManager*>(gManager.Get());
  (*aResult)->AddRef();
  return NS_OK;
}

__declspec(dllexport) nsresult NS_GetComponentManager(nsIComponentManager** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  if (!gManager) return NS_ERROR_NOT_INITIALIZED;
  *aResult = static_cast<nsIComponentManager*>(gManager.Get());
  (*aResult)->AddRef();
  return NS_OK;
}

__declspec(dllexport) nsresult NS_GetComponentRegistrar(nsIComponentRegistrar** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  if (!gManager) return NS_ERROR_NOT_INITIALIZED;
  *aResult = static_cast<nsIComponentRegistrar*>(gManager.Get());
  (*aResult)->AddRef();
  return NS_OK;
}

__declspec(dllexport) void* NS_Alloc(size_t aSize) { return std::malloc(aSize ? aSize : 1); }

__declspec(dllexport) void* NS_Realloc(void* aPtr, size_t aSize) {
  return std::realloc(aPtr, aSize ? aSize : 1);
}

__declspec(dllexport) void NS_Free(void* aPtr) { std::free(aPtr); }

}  // extern "C"
