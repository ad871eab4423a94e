// A parsed document.
#pragma once

#include "platform/nsIDOMNode.h"
#include "platform/nsIDOMNodeList.h"

class nsIDOMDocument : public nsIDOMNode {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xbec49d31, 0xb1e8, 0x46ad, {0xb9, 0x80, 0x47, 0x48, 0xd1, 0xed, 0x34, 0x12}})

  // Every element named aTagName (exactly, case-sensitive), anywhere in the
  // document, in document order; "*" names all elements.
  NS_IMETHOD GetElementsByTagName(const nsAString& aTagName, nsIDOMNodeList** aResult) = 0;
};
