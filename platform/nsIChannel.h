// A request for the resource of one URI.
#pragma once

#include "platform/nsIRequest.h"

// Opening a channel that is open already.
constexpr nsresult NS_ERROR_IN_PROGRESS = 0x804B000Fu;
constexpr nsresult NS_ERROR_ALREADY_OPENED = 0x804B0049u;

class nsIInputStream;
class nsIStreamListener;
class nsIURI;

class nsIChannel : public nsIRequest {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x103bf659, 0xf13e, 0x4bee, {0xb0, 0x2e, 0x46, 0xaf, 0xdd, 0x0c, 0x03, 0x2c}})

  NS_IMETHOD GetURI(nsIURI** aResult) = 0;
  // Blocks until the answer has arrived; *aResult holds its body.
  NS_IMETHOD Open(nsIInputStream** aResult) = 0;
  // Starts the request and returns; aListener hears about it on this thread.
  NS_IMETHOD AsyncOpen(nsIStreamListener* aListener, nsISupports* aContext) = 0;
};
