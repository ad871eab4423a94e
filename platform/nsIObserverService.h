// Delivers topics to the observers registered for them, in registration order.
#pragma once

#include "platform/nsISupports.h"

class nsIObserver;
class nsISimpleEnumerator;

class nsIObserverService : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x3ba5cf5b, 0x74ac, 0x4fd0, {0x97, 0xaf, 0x9a, 0x88, 0x94, 0x9f, 0xc7, 0xfd}})

  // aOwnsWeak: hold a weak reference (the observer must support them).
  NS_IMETHOD AddObserver(nsIObserver* aObserver, const char* aTopic,
                         PRBool aOwnsWeak) = 0;
  NS_IMETHOD RemoveObserver(nsIObserver* aObserver, const char* aTopic) = 0;
  NS_IMETHOD NotifyObservers(nsISupports* aSubject, const char* aTopic,
                             const PRUnichar* aData) = 0;
  // Elements are the live observers of aTopic (nsIObserver).
  NS_IMETHOD EnumerateObservers(const char* aTopic,
                                nsISimpleEnumerator** aResult) = 0;
};
