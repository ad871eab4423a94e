// Makes URIs and the channels that fetch them.
#pragma once

#include "platform/nsISupports.h"
#include "platform/nsStringAPI.h"

class nsIChannel;
class nsIURI;

constexpr nsresult NS_ERROR_UNKNOWN_PROTOCOL = 0x804B0012u;

class nsIIOService : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xaa99609c, 0x4bb5, 0x478f, {0xae, 0x1b, 0xb6, 0x86, 0xf8, 0xec, 0xca, 0x01}})

  // aOriginCharset and aBaseURI may be null; a relative aSpec needs aBaseURI.
  NS_IMETHOD NewURI(const nsACString& aSpec, const char* aOriginCharset, nsIURI* aBaseURI,
                    nsIURI** aResult) = 0;
  // NS_ERROR_UNKNOWN_PROTOCOL for schemes without a handler.
  NS_IMETHOD NewChannelFromURI(nsIURI* aURI, nsIChannel** aResult) = 0;
};
