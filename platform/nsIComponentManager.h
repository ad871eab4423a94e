// Creates component instances by class ID or contract ID.
#pragma once

#include "platform/nsISupports.h"

class nsIComponentManager : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x231ce262, 0x4449, 0x4110, {0x88, 0x13, 0x74, 0x89, 0xce, 0x2e, 0xe4, 0xfc}})

  NS_IMETHOD GetClassObject(const nsCID& aClass, const nsIID& aIID,
                            void** aResult) = 0;
  NS_IMETHOD GetClassObjectByContractID(const char* aContractID,
                                        const nsIID& aIID, void** aResult) = 0;
  NS_IMETHOD CreateInstance(const nsCID& aClass, nsISupports* aOuter,
                            const nsIID& aIID, void** aResult) = 0;
  NS_IMETHOD CreateInstanceByContractID(const char* aContractID,
                                        nsISupports* aOuter, const nsIID& aIID,
                                        void** aResult) = 0;
};
