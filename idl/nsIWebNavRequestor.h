// C++ declaration of nsIWebNavRequestor.idl.
#pragma once

#include "platform/nsISupports.h"

class nsIWebNavigation;

// Slot order is binary contract here too.
class nsIWebNavRequestor : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x0d947057, 0x21f9, 0x4033, {0x8f, 0x66, 0xa0, 0x32, 0x5e, 0xb4, 0x88, 0xd6}})

  NS_IMETHOD LoadPageWithPost(const PRUnichar* aUrl, nsISupports* aPostData,
                              nsISupports* aHeaders) = 0;
  NS_IMETHOD LoadPage(const PRUnichar* aUrl) = 0;
  NS_IMETHOD GetWebNavigation(nsIWebNavigation** aWebNavigation) = 0;
  // Takes any nsISupports, while the getter answers nsIWebNavigation; an object set here isn't
  // shown by its type to support that interface.
  NS_IMETHOD SetWebNavigation(nsISupports* aWebNavigation) = 0;
};
