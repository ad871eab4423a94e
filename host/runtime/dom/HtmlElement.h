// A plain element of a page (a DIV, an INPUT, ...): answers the HTML element
// and node interfaces and holds nothing else.
#pragma once

#include "host/runtime/HostObject.h"
#include "host/runtime/NotImplemented.h"
#include "host/runtime/dom/HtmlElementBase.h"
#include "platform/nsIDOMHTMLElement.h"

class HtmlElement final : public HostObject<nsIDOMHTMLElement>, public HtmlElementBase {
 public:
  HtmlElement(std::wstring aTagName, HtmlDocument* aDocument)
      : HtmlElementBase(std::move(aTagName), aDocument) {}

  NS_IMETHOD GetNodeValue(nsAString& aNodeValue) override { return aNodeValue.Assign(L""); }
  NS_IMETHOD GetFirstChild(nsIDOMNode** aFirstChild) override;
  // The page that holds it; null once the page is gone.
  NS_IMETHOD GetOwnerDocument(nsIDOMDocument** aOwnerDocument) override {
    return OwnerDocument(aOwnerDocument);
  }

  nsIDOMNode* AsNode() override { return this; }

  // What nothing here calls.
  HOST_DOM_NODE_NOT_IMPLEMENTED
  HOST_DOM_ELEMENT_NOT_IMPLEMENTED
  HOST_DOM_HTML_ELEMENT_NOT_IMPLEMENTED

 protected:
  void* FindInterface(const nsIID& aIID) override;
};
