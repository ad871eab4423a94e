// Template helpers of ShellTestSupport.h.
#pragma once

#include "host/runtime/Host.h"

template <class T>
ComPtr<T> ToolbarService() {
  ComPtr<T> service;
  if (Host::components())
    Host::components()->GetServiceByContractID(TOOLBAR_CONTRACTID, T::GetIID(),
                                               service.ReceiveVoid());
  return service;
}
