// The HTTP side of a channel: method, request headers, answer status.
#pragma once

#include "platform/nsIChannel.h"
#include "platform/nsStringAPI.h"

class nsIHttpChannel : public nsIChannel {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x333bc8d9, 0xf469, 0x436a, {0xbf, 0xd9, 0x86, 0x5b, 0x1f, 0x88, 0xb6, 0xcd}})

  NS_IMETHOD GetRequestMethod(nsACString& aMethod) = 0;
  // Only before the channel is opened.
  NS_IMETHOD SetRequestMethod(const nsACString& aMethod) = 0;
  // An empty value removes the header; aMerge appends to an existing value.
  NS_IMETHOD SetRequestHeader(const nsACString& aHeader, const nsACString& aValue,
                              PRBool aMerge) = 0;
  // NS_ERROR_NOT_AVAILABLE before an answer has arrived.
  NS_IMETHOD GetResponseStatus(PRUint32* aStatus) = 0;
};
