// A running or finished request (a page load, an HTTP exchange).
#pragma once

#include "platform/nsISupports.h"
#include "platform/nsStringAPI.h"

class nsIRequest : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x28bf527d, 0x2e98, 0x4be9, {0xaa, 0x02, 0x55, 0x2f, 0xc6, 0x1c, 0x59, 0xda}})

  // The request's name; for network requests its URL.
  NS_IMETHOD GetName(nsACString& aName) = 0;
  NS_IMETHOD IsPending(PRBool* aResult) = 0;
  NS_IMETHOD GetStatus(nsresult* aStatus) = 0;
  NS_IMETHOD Cancel(nsresult aStatus) = 0;
};
