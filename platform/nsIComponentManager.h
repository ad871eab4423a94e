// Creates component instances by class ID or contract ID.
#pragma once

#include "platform/nsISupports.h"

// The host implements this interface and callers reach it through the vtable, so the order and
// signatures of the methods must stay as they are.
class nsIComponentManager : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xa88e5a60, 0x205a, 0x4bb1, {0x94, 0xe1, 0x26, 0x28, 0xda, 0xf5, 0x1e, 0xae}})

  NS_IMETHOD GetClassObject(const nsCID& aClass, const nsIID& aIID, void** aResult) = 0;
  // Yields the object that makes instances, normally an nsIFactory, and not an instance itself.
  NS_IMETHOD GetClassObjectByContractID(const char* aContractID, const nsIID& aIID,
                                        void** aResult) = 0;
  NS_IMETHOD CreateInstance(const nsCID& aClass, nsISupports* aOuter, const nsIID& aIID,
                            void** aResult) = 0;
  NS_IMETHOD CreateInstanceByContractID(const char* aContractID, nsISupports* aOuter,
                                        const nsIID& aIID, void** aResult) = 0;
};
