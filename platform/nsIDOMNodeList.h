// An ordered list of nodes.
#pragma once

#include "platform/nsIDOMNode.h"

class nsIDOMNodeList : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xa6cf907d, 0x15b3, 0x11d2, {0x93, 0x2e, 0x00, 0x80, 0x5f, 0x8a, 0xdd, 0x32}})

  // Null (and NS_OK) when aIndex is past the end.
  NS_IMETHOD Item(PRUint32 aIndex, nsIDOMNode** aResult) = 0;
  NS_IMETHOD GetLength(PRUint32* aLength) = 0;
};
