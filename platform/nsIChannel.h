// A request for the resource of one URI.
#pragma once

#include "platform/nsIRequest.h"
#include "platform/nsStringAPI.h"

// Opening a channel that is open already.
constexpr nsresult NS_ERROR_IN_PROGRESS = 0x804B000Fu;
constexpr nsresult NS_ERROR_ALREADY_OPENED = 0x804B0049u;

class nsIInputStream;
class nsIInterfaceRequestor;
class nsIStreamListener;
class nsIURI;

class nsIChannel : public nsIRequest {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xc63a055a, 0xa676, 0x4e71, {0xbf, 0x3c, 0x6c, 0xfa, 0x11, 0x08, 0x20, 0x18}})

  enum {
    LOAD_DOCUMENT_URI = 1 << 16,
    LOAD_RETARGETED_DOCUMENT_URI = 1 << 17,
    LOAD_REPLACE = 1 << 18,
    LOAD_INITIAL_DOCUMENT_URI = 1 << 19,
    LOAD_TARGETED = 1 << 20,
  };

  NS_IMETHOD GetOriginalURI(nsIURI** aOriginalURI) = 0;
  NS_IMETHOD SetOriginalURI(nsIURI* aOriginalURI) = 0;
  NS_IMETHOD GetURI(nsIURI** aResult) = 0;
  NS_IMETHOD GetOwner(nsISupports** aOwner) = 0;
  NS_IMETHOD SetOwner(nsISupports* aOwner) = 0;
  NS_IMETHOD GetNotificationCallbacks(nsIInterfaceRequestor** aNotificationCallbacks) = 0;
  NS_IMETHOD SetNotificationCallbacks(nsIInterfaceRequestor* aNotificationCallbacks) = 0;
  NS_IMETHOD GetSecurityInfo(nsISupports** aSecurityInfo) = 0;
  NS_IMETHOD GetContentType(nsACString& aContentType) = 0;
  NS_IMETHOD SetContentType(const nsACString& aContentType) = 0;
  NS_IMETHOD GetContentCharset(nsACString& aContentCharset) = 0;
  NS_IMETHOD SetContentCharset(const nsACString& aContentCharset) = 0;
  NS_IMETHOD GetContentLength(PRInt32* aContentLength) = 0;
  NS_IMETHOD SetContentLength(PRInt32 aContentLength) = 0;
  // Blocks until the answer has arrived; *aResult holds its body.
  NS_IMETHOD Open(nsIInputStream** aResult) = 0;
  // Starts the request and returns; aListener hears about it on this thread.
  NS_IMETHOD AsyncOpen(nsIStreamListener* aListener, nsISupports* aContext) = 0;
};
