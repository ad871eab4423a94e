// The browser's cookie jar.
#pragma once

#include "platform/nsISupports.h"
#include "platform/nsStringAPI.h"

class nsISimpleEnumerator;

class nsICookieManager : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xaaab6710, 0x0f2c, 0x11d5, {0xa5, 0x3b, 0x00, 0x10, 0xa4, 0x01, 0xeb, 0x10}})

  NS_IMETHOD RemoveAll() = 0;
  // The cookies held now, as nsICookie objects.
  NS_IMETHOD GetEnumerator(nsISimpleEnumerator** aResult) = 0;
  NS_IMETHOD Remove(const nsACString& aDomain, const nsACString& aName, const nsACString& aPath,
                    PRBool aBlocked) = 0;
};
