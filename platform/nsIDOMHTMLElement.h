// An element of an HTML page. Answering this interface is what marks a
// page element (as opposed to any other object) for its callers.
#pragma once

#include "platform/nsIDOMNode.h"

class nsIDOMHTMLElement : public nsIDOMNode {
 public:
  // {a6cf9085-15b3-11d2-932e-00805f8add32}
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xa6cf9085, 0x15b3, 0x11d2, {0x93, 0x2e, 0x00, 0x80, 0x5f, 0x8a, 0xdd, 0x32}})
};
