// Receives load progress notifications.
#pragma once

#include "platform/nsISupports.h"

// Receives what an nsIWebProgress reports about a load, one method for each sort of event. Each
// call names the progress source and the request it concerns. The flag words of OnStateChange and
// OnSecurityChange draw on the same enum but are read differently.
class nsIRequest;
class nsIURI;
class nsIWebProgress;

class nsIWebProgressListener : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x570f39d1, 0xefd0, 0x11d3, {0xb0, 0x93, 0x00, 0xa0, 0x24, 0xff, 0xc0, 0x8c}})

  enum {
    // In a state change, one of these action bits is combined with STATE_IS_ bits that say what it
    // concerns: 0x00040010 is a network stop.
    STATE_START = 0x00000001,
    STATE_REDIRECTING = 0x00000002,
    STATE_TRANSFERRING = 0x00000004,
    STATE_NEGOTIATING = 0x00000008,
    STATE_STOP = 0x00000010,
    STATE_IS_REQUEST = 0x00010000,
    STATE_IS_DOCUMENT = 0x00020000,
    STATE_IS_NETWORK = 0x00040000,
    STATE_IS_WINDOW = 0x00080000,
    STATE_RESTORING = 0x01000000,
    // From here on the values belong to OnSecurityChange and reuse bits from above: 0x00040000 is
    // STATE_IS_NETWORK there but STATE_SECURE_HIGH here.
    STATE_IS_INSECURE = 0x00000004,
    STATE_IS_BROKEN = 0x00000001,
    STATE_IS_SECURE = 0x00000002,
    STATE_SECURE_HIGH = 0x00040000,
    STATE_SECURE_MED = 0x00010000,
    STATE_SECURE_LOW = 0x00020000,
  };

  NS_IMETHOD OnStateChange(nsIWebProgress* aWebProgress, nsIRequest* aRequest,
                           PRUint32 aStateFlags, nsresult aStatus) = 0;
  NS_IMETHOD OnProgressChange(nsIWebProgress* aWebProgress, nsIRequest* aRequest,
                              PRInt32 aCurSelfProgress, PRInt32 aMaxSelfProgress,
                              PRInt32 aCurTotalProgress, PRInt32 aMaxTotalProgress) = 0;
  NS_IMETHOD OnLocationChange(nsIWebProgress* aWebProgress, nsIRequest* aRequest,
                              nsIURI* aLocation) = 0;
  NS_IMETHOD OnStatusChange(nsIWebProgress* aWebProgress, nsIRequest* aRequest,
                            nsresult aStatus, const PRUnichar* aMessage) = 0;
  NS_IMETHOD OnSecurityChange(nsIWebProgress* aWebProgress, nsIRequest* aRequest,
                              PRUint32 aState) = 0;
};
