// An HTML page. Its GetElementsByTagName follows HTML's rule: tag names
// match whatever their case ("TEXTAREA" finds every text area).
#pragma once

#include "platform/nsIDOMDocument.h"

class nsIDOMHTMLDocument : public nsIDOMDocument {
 public:
  // {a6cf9084-15b3-11d2-932e-00805f8add32}
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xa6cf9084, 0x15b3, 0x11d2, {0x93, 0x2e, 0x00, 0x80, 0x5f, 0x8a, 0xdd, 0x32}})
};
