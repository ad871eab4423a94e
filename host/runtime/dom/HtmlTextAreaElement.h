// A text area of a page: its text, and the keyboard focus, which Focus
// takes for it within its document.
#pragma once

#include <functional>
#include <string>

#include "host/runtime/HostObject.h"
#include "host/runtime/NotImplemented.h"
#include "host/runtime/dom/HtmlElementBase.h"
#include "platform/nsIDOMHTMLTextAreaElement.h"

class HtmlTextAreaElement final : public HostObject<nsIDOMHTMLTextAreaElement>,
                                  public HtmlElementBase {
 public:
  HtmlTextAreaElement(HtmlDocument* aDocument, std::wstring aValue)
      : HtmlElementBase(L"TEXTAREA", aDocument), mValue(std::move(aValue)) {}

  NS_IMETHOD GetNodeValue(nsAString& aNodeValue) override { return aNodeValue.Assign(L""); }
  NS_IMETHOD GetFirstChild(nsIDOMNode** aFirstChild) override;
  // The page that holds it; null once the page is gone.
  NS_IMETHOD GetOwnerDocument(nsIDOMDocument** aOwnerDocument) override {
    return OwnerDocument(aOwnerDocument);
  }
  NS_IMETHOD GetValue(nsAString& aValue) override { return aValue.Assign(mValue); }
  NS_IMETHOD SetValue(const nsAString& aValue) override;
  NS_IMETHOD Focus() override;

  nsIDOMNode* AsNode() override { return this; }

  const std::wstring& value() const { return mValue; }
  void SetText(std::wstring aValue) { mValue = std::move(aValue); }
  // Whether this element holds its document's focus now.
  bool HasFocus() const;
  // How often Focus has been called on it.
  unsigned focusCalls() const { return mFocusCalls; }
  // How often SetValue has changed its text.
  unsigned valueWrites() const { return mValueWrites; }
  // Told after every SetValue, with the text before it (one listener).
  void OnValueSet(std::function<void(const std::wstring& aBefore)> aListener) {
    mValueListener = std::move(aListener);
  }

  // What nothing here calls.
  HOST_DOM_NODE_NOT_IMPLEMENTED
  HOST_DOM_ELEMENT_NOT_IMPLEMENTED
  HOST_DOM_HTML_ELEMENT_NOT_IMPLEMENTED
  HOST_DOM_HTML_TEXT_AREA_NOT_IMPLEMENTED

 protected:
  void* FindInterface(const nsIID& aIID) override;

 private:
  std::wstring mValue;
  unsigned mFocusCalls = 0;
  unsigned mValueWrites = 0;
  std::function<void(const std::wstring&)> mValueListener;
};
