/*
 * Keeps one host per process in file-level state and drives it from start to quit. Start chains
 * the steps: message loop and component manager first, then module registration, typelibs, startup
 * observers and preferences. The manager pointer doubles as the running flag, so the later steps
 * and the accessors do nothing or give null before Initialize and after Quit. Quit takes the same
 * state down again, with the manager kept reachable until the end.
 */
#include "host/runtime/Host.h"

#include <windows.h>

#include <cstdio>
#include <memory>
#include <set>

#include "host/runtime/MessageLoop.h"
#include "host/xpcom/XpcomHost.h"
#include "platform/nsIObserver.h"

namespace {

ComPtr<ComponentManager> gManager;
// Filled only by Start, so it stays null for callers that run Initialize and the other steps
// themselves.
std::unique_ptr<xpt::InterfaceInfoService> gInterfaceInfo;

// Reads the typelibs beside the modules, each folder once; a refused file
// is named on stderr and the others are still read.
void LoadTypelibs(const std::vector<std::wstring>& aModules) {
  gInterfaceInfo = std::make_unique<xpt::InterfaceInfoService>();
  std::set<std::wstring> folders;
  for (const std::wstring& module : aModules) {
    const size_t slash = module.find_last_of(L"\\/");
    // "C:\app\a.dll" gives "C:\app"; a bare "a.dll" gives ".", the current folder.
    const std::wstring folder = slash == std::wstring::npos ? L"." : module.substr(0, slash);
    if (folders.insert(folder).second) gInterfaceInfo->LoadFolder(folder);
  }
  for (const std::string& message : gInterfaceInfo->messages())
    std::fprintf(stderr, "tavlora: typelib %s\n", message.c_str());
}

// The service manager holds the services it made until shutdown, so the
// start-up observers live as long as the host.
void NotifyStartupObserver(const std::string& aContractID) {
  ComPtr<nsISupports> service;
  if (NS_FAILED(gManager->GetServiceByContractID(aContractID.c_str(), nsISupports::GetIID(),
                                                 service.ReceiveVoid())))
    return;
  // A service that is no observer is still created, just not notified.
  ComPtr<nsIObserver> observer;
  if (NS_SUCCEEDED(observer.QueryFrom(service.Get())))
    observer->Observe(nullptr, "xpcom-startup", nullptr);
}

}  // namespace

nsresult Host::Initialize(const std::wstring& aProfileDir) {
  if (gManager) return NS_ERROR_ALREADY_INITIALIZED;
  // This also fails when the folder already exists, so a failure does not stop the start. Missing
  // parent folders are not created.
  if (!aProfileDir.empty()) CreateDirectoryW(aProfileDir.c_str(), nullptr);
  if (!MessageLoop::Initialize()) return NS_ERROR_FAILURE;
  gManager = ComPtr<ComponentManager>(new ComponentManager(aProfileDir));
  // Modules reach the managers through the host's XPCOM library.
  XPCOMHost_SetComponentManager(gManager.Get());
  return NS_OK;
}

void Host::WalkStartupCategory() {
  if (!gManager) return;
  // Entries returns a copy, so an observer may change the category while this loop runs.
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
      // One failing module undoes the whole start, and the quit topics go out although no startup
      // topic did.
      Quit();
      return rv;
    }
  }
  LoadTypelibs(aOptions.modules);
  WalkStartupCategory();
  if (aOptions.loadUserPrefs) LoadUserPrefs();
  return NS_OK;
}

void Host::Quit() {
  if (!gManager) return;
  gManager->observerService()->NotifyObservers(nullptr, "quit-application-requested", nullptr);
  gManager->observerService()->NotifyObservers(nullptr, "quit-application-granted", nullptr);
  gManager->observerService()->NotifyObservers(nullptr, "xpcom-shutdown", nullptr);
  // Runs tasks the observers posted while the services still exist. MessageLoop::Shutdown drains
  // the queue once more, so gManager is reset only after it.
  MessageLoop::RunPending();
  gManager->Shutdown();
  MessageLoop::Shutdown();
  XPCOMHost_SetComponentManager(nullptr);
  gManager.Reset();
  gInterfaceInfo.reset();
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
const xpt::InterfaceInfoService* Host::interfaceInfo() {
  return gManager ? gInterfaceInfo.get() : nullptr;
}

std::wstring Host::ExecutableDir() {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // On failure the length is 0, which ends in an empty result. "C:\app\host.exe" gives "C:\app",
  // without a trailing slash.
  std::wstring dir(path, length);
  size_t slash = dir.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : dir.substr(0, slash);
}
