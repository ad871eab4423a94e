// A preference branch that tells observers of changes below it.
#pragma once

#include "platform/nsIPrefBranch.h"

class nsIObserver;

class nsIPrefBranch2 : public nsIPrefBranch {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x74567534, 0xeb94, 0x4b1c, {0x8f, 0x45, 0x38, 0x96, 0x43, 0xbf, 0xc5, 0x55}})

  // aObserver hears of changes to the preference named aDomain below the
  // branch's root, or to every preference whose name starts with it.
  NS_IMETHOD AddObserver(const char* aDomain, nsIObserver* aObserver, PRBool aHoldWeak) = 0;
  NS_IMETHOD RemoveObserver(const char* aDomain, nsIObserver* aObserver) = 0;
};
