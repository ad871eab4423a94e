// VARIANTs as the toolbar service and the scripts pass them to an uploader,
// each owned: texts, lists of texts, switches, numbers and the empty value.
#pragma once

#include <string>
#include <vector>

#include "win/ScopedVariant.h"

// A VT_BSTR holding a copy of aText.
win::ScopedVariant Text(const std::wstring& aText);
// A VT_BSTR holding a null BSTR.
win::ScopedVariant NullBstr();
// A VT_ARRAY | VT_BSTR one-dimensional array, lower bound 0, of aTexts.
win::ScopedVariant TextList(const std::vector<std::wstring>& aTexts);
// A VT_BOOL (VARIANT_TRUE / VARIANT_FALSE).
win::ScopedVariant Bool(bool aValue);
// A VT_I4.
win::ScopedVariant Int(int aValue);
// VT_EMPTY.
win::ScopedVariant Empty();
