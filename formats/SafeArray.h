// Owners of OLE safe arrays: the array itself (SafeArrayDestroy) and a lock
// of its data (SafeArrayUnaccessData).
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <utility>

class CSafeArray {
 public:
  CSafeArray() = default;
  explicit CSafeArray(SAFEARRAY* aArray) : mArray(aArray) {}
  CSafeArray(CSafeArray&& aOther) noexcept : mArray(aOther.Take()) {}
  CSafeArray& operator=(CSafeArray&& aOther) noexcept {
    if (this != &aOther) Reset(aOther.Take());
    return *this;
  }
  CSafeArray(const CSafeArray&) = delete;
  CSafeArray& operator=(const CSafeArray&) = delete;
  ~CSafeArray() { Reset(); }

  SAFEARRAY* Get() const { return mArray; }
  // Gives up ownership.
  SAFEARRAY* Take() { return std::exchange(mArray, nullptr); }
  void Reset(SAFEARRAY* aArray = nullptr) {
    if (mArray) {
      const DWORD error = GetLastError();
      SafeArrayDestroy(mArray);
      SetLastError(error);
    }
    mArray = aArray;
  }
  explicit operator bool() const { return mArray != nullptr; }

 private:
  SAFEARRAY* mArray = nullptr;
};

// Holds the data of an array locked from construction to Unaccess or
// destruction.
class CSafeArrayData {
 public:
  explicit CSafeArrayData(SAFEARRAY* aArray) : mArray(aArray) {
    mResult = SafeArrayAccessData(aArray, &mData);
    if (FAILED(mResult)) {
      mArray = nullptr;
      mData = nullptr;
    }
  }
  CSafeArrayData(const CSafeArrayData&) = delete;
  CSafeArrayData& operator=(const CSafeArrayData&) = delete;
  ~CSafeArrayData() { Unaccess(); }

  // The result of SafeArrayAccessData.
  HRESULT result() const { return mResult; }
  void* data() const { return mData; }

  // Releases the lock now: the result of SafeArrayUnaccessData (S_OK when
  // nothing was locked).
  HRESULT Unaccess() {
    if (!mArray) return S_OK;
    SAFEARRAY* array = std::exchange(mArray, nullptr);
    mData = nullptr;
    return SafeArrayUnaccessData(array);
  }

 private:
  SAFEARRAY* mArray;
  void* mData = nullptr;
  HRESULT mResult;
};
