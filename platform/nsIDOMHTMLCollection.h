// An ordered collection of elements of an HTML page.
#pragma once

#include "platform/nsIDOMNode.h"
#include "platform/nsStringAPI.h"

class nsIDOMHTMLCollection : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xa6cf9083, 0x15b3, 0x11d2, {0x93, 0x2e, 0x00, 0x80, 0x5f, 0x8a, 0xdd, 0x32}})

  NS_IMETHOD GetLength(PRUint32* aLength) = 0;
  // Null (and NS_OK) when aIndex is past the end.
  NS_IMETHOD Item(PRUint32 aIndex, nsIDOMNode** aResult) = 0;
  NS_IMETHOD NamedItem(const nsAString& aName, nsIDOMNode** aResult) = 0;
};
