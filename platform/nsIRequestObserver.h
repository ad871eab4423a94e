// Hears the start and the end of a request.
#pragma once

#include "platform/nsISupports.h"

class nsIRequest;

class nsIRequestObserver : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x77991392, 0x4dc2, 0x4e87, {0xa7, 0xe7, 0x9c, 0xea, 0x31, 0x96, 0x3f, 0xa6}})

  // A failure result cancels the request with that status.
  NS_IMETHOD OnStartRequest(nsIRequest* aRequest, nsISupports* aContext) = 0;
  // The last notification of a request; aStatus is a failure code when the
  // request was cancelled or the network failed.
  NS_IMETHOD OnStopRequest(nsIRequest* aRequest, nsISupports* aContext,
                           nsresult aStatus) = 0;
};
