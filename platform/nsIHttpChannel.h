// The HTTP side of a channel: method, request headers, answer status.
#pragma once

#include "platform/nsIChannel.h"
#include "platform/nsStringAPI.h"

class nsIHttpHeaderVisitor;
class nsIURI;

class nsIHttpChannel : public nsIChannel {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x9277fe09, 0xf0cc, 0x4cd9, {0xbb, 0xce, 0x58, 0x1d, 0xd9, 0x4b, 0x02, 0x60}})

  NS_IMETHOD GetRequestMethod(nsACString& aMethod) = 0;
  // Only before the channel is opened.
  NS_IMETHOD SetRequestMethod(const nsACString& aMethod) = 0;
  NS_IMETHOD GetReferrer(nsIURI** aReferrer) = 0;
  NS_IMETHOD SetReferrer(nsIURI* aReferrer) = 0;
  NS_IMETHOD GetRequestHeader(const nsACString& aHeader, nsACString& aResult) = 0;
  // An empty value removes the header; aMerge appends to an existing value.
  NS_IMETHOD SetRequestHeader(const nsACString& aHeader, const nsACString& aValue,
                              PRBool aMerge) = 0;
  NS_IMETHOD VisitRequestHeaders(nsIHttpHeaderVisitor* aVisitor) = 0;
  NS_IMETHOD GetAllowPipelining(PRBool* aAllowPipelining) = 0;
  NS_IMETHOD SetAllowPipelining(PRBool aAllowPipelining) = 0;
  NS_IMETHOD GetRedirectionLimit(PRUint32* aRedirectionLimit) = 0;
  NS_IMETHOD SetRedirectionLimit(PRUint32 aRedirectionLimit) = 0;
  // NS_ERROR_NOT_AVAILABLE before an answer has arrived.
  NS_IMETHOD GetResponseStatus(PRUint32* aStatus) = 0;
  NS_IMETHOD GetResponseStatusText(nsACString& aResponseStatusText) = 0;
  NS_IMETHOD GetRequestSucceeded(PRBool* aRequestSucceeded) = 0;
  NS_IMETHOD GetResponseHeader(const nsACString& aHeader, nsACString& aResult) = 0;
  NS_IMETHOD SetResponseHeader(const nsACString& aHeader, const nsACString& aValue,
                               PRBool aMerge) = 0;
  NS_IMETHOD VisitResponseHeaders(nsIHttpHeaderVisitor* aVisitor) = 0;
  NS_IMETHOD IsNoStoreResponse(PRBool* aResult) = 0;
  NS_IMETHOD IsNoCacheResponse(PRBool* aResult) = 0;
};
