// The browser's cookie jar.
#pragma once

#include "platform/nsISupports.h"

class nsISimpleEnumerator;

class nsICookieManager : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x8fc1d07d, 0x8a29, 0x4cae, {0xbd, 0x09, 0x58, 0x09, 0x8f, 0x34, 0x27, 0xa3}})

  NS_IMETHOD RemoveAll() = 0;
  // The cookies held now, as nsICookie objects.
  NS_IMETHOD GetEnumerator(nsISimpleEnumerator** aResult) = 0;
};
