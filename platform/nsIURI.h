// A parsed URL.
#pragma once

#include "platform/nsISupports.h"
#include "platform/nsStringAPI.h"

// <winspool.h> maps SetPort to SetPortA or SetPortW; the member keeps its
// own name (see nsIDOMHTMLElement.h).
#undef SetPort

class nsIURI : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x07a22cc0, 0x0ce5, 0x11d3, {0x93, 0x31, 0x00, 0x10, 0x4b, 0xa0, 0xfd, 0x40}})

  // The whole URL text.
  NS_IMETHOD GetSpec(nsACString& aSpec) = 0;
  NS_IMETHOD SetSpec(const nsACString& aSpec) = 0;
  NS_IMETHOD GetPrePath(nsACString& aPrePath) = 0;
  // Lower-case scheme without the colon, e.g. "http".
  NS_IMETHOD GetScheme(nsACString& aScheme) = 0;
  NS_IMETHOD SetScheme(const nsACString& aScheme) = 0;
  NS_IMETHOD GetUserPass(nsACString& aUserPass) = 0;
  NS_IMETHOD SetUserPass(const nsACString& aUserPass) = 0;
  NS_IMETHOD GetUsername(nsACString& aUsername) = 0;
  NS_IMETHOD SetUsername(const nsACString& aUsername) = 0;
  NS_IMETHOD GetPassword(nsACString& aPassword) = 0;
  NS_IMETHOD SetPassword(const nsACString& aPassword) = 0;
  NS_IMETHOD GetHostPort(nsACString& aHostPort) = 0;
  NS_IMETHOD SetHostPort(const nsACString& aHostPort) = 0;
  // Host name without port; empty for URLs without an authority.
  NS_IMETHOD GetHost(nsACString& aHost) = 0;
  NS_IMETHOD SetHost(const nsACString& aHost) = 0;
  // The port, or -1 when the URL names none.
  NS_IMETHOD GetPort(PRInt32* aPort) = 0;
  NS_IMETHOD SetPort(PRInt32 aPort) = 0;
  // Path with query, starting with "/" for URLs with an authority.
  NS_IMETHOD GetPath(nsACString& aPath) = 0;
  NS_IMETHOD SetPath(const nsACString& aPath) = 0;
  NS_IMETHOD Equals(nsIURI* aOther, PRBool* aResult) = 0;
  NS_IMETHOD SchemeIs(const char* aScheme, PRBool* aResult) = 0;
  NS_IMETHOD Clone(nsIURI** aResult) = 0;
  NS_IMETHOD Resolve(const nsACString& aRelativePath, nsACString& aResult) = 0;
  NS_IMETHOD GetAsciiSpec(nsACString& aAsciiSpec) = 0;
  NS_IMETHOD GetAsciiHost(nsACString& aAsciiHost) = 0;
  NS_IMETHOD GetOriginCharset(nsACString& aOriginCharset) = 0;
};
