// The factory constructor every component of the module uses.
#pragma once

#include <new>

#include "platform/nsISupports.h"

// Refuses aggregation, allocates, then AddRef, QueryInterface and Release:
// an unsupported interface destroys the new object again, and on success the
// caller holds the only reference.
template <class T>
nsresult ConstructComponent(nsISupports* aOuter, const nsIID& aIID, void** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  if (aOuter) return NS_ERROR_NO_AGGREGATION;
  T* object = new (std::nothrow) T();
  if (!object) return NS_ERROR_OUT_OF_MEMORY;
  object->AddRef();
  nsresult rv = object->QueryInterface(aIID, aResult);
  object->Release();
  return rv;
}
