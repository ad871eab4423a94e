// A parsed URL.
#pragma once

#include "platform/nsISupports.h"
#include "platform/nsStringAPI.h"

class nsIURI : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xb1bd712f, 0xa511, 0x4699, {0xa3, 0x8c, 0x93, 0xab, 0xca, 0x7b, 0x0c, 0x8d}})

  // The whole URL text.
  NS_IMETHOD GetSpec(nsACString& aSpec) = 0;
  NS_IMETHOD SetSpec(const nsACString& aSpec) = 0;
  // Lower-case scheme without the colon, e.g. "http".
  NS_IMETHOD GetScheme(nsACString& aScheme) = 0;
  // Host name without port; empty for URLs without an authority.
  NS_IMETHOD GetHost(nsACString& aHost) = 0;
  // The port, or -1 when the URL names none.
  NS_IMETHOD GetPort(PRInt32* aPort) = 0;
  // Path with query, starting with "/" for URLs with an authority.
  NS_IMETHOD GetPath(nsACString& aPath) = 0;
};
