/*
 * Keeps the table of component registrations and turns class IDs and contract IDs into factories
 * and objects. A registration either holds a live factory or names the module file that supplies
 * one. AutoRegister loads a module and lets it call back into this object to register its classes;
 * later requests find the registration, get its factory through GetFactory and ask that for the
 * object. Contract lookups for instances try the built-in table first, then resolve to a class ID.
 * Loaded modules are cached by lower-cased path, and changes to file-based registrations are
 * followed by SaveRegistry.
 */
#include "host/runtime/ComponentManager.h"

#include <algorithm>
#include <cwctype>

#include "host/runtime/BuiltinComponents.h"
#include "host/runtime/ComponentKey.h"
#include "host/runtime/Enumerators.h"
#include "host/runtime/LocalFile.h"
#include "host/runtime/Utf8.h"
#include "platform/nsIFactory.h"
#include "platform/nsIFile.h"
#include "platform/nsMemory.h"

namespace {

const char kNativeLoader[] = "application/x-mozilla-native";

// Windows paths ignore case, so paths are compared and used as keys in lower case, while the lists
// keep the spelling they were given.
std::wstring Lower(std::wstring aText) {
  for (wchar_t& c : aText) c = static_cast<wchar_t>(std::towlower(c));
  return aText;
}

// A null file gives an empty path, which the registering methods report as NS_ERROR_NULL_POINTER.
std::wstring PathOf(nsIFile* aFile) {
  if (!aFile) return std::wstring();
  nsStringContainer path;
  aFile->GetPath(path);
  return path.Str();
}

}  // namespace

ComponentManager::ComponentManager(const std::wstring& aProfileDir)
    : mProfileDir(aProfileDir) {
  // The separator is added here, so an empty dir means there is no profile. The category manager
  // then stays in memory and no preferences are read.
  std::wstring dir = aProfileDir.empty() ? std::wstring() : aProfileDir + L"\\";
  mObserverService = ComPtr<ObserverService>(new ObserverService());
  mCategoryManager = ComPtr<CategoryManager>(
      new CategoryManager(dir.empty() ? std::wstring() : dir + L"categories.dat"));
  mPrefService =
      ComPtr<PrefService>(new PrefService(dir.empty() ? std::wstring() : dir + L"prefs.js"));
  // The profile's values are there from the start, as components created at
  // start-up expect; the host reads them again when it announces them.
  if (!dir.empty()) mPrefService->store().ReadFile(std::wstring());
  mDocumentLoader = ComPtr<DocumentLoader>(new DocumentLoader());
  LoadRegistry();
}

bool ComponentManager::IsModuleRegistered(const std::wstring& aPath) const {
  std::wstring key = Lower(aPath);
  return std::any_of(mModules.begin(), mModules.end(),
                     [&](const std::wstring& m) { return Lower(m) == key; });
}

// Returns copies of the descriptions without their factories, so the caller's list is unaffected
// by later registrations.
std::vector<ComponentManager::Component> ComponentManager::Components() const {
  std::vector<Component> components;
  for (const Registration& registration : mRegistrations)
    components.push_back(registration.component);
  return components;
}

// The pointer leads into mRegistrations itself, so it must not be kept across code that adds or
// removes registrations.
ComponentManager::Registration* ComponentManager::FindByCID(const nsCID& aClass) {
  for (Registration& registration : mRegistrations)
    if (registration.component.cid.Equals(aClass)) return &registration;
  return nullptr;
}

ComponentManager::Registration* ComponentManager::FindByContract(
    const std::string& aContractID) {
  // The newest registration of a contract wins.
  for (auto it = mRegistrations.rbegin(); it != mRegistrations.rend(); ++it)
    if (it->component.contractID == aContractID) return &*it;
  return nullptr;
}

// ---- modules -----------------------------------------------------------------

