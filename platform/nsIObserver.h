// Receives notifications by topic.
#pragma once

#include "platform/nsISupports.h"

// One callback takes notifications of different topics, so an implementation tells them apart by
// comparing aTopic's text.
class nsIObserver : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xdb242e01, 0xe4d9, 0x11d2, {0x9d, 0xde, 0x00, 0x00, 0x64, 0x65, 0x73, 0x74}})

  NS_IMETHOD Observe(nsISupports* aSubject, const char* aTopic, const PRUnichar* aData) = 0;
};
