/*
 * Answers for an image of a page: the address comes from stored text, and the size from the
 * picture's pixels. An image has no children, so asking for the first one succeeds with null.
 */
#include "host/runtime/dom/HtmlImageElement.h"

ImagePixels ImagePixels::Solid(int aWidth, int aHeight, std::uint32_t aRgb) {
  ImagePixels picture;
  picture.width = aWidth;
  picture.height = aHeight;
  // The casts come first so that the product is a size_t and not an int: 3 by 2 gives 6 entries.
  // Neither size may be negative, as it would turn into a huge count.
  picture.rgb.assign(static_cast<size_t>(aWidth) * static_cast<size_t>(aHeight), aRgb);
  return picture;
}

NS_IMETHODIMP HtmlImageElement::GetFirstChild(nsIDOMNode** aFirstChild) {
  if (!aFirstChild) return NS_ERROR_NULL_POINTER;
  *aFirstChild = nullptr;
  return NS_OK;
}

NS_IMETHODIMP HtmlImageElement::SetSrc(const nsAString& aSrc) {
  mSrc = aSrc.Str();
  return NS_OK;
}

NS_IMETHODIMP HtmlImageElement::GetWidth(PRInt32* aWidth) {
  if (!aWidth) return NS_ERROR_NULL_POINTER;
  *aWidth = mPicture.width;
  return NS_OK;
}

NS_IMETHODIMP HtmlImageElement::GetHeight(PRInt32* aHeight) {
  if (!aHeight) return NS_ERROR_NULL_POINTER;
  *aHeight = mPicture.height;
  return NS_OK;
}

void* HtmlImageElement::FindInterface(const nsIID& aIID) {
  if (aIID.Equals(nsIDOMHTMLElement::GetIID())) return static_cast<nsIDOMHTMLElement*>(this);
  if (aIID.Equals(nsIDOMElement::GetIID())) return static_cast<nsIDOMElement*>(this);
  if (aIID.Equals(nsIDOMNode::GetIID())) return static_cast<nsIDOMNode*>(this);
  return nullptr;
}
