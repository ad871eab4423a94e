// Owners for the Windows COM pieces behind the host's DOM: a share of the
// thread's COM apartment, interface pointers, BSTRs and VARIANTs.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <utility>

// Joins the calling thread to a COM apartment for the owner's lifetime.
// Declared first in an owner, so that it is left after every COM pointer
// of the owner has been released.
class ComApartment {
 public:
  ComApartment() : mResult(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  ~ComApartment() {
    // S_FALSE (already joined) must be balanced too; RPC_E_CHANGED_MODE not.
    if (SUCCEEDED(mResult)) CoUninitialize();
  }
  // False when COM cannot be used on this thread.
  bool usable() const { return SUCCEEDED(mResult) || mResult == RPC_E_CHANGED_MODE; }

 private:
  HRESULT mResult;
};

// A reference to a Windows COM interface.
template <class T>
class WinComPtr {
 public:
  WinComPtr() = default;
  explicit WinComPtr(T* aPtr) : mPtr(aPtr) {
    if (mPtr) mPtr->AddRef();
  }
  WinComPtr(const WinComPtr& aOther) : WinComPtr(aOther.mPtr) {}
  WinComPtr(WinComPtr&& aOther) noexcept : mPtr(std::exchange(aOther.mPtr, nullptr)) {}
  WinComPtr& operator=(WinComPtr aOther) noexcept {
    std::swap(mPtr, aOther.mPtr);
    return *this;
  }
  ~WinComPtr() { Reset(); }

  T* Get() const { return mPtr; }
  T* operator->() const { return mPtr; }
  explicit operator bool() const { return mPtr != nullptr; }
  void Reset() {
    if (T* p = std::exchange(mPtr, nullptr)) p->Release();
  }
  T** Receive() {
    Reset();
    return &mPtr;
  }
  void** ReceiveVoid() { return reinterpret_cast<void**>(Receive()); }

 private:
  T* mPtr = nullptr;
};

// An owned BSTR (SysFreeString).
class ScopedBstr {
 public:
  ScopedBstr() = default;
  explicit ScopedBstr(const wchar_t* aText, UINT aLength)
      : mBstr(SysAllocStringLen(aText, aLength)) {}
  ScopedBstr(const ScopedBstr&) = delete;
  ScopedBstr& operator=(const ScopedBstr&) = delete;
  ~ScopedBstr() { SysFreeString(mBstr); }

  BSTR Get() const { return mBstr; }
  BSTR* Receive() {
    SysFreeString(mBstr);
    mBstr = nullptr;
    return &mBstr;
  }

 private:
  BSTR mBstr = nullptr;
};

// An owned VARIANT (VariantClear).
class ScopedVariant {
 public:
  ScopedVariant() { VariantInit(&mVariant); }
  ScopedVariant(const ScopedVariant&) = delete;
  ScopedVariant& operator=(const ScopedVariant&) = delete;
  ~ScopedVariant() { VariantClear(&mVariant); }

  const VARIANT& Get() const { return mVariant; }
  VARIANT* Receive() {
    VariantClear(&mVariant);
    return &mVariant;
  }

 private:
  VARIANT mVariant;
};
