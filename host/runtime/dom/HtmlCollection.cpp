/*
 * Answers the length and the nodes of a list fixed at construction; an index past the end succeeds
 * with a null node.
 */
#include "host/runtime/dom/HtmlCollection.h"

NS_IMETHODIMP HtmlCollection::GetLength(PRUint32* aLength) {
  if (!aLength) return NS_ERROR_NULL_POINTER;
  *aLength = static_cast<PRUint32>(mItems.size());
  return NS_OK;
}

NS_IMETHODIMP HtmlCollection::Item(PRUint32 aIndex, nsIDOMNode** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  if (aIndex >= mItems.size()) return NS_OK;
  return mItems[aIndex].CopyTo(aResult);
}
