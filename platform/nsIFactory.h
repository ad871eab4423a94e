// Creates instances of one component class.
#pragma once

#include "platform/nsISupports.h"

class nsIFactory : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x319c6c0e, 0xd0bc, 0x4618, {0xb4, 0x80, 0x9c, 0xac, 0x4a, 0x79, 0xf1, 0x03}})

  NS_IMETHOD CreateInstance(nsISupports* aOuter, const nsIID& aIID,
                            void** aResult) = 0;
  NS_IMETHOD LockFactory(PRBool aLock) = 0;
};
