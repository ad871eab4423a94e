// Receives the data of a request between its start and its end.
#pragma once

#include "platform/nsIRequestObserver.h"

class nsIInputStream;

class nsIStreamListener : public nsIRequestObserver {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x38d61c6d, 0x9ec7, 0x47a3, {0xb2, 0xfd, 0x06, 0x1c, 0x5d, 0x44, 0x79, 0xf2}})

  // aStream holds aCount new bytes, starting at aOffset of the whole answer.
  // A failure result cancels the request with that status.
  NS_IMETHOD OnDataAvailable(nsIRequest* aRequest, nsISupports* aContext,
                             nsIInputStream* aStream, PRUint32 aOffset,
                             PRUint32 aCount) = 0;
};
