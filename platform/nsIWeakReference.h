// Weak references: a proxy that resolves to the object while it lives.
#pragma once

#include "platform/nsISupports.h"

class nsIWeakReference : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x9188bc85, 0xf92e, 0x11d2, {0x81, 0xef, 0x00, 0x60, 0x08, 0x3a, 0x0b, 0xcf}})

  // NS_ERROR_NULL_POINTER once the object is gone.
  NS_IMETHOD QueryReferent(const nsIID& aIID, void** aResult) = 0;
};

class nsISupportsWeakReference : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x9188bc86, 0xf92e, 0x11d2, {0x81, 0xef, 0x00, 0x60, 0x08, 0x3a, 0x0b, 0xcf}})

  NS_IMETHOD GetWeakReference(nsIWeakReference** aResult) = 0;
};
