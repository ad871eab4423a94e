// The root interface: reference counting and interface discovery.
#pragma once

#include "platform/nsID.h"

class nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x00000000, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}})

  NS_IMETHOD QueryInterface(const nsIID& aIID, void** aResult) = 0;
  NS_IMETHOD_(PRUint32) AddRef() = 0;
  NS_IMETHOD_(PRUint32) Release() = 0;

 protected:
  ~nsISupports() = default;
};
