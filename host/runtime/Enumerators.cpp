/*
 * Hands out a fixed list of objects one by one, moving an index forward with each GetNext. OfNames
 * builds such a list from strings by wrapping each in its own object.
 */
#include "host/runtime/Enumerators.h"

ComPtr<nsISimpleEnumerator> ArrayEnumerator::OfNames(
    const std::vector<std::string>& aNames) {
  std::vector<ComPtr<nsISupports>> items;
  // A new host object starts with a count of zero; the ComPtr in the list holds its first
  // reference.
  for (const std::string& name : aNames)
    items.emplace_back(static_cast<nsISupportsCString*>(new SupportsCString(name)));
  return ComPtr<nsISimpleEnumerator>(new ArrayEnumerator(std::move(items)));
}

NS_IMETHODIMP ArrayEnumerator::HasMoreElements(PRBool* aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = mNext < mItems.size();
  return NS_OK;
}

NS_IMETHODIMP ArrayEnumerator::GetNext(nsISupports** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  // At the end the caller gets a failure and a null result, and the index stays put.
  if (mNext >= mItems.size()) return NS_ERROR_FAILURE;
  return mItems[mNext++].CopyTo(aResult);
}
