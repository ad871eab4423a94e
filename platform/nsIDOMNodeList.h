// An ordered list of nodes.
#pragma once

#include "platform/nsIDOMNode.h"

class nsIDOMNodeList : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xfa696582, 0x5455, 0x4178, {0xba, 0x59, 0xb1, 0xfc, 0x6a, 0x81, 0xa3, 0x06}})

  NS_IMETHOD GetLength(PRUint32* aLength) = 0;
  // Null (and NS_OK) when aIndex is past the end.
  NS_IMETHOD Item(PRUint32 aIndex, nsIDOMNode** aResult) = 0;
};
