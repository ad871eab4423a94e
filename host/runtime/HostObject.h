// Reference counting and interface discovery for the host's own objects.
// Counts are atomic: network objects are touched by worker threads.
#pragma once

#include <atomic>

#include "platform/nsISupports.h"

template <class... Interfaces>
class HostObject : public Interfaces... {
 public:
  NS_IMETHOD QueryInterface(const nsIID& aIID, void** aResult) override {
    if (!aResult) return NS_ERROR_NULL_POINTER;
    *aResult = nullptr;
    void* found = FindInterface(aIID);
    if (!found) found = FindOwnInterface<Interfaces...>(aIID);
    if (!found) return NS_NOINTERFACE;
    AddRef();
    *aResult = found;
    return NS_OK;
  }
  NS_IMETHOD_(PRUint32) AddRef() override { return ++mRefCount; }
  NS_IMETHOD_(PRUint32) Release() override {
    PRUint32 count = --mRefCount;
    if (count == 0) delete this;
    return count;
  }

 protected:
  HostObject() = default;
  virtual ~HostObject() = default;
  HostObject(const HostObject&) = delete;
  HostObject& operator=(const HostObject&) = delete;

  // Base interfaces of the listed ones (nsIFile of nsILocalFile, say).
  virtual void* FindInterface(const nsIID&) { return nullptr; }

 private:
  template <class First, class... Rest>
  void* FindOwnInterface(const nsIID& aIID) {
    if (aIID.Equals(First::GetIID())) return static_cast<First*>(this);
    if constexpr (sizeof...(Rest) > 0) {
      return FindOwnInterface<Rest...>(aIID);
    } else {
      // nsISupports is answered with the first listed interface.
      using Primary = typename FirstOf<Interfaces...>::Type;
      if (aIID.Equals(nsISupports::GetIID()))
        return static_cast<nsISupports*>(static_cast<Primary*>(this));
      return nullptr;
    }
  }

  template <class T, class...>
  struct FirstOf {
    using Type = T;
  };

  std::atomic<PRUint32> mRefCount{0};
};
