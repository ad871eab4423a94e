// The module's components as the running host makes them: their contract
// IDs, an interface ID that none of them answers, the toolbar service and
// new instances.
#pragma once

#include "host/runtime/Host.h"
#include "platform/ComPtr.h"
#include "platform/nsISupports.h"

#define TOOLBAR_CONTRACTID "@TavloraCorp/TavloraCom;1"
#define UPLOADER_CONTRACTID "@TavloraCorp/nsFileUploader;1"
#define REQUESTOR_CONTRACTID "@TavloraCorp/nsWebNavRequestor;1"

// An interface ID no component answers.
const nsIID& UnknownIID();

// The toolbar service of the running host, as interface T.
template <class T>
ComPtr<T> ToolbarService() {
  ComPtr<T> service;
  if (Host::components())
    Host::components()->GetServiceByContractID(TOOLBAR_CONTRACTID, T::GetIID(),
                                               service.ReceiveVoid());
  return service;
}

// A new instance of a component of the DLL, created through the host.
ComPtr<nsISupports> CreateComponent(const char* aContractID);