nsresult ComponentManager::LoadModule(const std::wstring& aPath, nsIModule** aResult) {
  *aResult = nullptr;
  // "C:\Mods\A.dll" and "c:\mods\a.DLL" share one key, so NSGetModule is not run again for a
  // module already cached under another spelling.
  std::wstring key = Lower(aPath);
  auto it = mLoaded.find(key);
  if (it == mLoaded.end()) {
    // Libraries stay loaded for the life of the process: their objects may
    // outlive a host that is shut down and started again.
    HMODULE library = LoadLibraryW(aPath.c_str());
    if (!library) return NS_ERROR_FILE_NOT_FOUND;
    auto entry = reinterpret_cast<nsGetModuleProc>(
        reinterpret_cast<void*>(GetProcAddress(library, "NSGetModule")));
    if (!entry) return NS_ERROR_FAILURE;
    ComPtr<LocalFile> file(new LocalFile());
    nsStringContainer path(aPath);
    file->InitWithPath(path);
    LoadedModule loaded;
    loaded.library = library;
    nsresult rv = entry(this, static_cast<nsILocalFile*>(file.Get()), loaded.module.Receive());
    if (NS_FAILED(rv)) return rv;
    if (!loaded.module) return NS_ERROR_FAILURE;
    // The module is cached only after NSGetModule has succeeded and returned an object. After a
    // failure the next call starts again from LoadLibraryW.
    it = mLoaded.emplace(key, std::move(loaded)).first;
  }
  return it->second.module.CopyTo(aResult);
}

// A module already on the list is left alone, without loading it. AutoRegister, in contrast, runs
// RegisterSelf on every call.
nsresult ComponentManager::RegisterModuleOnce(const std::wstring& aPath) {
  if (IsModuleRegistered(aPath)) return NS_OK;
  ComPtr<LocalFile> file(new LocalFile());
  nsStringContainer path(aPath);
  file->InitWithPath(path);
  return AutoRegister(static_cast<nsILocalFile*>(file.Get()));
}

NS_IMETHODIMP ComponentManager::AutoRegister(nsIFile* aSpec) {
  std::wstring path = PathOf(aSpec);
  if (path.empty()) return NS_ERROR_NULL_POINTER;
  ComPtr<nsIModule> module;
  nsresult rv = LoadModule(path, module.Receive());
  if (NS_FAILED(rv)) return rv;
  if (!IsModuleRegistered(path)) mModules.push_back(path);
  std::string location = WideToUtf8(path);
  // RegisterSelf receives this manager and may call RegisterFactoryLocation during the call, so
  // mRegistrations can change before it returns.
  rv = module->RegisterSelf(this, aSpec, location.c_str(), kNativeLoader);
  // Saved whatever rv says, because the module's path and any registrations made before a failure
  // stay in memory.
  SaveRegistry();
  return rv;
}

NS_IMETHODIMP ComponentManager::AutoUnregister(nsIFile* aSpec) {
  std::wstring path = PathOf(aSpec);
  if (path.empty()) return NS_ERROR_NULL_POINTER;
  ComPtr<nsIModule> module;
  // Unregistering needs the module's own code, so it is loaded if it is not yet. When that fails,
  // the method returns with the lists unchanged.
  nsresult rv = LoadModule(path, module.Receive());
  if (NS_FAILED(rv)) return rv;
  std::string location = WideToUtf8(path);
  rv = module->UnregisterSelf(this, aSpec, location.c_str());
  std::wstring key = Lower(path);
  mModules.erase(std::remove_if(mModules.begin(), mModules.end(),
                                [&](const std::wstring& m) { return Lower(m) == key; }),
                 mModules.end());
  // Sweeps up registrations that UnregisterSelf left behind, whatever it returned. Those made by
  // RegisterFactory have an empty location and never match here, since path is not empty.
  mRegistrations.erase(
      std::remove_if(mRegistrations.begin(), mRegistrations.end(),
                     [&](const Registration& r) { return Lower(r.component.location) == key; }),
      mRegistrations.end());
  SaveRegistry();
  return rv;
}

NS_IMETHODIMP ComponentManager::RegisterFactory(const nsCID& aClass, const char* aClassName,
                                                const char* aContractID,
                                                nsIFactory* aFactory) {
  if (!aFactory) return NS_ERROR_NULL_POINTER;
  // A class ID that is taken is refused here, whereas RegisterFactoryLocation overwrites the
  // existing registration.
  if (FindByCID(aClass)) return NS_ERROR_FACTORY_EXISTS;
  Registration registration;
  // The empty location marks a registration that lives by its factory object alone. There is no
  // file to load it from again, and this method does not call SaveRegistry.
  registration.component = {aClass, aClassName ? aClassName : "",
                            aContractID ? aContractID : "", std::wstring()};
  registration.factory = ComPtr<nsIFactory>(aFactory);
  mRegistrations.push_back(std::move(registration));
  return NS_OK;
}

