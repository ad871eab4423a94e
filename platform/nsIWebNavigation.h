// Loads pages into one browser window.
#pragma once

#include "platform/nsISupports.h"

class nsIDOMDocument;
class nsIInputStream;
class nsISHistory;
class nsIURI;

class nsIWebNavigation : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xf5d9e7b0, 0xd930, 0x11d3, {0xb0, 0x57, 0x00, 0xa0, 0x24, 0xff, 0xc0, 0x8c}})

  enum {
    LOAD_FLAGS_MASK = 0xffff,
    LOAD_FLAGS_NONE = 0x0000,
    LOAD_FLAGS_IS_REFRESH = 0x0010,
    LOAD_FLAGS_IS_LINK = 0x0020,
    LOAD_FLAGS_BYPASS_HISTORY = 0x0040,
    LOAD_FLAGS_REPLACE_HISTORY = 0x0080,
    LOAD_FLAGS_BYPASS_CACHE = 0x0100,
    LOAD_FLAGS_BYPASS_PROXY = 0x0200,
    LOAD_FLAGS_CHARSET_CHANGE = 0x0400,
    LOAD_FLAGS_STOP_CONTENT = 0x0800,
    LOAD_FLAGS_FROM_EXTERNAL = 0x1000,
    // Known to 1.8.1 hosts and later only.
    LOAD_FLAGS_ALLOW_THIRD_PARTY_FIXUP = 0x2000,
    LOAD_FLAGS_FIRST_LOAD = 0x4000,
    STOP_NETWORK = 0x01,
    STOP_CONTENT = 0x02,
    STOP_ALL = 0x03,
  };

  NS_IMETHOD GetCanGoBack(PRBool* aCanGoBack) = 0;
  NS_IMETHOD GetCanGoForward(PRBool* aCanGoForward) = 0;
  NS_IMETHOD GoBack() = 0;
  NS_IMETHOD GoForward() = 0;
  NS_IMETHOD GotoIndex(PRInt32 aIndex) = 0;
  // Starts loading aURI. aPostData (may be null) is sent as the request body,
  // aHeaders (may be null) holds extra header lines ("Name: value" CRLF ...)
  // that precede it.
  NS_IMETHOD LoadURI(const PRUnichar* aURI, PRUint32 aLoadFlags, nsIURI* aReferrer,
                     nsIInputStream* aPostData, nsIInputStream* aHeaders) = 0;
  NS_IMETHOD Reload(PRUint32 aReloadFlags) = 0;
  NS_IMETHOD Stop(PRUint32 aStopFlags) = 0;
  NS_IMETHOD GetDocument(nsIDOMDocument** aDocument) = 0;
  NS_IMETHOD GetCurrentURI(nsIURI** aCurrentURI) = 0;
  NS_IMETHOD GetReferringURI(nsIURI** aReferringURI) = 0;
  NS_IMETHOD GetSessionHistory(nsISHistory** aSessionHistory) = 0;
  NS_IMETHOD SetSessionHistory(nsISHistory* aSessionHistory) = 0;
};
