// A reference to a Windows COM interface (MSXML, GDI+ streams...) and a
// share of the thread's COM apartment. The host platform's own interfaces
// have their pointer in platform/ComPtr.h.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <utility>

namespace win {

template <class T>
class ScopedComPtr {
 public:
  ScopedComPtr() = default;
  // Adds a reference of its own to aPtr.
  explicit ScopedComPtr(T* aPtr) : mPtr(aPtr) {
    if (mPtr) mPtr->AddRef();
  }
  ScopedComPtr(const ScopedComPtr& aOther) : ScopedComPtr(aOther.mPtr) {}
  ScopedComPtr(ScopedComPtr&& aOther) noexcept : mPtr(aOther.Take()) {}
  ScopedComPtr& operator=(ScopedComPtr aOther) noexcept {
    std::swap(mPtr, aOther.mPtr);
    return *this;
  }
  ~ScopedComPtr() { Reset(); }

  T* Get() const { return mPtr; }
  T* operator->() const { return mPtr; }
  explicit operator bool() const { return mPtr != nullptr; }

  // Gives up the reference to the caller.
  T* Take() { return std::exchange(mPtr, nullptr); }
  void Reset() {
    if (T* old = std::exchange(mPtr, nullptr)) old->Release();
  }
  // For out-parameters: drops the reference held first.
  T** Receive() {
    Reset();
    return &mPtr;
  }
  void** ReceiveVoid() { return reinterpret_cast<void**>(Receive()); }

  // QueryInterface into aOther.
  template <class U>
  HRESULT As(ScopedComPtr<U>* aOther) const {
    if (!mPtr) return E_POINTER;
    return mPtr->QueryInterface(__uuidof(U), aOther->ReceiveVoid());
  }

 private:
  T* mPtr = nullptr;
};

// Joins the calling thread to a single-threaded COM apartment for the
// owner's lifetime. Declare it before the COM pointers of the same owner, so
// that it is left after all of them are released.
class ScopedComApartment {
 public:
  ScopedComApartment() : mResult(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ScopedComApartment(const ScopedComApartment&) = delete;
  ScopedComApartment& operator=(const ScopedComApartment&) = delete;
  ~ScopedComApartment() {
    // S_FALSE (already joined) is balanced too; RPC_E_CHANGED_MODE is not.
    if (SUCCEEDED(mResult)) ::CoUninitialize();
  }
  // False when COM cannot be used on this thread at all.
  bool IsUsable() const { return SUCCEEDED(mResult) || mResult == RPC_E_CHANGED_MODE; }

 private:
  HRESULT mResult;
};

}  // namespace win
