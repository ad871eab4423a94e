// The component manager's service side: one instance per contract ID (or
// class ID), made on first request and kept until Shutdown.
#include "host/runtime/ComponentManager.h"

#include <algorithm>

#include "host/runtime/BuiltinComponents.h"
#include "host/runtime/ComponentKey.h"

// Finds the class's registration and, when that has a contract ID, hands over to
// GetServiceByContractID, so asking by class ID and asking by contract ID give the same instance.
// Only a class without a contract ID is kept in mServices under its CidKey text.
NS_IMETHODIMP ComponentManager::GetService(const nsCID& aClass, const nsIID& aIID,
                                           void** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  Registration* registration = FindByCID(aClass);
  if (!registration) return NS_ERROR_FACTORY_NOT_REGISTERED;
  if (!registration->component.contractID.empty())
    return GetServiceByContractID(registration->component.contractID.c_str(), aIID, aResult);
  std::string key = CidKey(aClass);
  // Searched before the mShutDown test: while Shutdown empties the list, services still in it can
  // be had, but no new one is made.
  for (auto& service : mServices)
    if (service.first == key) return service.second->QueryInterface(aIID, aResult);
  if (mShutDown) return NS_ERROR_NOT_INITIALIZED;
  ComPtr<nsISupports> instance;
  nsresult rv = CreateInstance(aClass, nullptr, nsISupports::GetIID(), instance.ReceiveVoid());
  if (NS_FAILED(rv)) return rv;
  // Kept before the query, so an instance that lacks aIID stays in the list although this call
  // fails.
  mServices.emplace_back(key, instance);
  return instance->QueryInterface(aIID, aResult);
}

// Answers from mServices when the contract ID is there; otherwise makes the instance, keeps it and
// queries it for aIID. A failed creation keeps nothing, so the next request tries again.
NS_IMETHODIMP ComponentManager::GetServiceByContractID(const char* aContractID,
                                                       const nsIID& aIID, void** aResult) {
  if (!aContractID || !aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  for (auto& service : mServices)
    if (service.first == aContractID) return service.second->QueryInterface(aIID, aResult);
  if (mShutDown) return NS_ERROR_NOT_INITIALIZED;
  ComPtr<nsISupports> instance;
  nsresult rv;
  // A built-in component wins over a registration with the same contract ID.
  if (const BuiltinComponent* builtin = FindBuiltinComponent(aContractID)) {
    rv = builtin->create(*this, instance.Receive());
  } else {
    Registration* registration = FindByContract(aContractID);
    if (!registration) return NS_ERROR_FACTORY_NOT_REGISTERED;
    rv = CreateInstance(registration->component.cid, nullptr, nsISupports::GetIID(),
                        instance.ReceiveVoid());
  }
  if (NS_FAILED(rv)) return rv;
  // A create function may report success and still leave no object; a null entry would crash the
  // next lookup.
  if (!instance) return NS_ERROR_FAILURE;
  // A constructor may have asked for the same service meanwhile.
  for (auto& service : mServices)
    if (service.first == aContractID) return service.second->QueryInterface(aIID, aResult);
  mServices.emplace_back(aContractID, instance);
  return instance->QueryInterface(aIID, aResult);
}

// Only looks; it never creates the service. A class without a registration gets an answer too, not
// an error.
NS_IMETHODIMP ComponentManager::IsServiceInstantiated(const nsCID& aClass, const nsIID&,
                                                      PRBool* aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  Registration* registration = FindByCID(aClass);
  // Must choose the key just as GetService does, or a service kept under its contract ID would be
  // missed here.
  std::string key = registration && !registration->component.contractID.empty()
                        ? registration->component.contractID
                        : CidKey(aClass);
  *aResult = std::any_of(mServices.begin(), mServices.end(),
                         [&](const auto& s) { return s.first == key; });
  return NS_OK;
}

NS_IMETHODIMP ComponentManager::IsServiceInstantiatedByContractID(const char* aContractID,
                                                                  const nsIID&,
                                                                  PRBool* aResult) {
  if (!aContractID || !aResult) return NS_ERROR_NULL_POINTER;
  *aResult = std::any_of(mServices.begin(), mServices.end(),
                         [&](const auto& s) { return s.first == aContractID; });
  return NS_OK;
}

// Releases the services from the back of the list, the latest kept first. A service that requested
// another in its constructor was added after it, so it goes before the one it uses.
void ComponentManager::Shutdown() {
  // Set first, so that destructors run below cannot bring new services into the list.
  mShutDown = true;
  // Observers and listeners first: they may hold services.
  mObserverService->Clear();
  mDocumentLoader->Clear();
  while (!mServices.empty()) {
    // Taken out of the list before its release: the destructor may call back into this manager and
    // must not find a half-removed entry.
    ComPtr<nsISupports> service = std::move(mServices.back().second);
    mServices.pop_back();
    service.Reset();  // may release other services from its destructor
  }
  // Drops observers that were added while the services went away.
  mObserverService->Clear();
  // Modules come after the services, whose destructors may still need them.
  for (auto& loaded : mLoaded) loaded.second.module.Reset();
}
