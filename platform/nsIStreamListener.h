// Receives the data of a request between its start and its end.
#pragma once

#include "platform/nsIRequestObserver.h"

class nsIInputStream;

class nsIStreamListener : public nsIRequestObserver {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x1a637020, 0x1482, 0x11d3, {0x93, 0x33, 0x00, 0x10, 0x4b, 0xa0, 0xfd, 0x40}})

  // aStream holds aCount new bytes, starting at aOffset of the whole answer.
  // A failure result cancels the request with that status.
  NS_IMETHOD OnDataAvailable(nsIRequest* aRequest, nsISupports* aContext,
                             nsIInputStream* aStream, PRUint32 aOffset, PRUint32 aCount) = 0;
};
