// Placeholder until the component is built: answers nsISupports only.
#pragma once

#include "platform/nsISupports.h"

class nsWebNavRequestor final : public nsISupports {
 public:
  NS_IMETHOD QueryInterface(const nsIID& aIID, void** aResult) override {
    if (!aResult) return NS_ERROR_NULL_POINTER;
    *aResult = nullptr;
    if (!aIID.Equals(nsISupports::GetIID())) return NS_NOINTERFACE;
    *aResult = static_cast<nsISupports*>(this);
    AddRef();
    return NS_OK;
  }
  NS_IMETHOD_(PRUint32) AddRef() override { return ++mRefCount; }
  NS_IMETHOD_(PRUint32) Release() override {
    if (--mRefCount) return mRefCount;
    mRefCount = 1;
    delete this;
    return 0;
  }

 private:
  PRUint32 mRefCount = 0;
};
