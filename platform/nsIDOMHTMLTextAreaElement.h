// A text area of an HTML page: its text and the keyboard focus.
#pragma once

#include "platform/nsIDOMHTMLElement.h"
#include "platform/nsStringAPI.h"

class nsIDOMHTMLTextAreaElement : public nsIDOMHTMLElement {
 public:
  // {cfa9c6a9-8460-4983-959c-df195d4c2fe3}
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xcfa9c6a9, 0x8460, 0x4983, {0x95, 0x9c, 0xdf, 0x19, 0x5d, 0x4c, 0x2f, 0xe3}})

  // The current text.
  NS_IMETHOD GetValue(nsAString& aValue) = 0;
  NS_IMETHOD SetValue(const nsAString& aValue) = 0;
  // Gives the text area the keyboard focus of its page.
  NS_IMETHOD Focus() = 0;
};
