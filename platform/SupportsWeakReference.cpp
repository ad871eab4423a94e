/*
 * Lets callers refer to an object without keeping it alive. The object and its proxy point at each
 * other without owning: GetWeakReference hands out the proxy, and QueryReferent forwards through
 * it to the object. Whichever side goes first clears the other's pointer, in Release or in
 * ClearWeakReferences.
 */
#include "platform/SupportsWeakReference.h"

#include <new>

class WeakReferenceProxy final : public nsIWeakReference {
 public:
  explicit WeakReferenceProxy(nsSupportsWeakReference* aReferent)
      : mReferent(aReferent) {}

  NS_IMETHOD QueryInterface(const nsIID& aIID, void** aResult) override {
    if (!aResult) return NS_ERROR_NULL_POINTER;
    if (aIID.Equals(nsIWeakReference::GetIID()) ||
        aIID.Equals(nsISupports::GetIID())) {
      *aResult = static_cast<nsIWeakReference*>(this);
      AddRef();
      return NS_OK;
    }
    *aResult = nullptr;
    return NS_NOINTERFACE;
  }
  NS_IMETHOD_(PRUint32) AddRef() override { return ++mRefCount; }
  NS_IMETHOD_(PRUint32) Release() override {
    if (--mRefCount == 0) {
      // The object may outlive its proxy; with mProxy null, its next GetWeakReference makes a new
      // one.
      if (mReferent) mReferent->mProxy = nullptr;
      delete this;
      return 0;
    }
    return mRefCount;
  }

  NS_IMETHOD QueryReferent(const nsIID& aIID, void** aResult) override {
    if (!aResult) return NS_ERROR_NULL_POINTER;
    *aResult = nullptr;
    // Null once Detach has run, so holders get an error instead of a call into a destroyed object.
    if (!mReferent) return NS_ERROR_NULL_POINTER;
    return mReferent->QueryInterface(aIID, aResult);
  }

  void Detach() { mReferent = nullptr; }

 private:
  ~WeakReferenceProxy() = default;

  nsSupportsWeakReference* mReferent;
  PRUint32 mRefCount = 0;
};

NS_IMETHODIMP nsSupportsWeakReference::GetWeakReference(nsIWeakReference** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  if (!mProxy) {
    mProxy = new (std::nothrow) WeakReferenceProxy(this);
    if (!mProxy) {
      *aResult = nullptr;
      return NS_ERROR_OUT_OF_MEMORY;
    }
  }
  *aResult = mProxy;
  // The count starts at 0, so this gives the first caller its reference.
  mProxy->AddRef();
  return NS_OK;
}

void nsSupportsWeakReference::ClearWeakReferences() {
  if (mProxy) {
    mProxy->Detach();
    mProxy = nullptr;
  }
}
