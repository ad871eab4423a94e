/*
 * Builds the VARIANTs that tests pass as arguments, each returned in a ScopedVariant. Text,
 * switches and arrays come from that class's factories; the null string and the number are written
 * field by field through Receive.
 */
#include "tests/support/TestVariants.h"

#include <oleauto.h>

#include <new>

#include "win/ScopedBstr.h"
#include "win/ScopedSafeArray.h"

win::ScopedVariant Text(const std::wstring& aText) { return win::ScopedVariant::FromText(aText); }

win::ScopedVariant NullBstr() {
  win::ScopedVariant value;
  V_VT(value.Receive()) = VT_BSTR;  // V_BSTR stays null
  return value;
}

win::ScopedVariant TextList(const std::vector<std::wstring>& aTexts) {
  // A list without texts becomes an array of no elements, not a null one.
  win::ScopedSafeArray array(SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(aTexts.size())));
  if (!array) throw std::bad_alloc();
  for (LONG i = 0; i < static_cast<LONG>(aTexts.size()); ++i) {
    // The array keeps a copy of its own.
    const win::ScopedBstr text = win::ScopedBstr::FromText(aTexts[static_cast<size_t>(i)]);
    // When this throws, the array wrapper still owns what was filled so far.
    if (FAILED(SafeArrayPutElement(array.Get(), &i, text.Get()))) throw std::bad_alloc();
  }
  return win::ScopedVariant::FromArray(array.Take(), VT_BSTR);
}

win::ScopedVariant Bool(bool aValue) { return win::ScopedVariant::FromBool(aValue); }

win::ScopedVariant Int(int aValue) {
  win::ScopedVariant value;
  VARIANT* out = value.Receive();
  V_VT(out) = VT_I4;
  V_I4(out) = aValue;
  return value;
}

win::ScopedVariant Empty() { return win::ScopedVariant(); }
