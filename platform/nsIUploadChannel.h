// A channel that sends a body with its request.
#pragma once

#include "platform/nsISupports.h"
#include "platform/nsStringAPI.h"

class nsIInputStream;

class nsIUploadChannel : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xa3975e9c, 0xd744, 0x4827, {0xbc, 0x3f, 0x04, 0x75, 0xa4, 0xce, 0xce, 0xe0}})

  // The body to send and its type (empty: no Content-Type header). A length
  // of -1 takes the length from the stream. Makes the request a "PUT"; set
  // another method afterwards.
  NS_IMETHOD SetUploadStream(nsIInputStream* aStream, const nsACString& aContentType,
                             PRInt32 aContentLength) = 0;
  NS_IMETHOD GetUploadStream(nsIInputStream** aResult) = 0;
};
