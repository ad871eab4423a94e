// An owned VARIANT, cleared with VariantClear.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <new>
#include <string_view>

namespace win {

class ScopedVariant {
 public:
  ScopedVariant() { ::VariantInit(&mValue); }
  // A VT_BSTR holding a copy of aText; raises std::bad_alloc when it cannot
  // be made.
  static ScopedVariant FromText(std::wstring_view aText) {
    ScopedVariant value;
    BSTR text = ::SysAllocStringLen(aText.data(), static_cast<UINT>(aText.size()));
    if (!text) throw std::bad_alloc();
    V_VT(&value.mValue) = VT_BSTR;
    V_BSTR(&value.mValue) = text;
    return value;
  }
  // A VT_BOOL, VARIANT_TRUE (-1) or VARIANT_FALSE (0).
  static ScopedVariant FromBool(bool aValue) {
    ScopedVariant value;
    V_VT(&value.mValue) = VT_BOOL;
    V_BOOL(&value.mValue) = aValue ? VARIANT_TRUE : VARIANT_FALSE;
    return value;
  }
  // Adopts the array (VT_ARRAY | aElementType).
  static ScopedVariant FromArray(SAFEARRAY* aArray, VARTYPE aElementType) {
    ScopedVariant value;
    V_VT(&value.mValue) = static_cast<VARTYPE>(VT_ARRAY | aElementType);
    V_ARRAY(&value.mValue) = aArray;
    return value;
  }

  ScopedVariant(ScopedVariant&& aOther) noexcept : mValue(aOther.mValue) {
    ::VariantInit(&aOther.mValue);
  }
  ScopedVariant& operator=(ScopedVariant&& aOther) noexcept {
    if (this != &aOther) {
      Reset();
      mValue = aOther.mValue;
      ::VariantInit(&aOther.mValue);
    }
    return *this;
  }
  ScopedVariant(const ScopedVariant&) = delete;
  ScopedVariant& operator=(const ScopedVariant&) = delete;
  ~ScopedVariant() { Reset(); }

  const VARIANT& Get() const { return mValue; }
  VARTYPE Type() const { return V_VT(&mValue); }
  // Gives up ownership: the caller clears what is returned.
  VARIANT Take() {
    VARIANT value = mValue;
    ::VariantInit(&mValue);
    return value;
  }
  // Clears the value (VT_EMPTY).
  void Reset() {
    const DWORD error = GetLastError();
    ::VariantClear(&mValue);
    SetLastError(error);
  }
  // For out-parameters: clears the value first.
  VARIANT* Receive() {
    Reset();
    return &mValue;
  }

 private:
  VARIANT mValue;
};

}  // namespace win
