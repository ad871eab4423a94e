// Hears the start and the end of a request.
#pragma once

#include "platform/nsISupports.h"

class nsIRequest;

class nsIRequestObserver : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xfd91e2e0, 0x1481, 0x11d3, {0x93, 0x33, 0x00, 0x10, 0x4b, 0xa0, 0xfd, 0x40}})

  // A failure result cancels the request with that status.
  NS_IMETHOD OnStartRequest(nsIRequest* aRequest, nsISupports* aContext) = 0;
  // The last notification of a request; aStatus is a failure code when the
  // request was cancelled or the network failed.
  NS_IMETHOD OnStopRequest(nsIRequest* aRequest, nsISupports* aContext, nsresult aStatus) = 0;
};