NS_IMETHODIMP ComponentManager::UnregisterFactory(const nsCID& aClass, nsIFactory* aFactory) {
  for (auto it = mRegistrations.begin(); it != mRegistrations.end(); ++it) {
    // Both the class and the very same factory object must match, so a caller cannot remove a
    // class by its ID while passing a different factory.
    if (it->component.cid.Equals(aClass) && it->factory.Get() == aFactory) {
      mRegistrations.erase(it);
      return NS_OK;
    }
  }
  return NS_ERROR_FACTORY_NOT_REGISTERED;
}

NS_IMETHODIMP ComponentManager::RegisterFactoryLocation(const nsCID& aClass,
                                                        const char* aClassName,
                                                        const char* aContractID,
                                                        nsIFile* aFile, const char*,
                                                        const char*) {
  std::wstring location = PathOf(aFile);
  if (location.empty()) return NS_ERROR_NULL_POINTER;
  Component component = {aClass, aClassName ? aClassName : "", aContractID ? aContractID : "",
                         location};
  // The registration is replaced in place and keeps its position, which matters to FindByContract.
  // If class A and then class B claim one contract, registering A again still leaves B as the
  // winner.
  if (Registration* existing = FindByCID(aClass)) {
    existing->component = component;
    // A factory held from before would take precedence in GetFactory, so it is dropped to make the
    // new location count.
    existing->factory.Reset();
  } else {
    mRegistrations.push_back({component, nullptr});
  }
  SaveRegistry();
  return NS_OK;
}

NS_IMETHODIMP ComponentManager::UnregisterFactoryLocation(const nsCID& aClass, nsIFile* aFile) {
  std::wstring key = Lower(PathOf(aFile));
  for (auto it = mRegistrations.begin(); it != mRegistrations.end(); ++it) {
    // The location must match as well as the class, so a module cannot remove a class that has
    // since been registered from another file.
    if (it->component.cid.Equals(aClass) && Lower(it->component.location) == key) {
      mRegistrations.erase(it);
      SaveRegistry();
      return NS_OK;
    }
  }
  return NS_ERROR_FACTORY_NOT_REGISTERED;
}

// Looks at registrations only; built-in components are known by contract ID and have no class ID
// to find.
NS_IMETHODIMP ComponentManager::IsCIDRegistered(const nsCID& aClass, PRBool* aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = FindByCID(aClass) != nullptr;
  return NS_OK;
}

NS_IMETHODIMP ComponentManager::IsContractIDRegistered(const char* aContractID,
                                                       PRBool* aResult) {
  if (!aContractID || !aResult) return NS_ERROR_NULL_POINTER;
  *aResult = FindBuiltinComponent(aContractID) || FindByContract(aContractID);
  return NS_OK;
}

NS_IMETHODIMP ComponentManager::EnumerateContractIDs(nsISimpleEnumerator** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  std::vector<std::string> names;
  // Built-in names come first, then registrations from oldest to newest. A contract claimed more
  // than once is listed once for each claim, and classes without a contract are left out.
  for (const BuiltinComponent* row = kBuiltinComponents; row->contractID; ++row)
    names.push_back(row->contractID);
  for (const Registration& registration : mRegistrations)
    if (!registration.component.contractID.empty())
      names.push_back(registration.component.contractID);
  return ArrayEnumerator::OfNames(names).CopyTo(aResult);
}

// A class registered without a contract ID succeeds with an empty string. The result is a copy
// made with nsMemory, which the caller frees.
NS_IMETHODIMP ComponentManager::CIDToContractID(const nsCID& aClass, char** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  Registration* registration = FindByCID(aClass);
  if (!registration) return NS_ERROR_FACTORY_NOT_REGISTERED;
  *aResult = nsMemory::CloneString(registration->component.contractID.c_str());
  return *aResult ? NS_OK : NS_ERROR_OUT_OF_MEMORY;
}

