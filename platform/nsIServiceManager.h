// Hands out the one instance of each service.
#pragma once

#include "platform/nsISupports.h"

// Looks up a shared service by class ID or contract ID and returns it as the interface aIID names.
// The caller releases its reference, not the service itself.
class nsIServiceManager : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x8bb35ed9, 0xe332, 0x462d, {0x91, 0x55, 0x4a, 0x00, 0x2a, 0xb5, 0xc9, 0x58}})

  NS_IMETHOD GetService(const nsCID& aClass, const nsIID& aIID, void** aResult) = 0;
  NS_IMETHOD GetServiceByContractID(const char* aContractID, const nsIID& aIID,
                                    void** aResult) = 0;
  // Asks whether the service exists already, without creating it.
  NS_IMETHOD IsServiceInstantiated(const nsCID& aClass, const nsIID& aIID, PRBool* aResult) = 0;
  NS_IMETHOD IsServiceInstantiatedByContractID(const char* aContractID, const nsIID& aIID,
                                               PRBool* aResult) = 0;
};
