// Walks a list of objects once.
#pragma once

#include "platform/nsISupports.h"

// Hands out objects in a single forward pass: ask HasMoreElements before each GetNext, and release
// each result.
class nsISimpleEnumerator : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xd1899240, 0xf9d2, 0x11d2, {0xbd, 0xd6, 0x00, 0x00, 0x64, 0x65, 0x73, 0x74}})

  NS_IMETHOD HasMoreElements(PRBool* aResult) = 0;
  NS_IMETHOD GetNext(nsISupports** aResult) = 0;
};
