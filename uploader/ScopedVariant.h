// An owned VARIANT, cleared with VariantClear when destroyed.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <new>
#include <string>

class CScopedVariant {
 public:
  CScopedVariant() { VariantInit(&mValue); }
  // A VT_BSTR holding aText; raises std::bad_alloc when it cannot be made.
  static CScopedVariant FromText(const std::wstring& aText);
  CScopedVariant(CScopedVariant&& aOther) noexcept : CScopedVariant() {
    mValue = aOther.mValue;
    VariantInit(&aOther.mValue);
  }
  CScopedVariant& operator=(CScopedVariant&& aOther) noexcept {
    if (this != &aOther) {
      Clear();
      mValue = aOther.mValue;
      VariantInit(&aOther.mValue);
    }
    return *this;
  }
  CScopedVariant(const CScopedVariant&) = delete;
  CScopedVariant& operator=(const CScopedVariant&) = delete;
  ~CScopedVariant() { Clear(); }

  const VARIANT& Get() const { return mValue; }
  // For out-parameters: clears the current value first.
  VARIANT* Receive() {
    Clear();
    return &mValue;
  }
  void Clear() {
    const DWORD error = GetLastError();
    VariantClear(&mValue);
    SetLastError(error);
  }

 private:
  VARIANT mValue;
};

inline CScopedVariant CScopedVariant::FromText(const std::wstring& aText) {
  CScopedVariant value;
  BSTR text = SysAllocStringLen(aText.data(), static_cast<UINT>(aText.size()));
  if (!text) throw std::bad_alloc();
  V_VT(value.Receive()) = VT_BSTR;
  V_BSTR(&value.mValue) = text;
  return value;
}
