/*
 * A plain element has no children, so GetFirstChild succeeds with null; FindInterface maps the
 * element and node IDs to their pointers.
 */
#include "host/runtime/dom/HtmlElement.h"

NS_IMETHODIMP HtmlElement::GetFirstChild(nsIDOMNode** aFirstChild) {
  if (!aFirstChild) return NS_ERROR_NULL_POINTER;
  *aFirstChild = nullptr;
  return NS_OK;
}

void* HtmlElement::FindInterface(const nsIID& aIID) {
  if (aIID.Equals(nsIDOMElement::GetIID())) return static_cast<nsIDOMElement*>(this);
  if (aIID.Equals(nsIDOMNode::GetIID())) return static_cast<nsIDOMNode*>(this);
  return nullptr;
}
