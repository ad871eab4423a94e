// One cookie of the browser's cookie jar.
#pragma once

#include "platform/nsISupports.h"
#include "platform/nsStringAPI.h"

class nsICookie : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xf8576321, 0xde25, 0x458b, {0x84, 0xc9, 0x11, 0xfc, 0xe7, 0x10, 0x68, 0xcd}})

  NS_IMETHOD GetName(nsACString& aName) = 0;
  NS_IMETHOD GetValue(nsACString& aValue) = 0;
  // PR_TRUE for a cookie of a whole domain.
  NS_IMETHOD GetIsDomain(PRBool* aResult) = 0;
  // The host name; a domain cookie's starts with a dot (".example.test").
  NS_IMETHOD GetHost(nsACString& aHost) = 0;
  NS_IMETHOD GetPath(nsACString& aPath) = 0;
};
