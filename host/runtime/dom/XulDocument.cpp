/*
 * Holds the popup node between calls: the getter answers NS_OK with null while none is set.
 */
#include "host/runtime/dom/XulDocument.h"

NS_IMETHODIMP XulDocument::GetPopupNode(nsIDOMNode** aPopupNode) {
  if (!aPopupNode) return NS_ERROR_NULL_POINTER;
  *aPopupNode = nullptr;
  if (!mPopupNode) return NS_OK;
  return mPopupNode.CopyTo(aPopupNode);
}

NS_IMETHODIMP XulDocument::SetPopupNode(nsIDOMNode* aPopupNode) {
  mPopupNode = ComPtr<nsIDOMNode>(aPopupNode);
  return NS_OK;
}
