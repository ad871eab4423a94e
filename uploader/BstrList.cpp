/*
 * Unpacks OLE values into ANSI strings: the two Variant functions check the type and return the
 * pointer held inside, and the other two convert what it points to.
 */
#include "uploader/BstrList.h"

#include <oleauto.h>

#include "formats/AnsiText.h"
#include "win/ScopedSafeArray.h"

// The BSTR is not copied: it still belongs to the VARIANT, so the caller must not free it.
std::optional<BSTR> VariantBstr(const VARIANT& aValue) {
  if (V_VT(&aValue) == VT_BSTR) return V_BSTR(&aValue);
  if (V_VT(&aValue) == (VT_BSTR | VT_BYREF) && V_BSTRREF(&aValue)) return *V_BSTRREF(&aValue);
  return std::nullopt;
}

std::optional<SAFEARRAY*> VariantBstrArray(const VARIANT& aValue) {
  if (V_VT(&aValue) == (VT_ARRAY | VT_BSTR)) return V_ARRAY(&aValue);
  if (V_VT(&aValue) == (VT_ARRAY | VT_BSTR | VT_BYREF) && V_ARRAYREF(&aValue))
    return *V_ARRAYREF(&aValue);
  return std::nullopt;
}

std::string BstrToAnsi(BSTR aText) {
  if (!aText) return std::string();
  return WideToAnsi(std::wstring(aText));
}

bool ReadBstrArray(SAFEARRAY* aArray, std::vector<std::string>& aList) {
  if (!aArray || SafeArrayGetDim(aArray) != 1) return false;
  LONG lower = 0;
  LONG upper = -1;
  if (FAILED(SafeArrayGetLBound(aArray, 1, &lower)) ||
      FAILED(SafeArrayGetUBound(aArray, 1, &upper)))
    return false;
  win::ScopedSafeArrayLock data(aArray);
  if (FAILED(data.Result())) return false;
  const BSTR* elements = data.DataAs<const BSTR>();
  // Filled apart from aList, so an exception during conversion leaves the caller's list as it was.
  std::vector<std::string> list;
  // Bounds 1 to 3 give 3 elements; an empty array has its upper bound below the lower and gives 0.
  // The data pointer is indexed from 0 whatever the lower bound.
  const LONG count = upper >= lower ? upper - lower + 1 : 0;
  list.reserve(static_cast<std::size_t>(count));
  for (LONG i = 0; i < count; ++i) list.push_back(BstrToAnsi(elements[i]));
  aList = std::move(list);
  return true;
}
