// The source of load progress notifications (the document loader).
#pragma once

#include "platform/nsISupports.h"

// Lets listeners join and leave the notifications of a page load, and tells which window is
// loading and whether it still is. The mask given on joining is a union of NOTIFY_ bits.
class nsIDOMWindow;
class nsIWebProgressListener;

class nsIWebProgress : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x570f39d0, 0xefd0, 0x11d3, {0xb0, 0x93, 0x00, 0xa0, 0x24, 0xff, 0xc0, 0x8c}})

  enum {
    NOTIFY_STATE_REQUEST = 0x01,
    NOTIFY_STATE_DOCUMENT = 0x02,
    NOTIFY_STATE_NETWORK = 0x04,
    NOTIFY_STATE_WINDOW = 0x08,
    // The four state bits together: 0x01 + 0x02 + 0x04 + 0x08 = 0x0f.
    NOTIFY_STATE_ALL = 0x0f,
    NOTIFY_PROGRESS = 0x10,
    NOTIFY_STATUS = 0x20,
    NOTIFY_SECURITY = 0x40,
    NOTIFY_LOCATION = 0x80,
    // All state bits plus the four others: 0x0f + 0xf0 = 0xff.
    NOTIFY_ALL = 0xff,
  };

  // Listeners that support weak references are held weakly.
  NS_IMETHOD AddProgressListener(nsIWebProgressListener* aListener, PRUint32 aNotifyMask) = 0;
  NS_IMETHOD RemoveProgressListener(nsIWebProgressListener* aListener) = 0;
  NS_IMETHOD GetDOMWindow(nsIDOMWindow** aDOMWindow) = 0;
  NS_IMETHOD GetIsLoadingDocument(PRBool* aIsLoadingDocument) = 0;
};