NS_IMETHODIMP ComponentManager::ContractIDToCID(const char* aContractID, nsCID** aResult) {
  if (!aContractID || !aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  // Built-in contracts have no class ID, so this reports them as not registered unless a module
  // has claimed the same contract, although IsContractIDRegistered says yes.
  Registration* registration = FindByContract(aContractID);
  if (!registration) return NS_ERROR_FACTORY_NOT_REGISTERED;
  *aResult = static_cast<nsCID*>(nsMemory::Clone(&registration->component.cid, sizeof(nsCID)));
  return *aResult ? NS_OK : NS_ERROR_OUT_OF_MEMORY;
}

// ---- factories and instances ---------------------------------------------

nsresult ComponentManager::GetFactory(Registration& aRegistration, nsIFactory** aResult) {
  // A live factory wins. Otherwise the module is loaded on first use and asked for its class
  // object; the answer is not stored in the registration, so the module is asked again each time.
  if (aRegistration.factory) return aRegistration.factory.CopyTo(aResult);
  ComPtr<nsIModule> module;
  nsresult rv = LoadModule(aRegistration.component.location, module.Receive());
  if (NS_FAILED(rv)) return rv;
  return module->GetClassObject(this, aRegistration.component.cid, nsIFactory::GetIID(),
                                reinterpret_cast<void**>(aResult));
}

NS_IMETHODIMP ComponentManager::GetClassObject(const nsCID& aClass, const nsIID& aIID,
                                               void** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  Registration* registration = FindByCID(aClass);
  if (!registration) return NS_ERROR_FACTORY_NOT_REGISTERED;
  ComPtr<nsIFactory> factory;
  nsresult rv = GetFactory(*registration, factory.Receive());
  if (NS_FAILED(rv)) return rv;
  // The caller may want an interface other than nsIFactory, so the factory is queried for aIID and
  // the local reference is released on return.
  return factory->QueryInterface(aIID, aResult);
}

NS_IMETHODIMP ComponentManager::GetClassObjectByContractID(const char* aContractID,
                                                           const nsIID& aIID,
                                                           void** aResult) {
  if (!aContractID || !aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  Registration* registration = FindByContract(aContractID);
  if (!registration) return NS_ERROR_FACTORY_NOT_REGISTERED;
  // The contract only selects the class ID; the registration is then looked up again by class.
  // Built-in components have no factory and are not found this way.
  return GetClassObject(registration->component.cid, aIID, aResult);
}

NS_IMETHODIMP ComponentManager::CreateInstance(const nsCID& aClass, nsISupports* aOuter,
                                               const nsIID& aIID, void** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  // After shutdown no new objects are made, even for classes that are still registered.
  if (mShutDown) return NS_ERROR_NOT_INITIALIZED;
  Registration* registration = FindByCID(aClass);
  if (!registration) return NS_ERROR_FACTORY_NOT_REGISTERED;
  ComPtr<nsIFactory> factory;
  nsresult rv = GetFactory(*registration, factory.Receive());
  if (NS_FAILED(rv)) return rv;
  return factory->CreateInstance(aOuter, aIID, aResult);
}

NS_IMETHODIMP ComponentManager::CreateInstanceByContractID(const char* aContractID,
                                                           nsISupports* aOuter,
                                                           const nsIID& aIID,
                                                           void** aResult) {
  if (!aContractID || !aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  if (mShutDown) return NS_ERROR_NOT_INITIALIZED;
  // The built-in table is searched before the registrations, so a module that registers the same
  // contract ID does not replace the host's component here.
  if (const BuiltinComponent* builtin = FindBuiltinComponent(aContractID)) {
    if (aOuter) return NS_ERROR_NO_AGGREGATION;
    // A built-in service has a single instance, so a request for a new one is passed on to the
    // service lookup and yields the shared object.
    if (builtin->service) return GetServiceByContractID(aContractID, aIID, aResult);
    ComPtr<nsISupports> object;
    nsresult rv = builtin->create(*this, object.Receive());
    if (NS_FAILED(rv)) return rv;
    // The query adds the caller's reference before object drops its own. If aIID is not supported,
    // that release is the last one and the new object goes away.
    return object->QueryInterface(aIID, aResult);
  }
  Registration* registration = FindByContract(aContractID);
  if (!registration) return NS_ERROR_FACTORY_NOT_REGISTERED;
  // Passes on the class ID of the newest registration for the contract; CreateInstance finds the
  // factory and applies aOuter.
  return CreateInstance(registration->component.cid, aOuter, aIID, aResult);
}

