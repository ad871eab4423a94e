// Delivers topics to the observers registered for them, in registration order.
#pragma once

#include "platform/nsISupports.h"

class nsIObserver;
class nsISimpleEnumerator;

class nsIObserverService : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xd07f5192, 0xe3d1, 0x11d2, {0x8a, 0xcd, 0x00, 0x10, 0x5a, 0x1b, 0x88, 0x60}})

  // aOwnsWeak: hold a weak reference (the observer must support them).
  NS_IMETHOD AddObserver(nsIObserver* aObserver, const char* aTopic, PRBool aOwnsWeak) = 0;
  NS_IMETHOD RemoveObserver(nsIObserver* aObserver, const char* aTopic) = 0;
  NS_IMETHOD NotifyObservers(nsISupports* aSubject, const char* aTopic,
                             const PRUnichar* aData) = 0;
  // Elements are the live observers of aTopic (nsIObserver).
  NS_IMETHOD EnumerateObservers(const char* aTopic, nsISimpleEnumerator** aResult) = 0;
};
