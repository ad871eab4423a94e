// Getting services and creating instances through the host's managers.
#pragma once

#include "platform/ComPtr.h"
#include "platform/glue.h"
#include "platform/nsIComponentManager.h"
#include "platform/nsIServiceManager.h"

// T supplies the interface ID through its static GetIID(), so the interface asked for matches the
// type of aResult.
template <class T>
nsresult GetServiceByContractID(const char* aContractID, ComPtr<T>& aResult) {
  // Cleared first so that a failed manager lookup does not leave the caller holding an earlier
  // object.
  aResult.Reset();
  ComPtr<nsIServiceManager> manager;
  nsresult rv = glue::GetServiceManager(manager.Receive());
  if (NS_FAILED(rv)) return rv;
  return manager->GetServiceByContractID(aContractID, T::GetIID(),
                                         aResult.ReceiveVoid());
}

template <class T>
nsresult CreateInstanceByContractID(const char* aContractID, ComPtr<T>& aResult) {
  aResult.Reset();
  ComPtr<nsIComponentManager> manager;
  nsresult rv = glue::GetComponentManager(manager.Receive());
  if (NS_FAILED(rv)) return rv;
  // The null outer object asks for an instance that is not aggregated.
  return manager->CreateInstanceByContractID(aContractID, nullptr, T::GetIID(),
                                             aResult.ReceiveVoid());
}
