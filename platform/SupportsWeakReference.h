// Weak-reference support for components: a base that hands out one proxy and
// detaches it when the object goes away.
#pragma once

#include "platform/nsIWeakReference.h"

class WeakReferenceProxy;

class nsSupportsWeakReference : public nsISupportsWeakReference {
 public:
  // The proxy is made on the first request and AddRef'ed on each.
  NS_IMETHOD GetWeakReference(nsIWeakReference** aResult) override;

 protected:
  nsSupportsWeakReference() = default;
  ~nsSupportsWeakReference() { ClearWeakReferences(); }
  nsSupportsWeakReference(const nsSupportsWeakReference&) = delete;
  nsSupportsWeakReference& operator=(const nsSupportsWeakReference&) = delete;

  // Makes every weak reference to this object resolve to nothing.
  void ClearWeakReferences();

 private:
  friend class WeakReferenceProxy;
  WeakReferenceProxy* mProxy = nullptr;  // not owned: the proxy's holders own it
};
