// The host's component manager, service manager and registrar in one object.
// It knows the host's built-in components and the factories that modules
// registered, which it keeps in the profile's component registry file so
// that later starts find them without registering the modules again.
// ComponentManager.cpp: components, factories and modules;
// ComponentRegistry.cpp: that file; ServiceManager.cpp: the services.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "host/runtime/CategoryManager.h"
#include "host/runtime/DocumentLoader.h"
#include "host/runtime/HostObject.h"
#include "host/runtime/NotImplemented.h"
#include "host/runtime/ObserverService.h"
#include "host/runtime/Preferences.h"
#include "platform/ComPtr.h"
#include "platform/nsIComponentManager.h"
#include "platform/nsIComponentRegistrar.h"
#include "platform/nsIModule.h"
#include "platform/nsIServiceManager.h"

class ComponentManager final
    : public HostObject<nsIComponentManager, nsIServiceManager, nsIComponentRegistrar> {
 public:
  // aProfileDir holds compreg.dat, categories.dat and prefs.js; empty keeps
  // everything in memory.
  explicit ComponentManager(const std::wstring& aProfileDir);

  // nsIComponentManager
  NS_IMETHOD GetClassObject(const nsCID& aClass, const nsIID& aIID, void** aResult) override;
  NS_IMETHOD GetClassObjectByContractID(const char* aContractID, const nsIID& aIID,
                                        void** aResult) override;
  NS_IMETHOD CreateInstance(const nsCID& aClass, nsISupports* aOuter, const nsIID& aIID,
                            void** aResult) override;
  NS_IMETHOD CreateInstanceByContractID(const char* aContractID, nsISupports* aOuter,
                                        const nsIID& aIID, void** aResult) override;
  // nsIServiceManager
  NS_IMETHOD GetService(const nsCID& aClass, const nsIID& aIID, void** aResult) override;
  NS_IMETHOD GetServiceByContractID(const char* aContractID, const nsIID& aIID,
                                    void** aResult) override;
  NS_IMETHOD IsServiceInstantiated(const nsCID& aClass, const nsIID& aIID,
                                   PRBool* aResult) override;
  NS_IMETHOD IsServiceInstantiatedByContractID(const char* aContractID, const nsIID& aIID,
                                               PRBool* aResult) override;
  // nsIComponentRegistrar
  NS_IMETHOD AutoRegister(nsIFile* aSpec) override;
  NS_IMETHOD AutoUnregister(nsIFile* aSpec) override;
  NS_IMETHOD RegisterFactory(const nsCID& aClass, const char* aClassName,
                             const char* aContractID, nsIFactory* aFactory) override;
  NS_IMETHOD UnregisterFactory(const nsCID& aClass, nsIFactory* aFactory) override;
  NS_IMETHOD RegisterFactoryLocation(const nsCID& aClass, const char* aClassName,
                                     const char* aContractID, nsIFile* aFile,
                                     const char* aLoaderStr, const char* aType) override;
  NS_IMETHOD UnregisterFactoryLocation(const nsCID& aClass, nsIFile* aFile) override;
  NS_IMETHOD IsCIDRegistered(const nsCID& aClass, PRBool* aResult) override;
  NS_IMETHOD IsContractIDRegistered(const char* aContractID, PRBool* aResult) override;
  NS_IMETHOD EnumerateContractIDs(nsISimpleEnumerator** aResult) override;
  NS_IMETHOD CIDToContractID(const nsCID& aClass, char** aResult) override;
  NS_IMETHOD ContractIDToCID(const char* aContractID, nsCID** aResult) override;

  // Registers the module at aPath unless the registry already knows it.
  nsresult RegisterModuleOnce(const std::wstring& aPath);
  bool IsModuleRegistered(const std::wstring& aPath) const;

  struct Component {
    nsCID cid;
    std::string name;
    std::string contractID;
    std::wstring location;  // the module file; empty for a factory object
  };
  std::vector<Component> Components() const;

  ObserverService* observerService() { return mObserverService.Get(); }
  CategoryManager* categoryManager() { return mCategoryManager.Get(); }
  PrefService* prefService() { return mPrefService.Get(); }
  DocumentLoader* documentLoader() { return mDocumentLoader.Get(); }
  const std::wstring& profileDir() const { return mProfileDir; }

  // Releases every service (newest first) and every observer and listener.
  void Shutdown();

  // What nothing here calls.
  HOST_NOT_IMPLEMENTED(EnumerateCIDs(nsISimpleEnumerator**))

 private:
  struct Registration {
    Component component;
    ComPtr<nsIFactory> factory;  // RegisterFactory only
  };
  struct LoadedModule {
    HMODULE library = nullptr;
    ComPtr<nsIModule> module;
  };

  Registration* FindByCID(const nsCID& aClass);
  Registration* FindByContract(const std::string& aContractID);
  nsresult LoadModule(const std::wstring& aPath, nsIModule** aResult);
  nsresult GetFactory(Registration& aRegistration, nsIFactory** aResult);
  void LoadRegistry();
  void SaveRegistry() const;

  std::wstring mProfileDir;
  std::vector<Registration> mRegistrations;
  std::vector<std::wstring> mModules;                 // registered module files
  std::map<std::wstring, LoadedModule> mLoaded;       // by lower-case path
  std::vector<std::pair<std::string, ComPtr<nsISupports>>> mServices;  // by key
  bool mShutDown = false;

  ComPtr<ObserverService> mObserverService;
  ComPtr<CategoryManager> mCategoryManager;
  ComPtr<PrefService> mPrefService;
  ComPtr<DocumentLoader> mDocumentLoader;
};
