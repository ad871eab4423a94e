/*
 * Keeps the text and the call counters in the element itself, while the focus is kept by the
 * document: Focus hands this element to it and HasFocus compares against it.
 */
#include "host/runtime/dom/HtmlTextAreaElement.h"

#include <utility>

#include "host/runtime/dom/HtmlDocument.h"

NS_IMETHODIMP HtmlTextAreaElement::GetFirstChild(nsIDOMNode** aFirstChild) {
  if (!aFirstChild) return NS_ERROR_NULL_POINTER;
  *aFirstChild = nullptr;
  return NS_OK;
}

NS_IMETHODIMP HtmlTextAreaElement::SetValue(const nsAString& aValue) {
  // The listener gets the old text, while value() already returns the new one and the write is
  // counted. Writing an equal text counts and is reported too; SetText does neither.
  std::wstring before = std::exchange(mValue, aValue.Str());
  ++mValueWrites;
  if (mValueListener) mValueListener(before);
  return NS_OK;
}

NS_IMETHODIMP HtmlTextAreaElement::Focus() {
  ++mFocusCalls;
  // An element whose page is gone has no focus to take.
  if (HtmlDocument* page = document()) page->SetFocus(this);
  return NS_OK;
}

bool HtmlTextAreaElement::HasFocus() const {
  HtmlDocument* page = document();
  return page && page->focusedElement() == this;
}

void* HtmlTextAreaElement::FindInterface(const nsIID& aIID) {
  if (aIID.Equals(nsIDOMHTMLElement::GetIID())) return static_cast<nsIDOMHTMLElement*>(this);
  if (aIID.Equals(nsIDOMElement::GetIID())) return static_cast<nsIDOMElement*>(this);
  if (aIID.Equals(nsIDOMNode::GetIID())) return static_cast<nsIDOMNode*>(this);
  return nullptr;
}
