// Makes URIs and the channels that fetch them.
#pragma once

#include "platform/nsISupports.h"
#include "platform/nsStringAPI.h"

class nsIChannel;
class nsIFile;
class nsIProtocolHandler;
class nsIURI;

constexpr nsresult NS_ERROR_UNKNOWN_PROTOCOL = 0x804B0012u;

class nsIIOService : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xbddeda3f, 0x9020, 0x4d12, {0x8c, 0x70, 0x98, 0x4e, 0xe9, 0xf7, 0x93, 0x5e}})

  NS_IMETHOD GetProtocolHandler(const char* aScheme, nsIProtocolHandler** aResult) = 0;
  NS_IMETHOD GetProtocolFlags(const char* aScheme, PRUint32* aResult) = 0;
  // aOriginCharset and aBaseURI may be null; a relative aSpec needs aBaseURI.
  NS_IMETHOD NewURI(const nsACString& aSpec, const char* aOriginCharset, nsIURI* aBaseURI,
                    nsIURI** aResult) = 0;
  NS_IMETHOD NewFileURI(nsIFile* aFile, nsIURI** aResult) = 0;
  // NS_ERROR_UNKNOWN_PROTOCOL for schemes without a handler.
  NS_IMETHOD NewChannelFromURI(nsIURI* aURI, nsIChannel** aResult) = 0;
  NS_IMETHOD NewChannel(const nsACString& aSpec, const char* aOriginCharset, nsIURI* aBaseURI,
                        nsIChannel** aResult) = 0;
  NS_IMETHOD GetOffline(PRBool* aOffline) = 0;
  NS_IMETHOD SetOffline(PRBool aOffline) = 0;
  NS_IMETHOD AllowPort(PRInt32 aPort, const char* aScheme, PRBool* aResult) = 0;
  NS_IMETHOD ExtractScheme(const nsACString& aUrlString, nsACString& aResult) = 0;
};
