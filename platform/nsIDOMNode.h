// A node of a parsed document: its value and its first child.
#pragma once

#include "platform/nsISupports.h"
#include "platform/nsStringAPI.h"

class nsIDOMNode : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xa6cf907c, 0x15b3, 0x11d2, {0x93, 0x2e, 0x00, 0x80, 0x5f, 0x8a, 0xdd, 0x32}})

  // The text of a text, CDATA or comment node; empty for elements and
  // documents.
  NS_IMETHOD GetNodeValue(nsAString& aNodeValue) = 0;
  // Null (and NS_OK) when the node has no children.
  NS_IMETHOD GetFirstChild(nsIDOMNode** aFirstChild) = 0;
};
