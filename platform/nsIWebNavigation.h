// Loads pages into one browser window.
#pragma once

#include "platform/nsISupports.h"

class nsIInputStream;
class nsIURI;

class nsIWebNavigation : public nsISupports {
 public:
  // {2efc1a8e-8924-44b6-8991-5bb67421bf01}
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x2efc1a8e, 0x8924, 0x44b6, {0x89, 0x91, 0x5b, 0xb6, 0x74, 0x21, 0xbf, 0x01}})

  enum { LOAD_FLAGS_NONE = 0 };

  // Starts loading aURI. aPostData (may be null) is sent as the request body,
  // aHeaders (may be null) holds extra header lines ("Name: value" CRLF ...)
  // that precede it.
  NS_IMETHOD LoadURI(const PRUnichar* aURI, PRUint32 aLoadFlags, nsIURI* aReferrer,
                     nsIInputStream* aPostData, nsIInputStream* aHeaders) = 0;
};
