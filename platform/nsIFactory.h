// Creates instances of one component class.
#pragma once

#include "platform/nsISupports.h"

// Creates an object and returns it as the interface aIID names, so the pointer behind aResult must
// match.
class nsIFactory : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x00000001, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}})

  NS_IMETHOD CreateInstance(nsISupports* aOuter, const nsIID& aIID, void** aResult) = 0;
  NS_IMETHOD LockFactory(PRBool aLock) = 0;
};
