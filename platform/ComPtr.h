// A reference-counting smart pointer for interfaces.
#pragma once

#include <cstddef>
#include <utility>

#include "platform/nsISupports.h"

template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Shares aPtr: adds a reference.
  explicit ComPtr(T* aPtr) : mPtr(aPtr) {
    if (mPtr) mPtr->AddRef();
  }
  ComPtr(const ComPtr& aOther) : ComPtr(aOther.mPtr) {}
  ComPtr(ComPtr&& aOther) noexcept : mPtr(aOther.mPtr) { aOther.mPtr = nullptr; }
  ~ComPtr() { Reset(); }

  ComPtr& operator=(const ComPtr& aOther) {
    ComPtr(aOther).Swap(*this);
    return *this;
  }
  ComPtr& operator=(ComPtr&& aOther) noexcept {
    ComPtr(std::move(aOther)).Swap(*this);
    return *this;
  }
  ComPtr& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }

  // Takes over a reference the caller already owns.
  static ComPtr Adopt(T* aPtr) {
    ComPtr p;
    p.mPtr = aPtr;
    return p;
  }

  T* Get() const { return mPtr; }
  T* operator->() const { return mPtr; }
  explicit operator bool() const { return mPtr != nullptr; }

  // Gives up the reference without releasing it.
  T* Take() {
    T* p = mPtr;
    mPtr = nullptr;
    return p;
  }

  void Reset() {
    if (T* p = Take()) p->Release();
  }

  // For out-parameters: releases the current object first.
  T** Receive() {
    Reset();
    return &mPtr;
  }
  void** ReceiveVoid() { return reinterpret_cast<void**>(Receive()); }

  // Asks aObject for T; leaves this empty on failure.
  template <class U>
  nsresult QueryFrom(U* aObject) {
    Reset();
    if (!aObject) return NS_ERROR_NULL_POINTER;
    return aObject->QueryInterface(T::GetIID(), ReceiveVoid());
  }

  // Hands an AddRef'ed copy to an out-parameter.
  nsresult CopyTo(T** aResult) const {
    if (!aResult) return NS_ERROR_NULL_POINTER;
    *aResult = mPtr;
    if (mPtr) mPtr->AddRef();
    return NS_OK;
  }

  void Swap(ComPtr& aOther) noexcept { std::swap(mPtr, aOther.mPtr); }

 private:
  T* mPtr = nullptr;
};

template <class T>
bool operator==(const ComPtr<T>& a, std::nullptr_t) { return !a; }
template <class T>
bool operator!=(const ComPtr<T>& a, std::nullptr_t) { return static_cast<bool>(a); }
