// A channel that sends a body with its request.
#pragma once

#include "platform/nsISupports.h"
#include "platform/nsStringAPI.h"

class nsIInputStream;

class nsIUploadChannel : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xddf633d8, 0xe9a4, 0x439d, {0xad, 0x88, 0xde, 0x63, 0x6f, 0xd9, 0xbb, 0x75}})

  // The body to send and its type (empty: no Content-Type header). A length
  // of -1 takes the length from the stream. Makes the request a "PUT"; set
  // another method afterwards.
  NS_IMETHOD SetUploadStream(nsIInputStream* aStream, const nsACString& aContentType,
                             PRInt32 aContentLength) = 0;
  NS_IMETHOD GetUploadStream(nsIInputStream** aResult) = 0;
};
