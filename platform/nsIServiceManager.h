// Hands out the one instance of each service.
#pragma once

#include "platform/nsISupports.h"

class nsIServiceManager : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x40630ba2, 0x7d7a, 0x42c8, {0x9a, 0x9b, 0x38, 0x16, 0xef, 0xe6, 0x31, 0x3f}})

  NS_IMETHOD GetService(const nsCID& aClass, const nsIID& aIID,
                        void** aResult) = 0;
  NS_IMETHOD GetServiceByContractID(const char* aContractID, const nsIID& aIID,
                                    void** aResult) = 0;
  NS_IMETHOD IsServiceInstantiated(const nsCID& aClass, const nsIID& aIID,
                                   PRBool* aResult) = 0;
  NS_IMETHOD IsServiceInstantiatedByContractID(const char* aContractID,
                                               const nsIID& aIID,
                                               PRBool* aResult) = 0;
};
