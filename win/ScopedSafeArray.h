// An owned SAFEARRAY (SafeArrayDestroy) and a lock of its data
// (SafeArrayAccessData / SafeArrayUnaccessData).
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <utility>

#include "win/ScopedGeneric.h"

namespace win {

struct SafeArrayTraits {
  using Handle = SAFEARRAY*;
  static Handle Null() { return nullptr; }
  static bool IsValid(Handle aArray) { return aArray != nullptr; }
  static void Close(Handle aArray) { ::SafeArrayDestroy(aArray); }
};

using ScopedSafeArray = ScopedGeneric<SafeArrayTraits>;

// Holds the array's data locked from construction to Unlock or destruction.
// The array itself is not owned.
class ScopedSafeArrayLock {
 public:
  explicit ScopedSafeArrayLock(SAFEARRAY* aArray) : mArray(aArray) {
    mResult = aArray ? ::SafeArrayAccessData(aArray, &mData) : E_INVALIDARG;
    if (FAILED(mResult)) {
      mArray = nullptr;
      mData = nullptr;
    }
  }
  ScopedSafeArrayLock(const ScopedSafeArrayLock&) = delete;
  ScopedSafeArrayLock& operator=(const ScopedSafeArrayLock&) = delete;
  ~ScopedSafeArrayLock() { Unlock(); }

  // The result of SafeArrayAccessData; E_INVALIDARG for a null array.
  HRESULT Result() const { return mResult; }
  bool IsLocked() const { return mArray != nullptr; }
  void* Data() const { return mData; }
  template <class T>
  T* DataAs() const {
    return static_cast<T*>(mData);
  }

  // Releases the lock now: the result of SafeArrayUnaccessData (S_OK when
  // nothing is locked).
  HRESULT Unlock() {
    if (!mArray) return S_OK;
    SAFEARRAY* array = std::exchange(mArray, nullptr);
    mData = nullptr;
    const DWORD error = GetLastError();
    const HRESULT result = ::SafeArrayUnaccessData(array);
    SetLastError(error);
    return result;
  }

 private:
  SAFEARRAY* mArray;
  void* mData = nullptr;
  HRESULT mResult;
};

}  // namespace win
