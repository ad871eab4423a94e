// An ordered collection of elements of an HTML page.
#pragma once

#include "platform/nsIDOMNode.h"

class nsIDOMHTMLCollection : public nsISupports {
 public:
  // {340720f1-34c6-4f22-85e3-4c22ce9ae5a3}
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x340720f1, 0x34c6, 0x4f22, {0x85, 0xe3, 0x4c, 0x22, 0xce, 0x9a, 0xe5, 0xa3}})

  NS_IMETHOD GetLength(PRUint32* aLength) = 0;
  // Null (and NS_OK) when aIndex is past the end.
  NS_IMETHOD Item(PRUint32 aIndex, nsIDOMNode** aResult) = 0;
};
