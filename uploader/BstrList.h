// Reading the lists and texts that reach a strategy as OLE VARIANTs: a BSTR
// or a one-dimensional vector of BSTR, by value or by reference.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <optional>
#include <string>
#include <vector>

// The VARIANT's BSTR, or nothing when it does not hold one (type VT_BSTR,
// alone or by reference). A null BSTR is a held null.
std::optional<BSTR> VariantBstr(const VARIANT& aValue);
// The VARIANT's vector of BSTR (VT_ARRAY | VT_BSTR, alone or by reference),
// or nothing.
std::optional<SAFEARRAY*> VariantBstrArray(const VARIANT& aValue);

// The text of a BSTR up to its first zero, in the thread's ANSI code page;
// empty for null. Raises std::bad_alloc when it cannot be converted.
std::string BstrToAnsi(BSTR aText);
// Every element of a one-dimensional vector of BSTR, from its lower to its
// upper bound; null elements give empty texts. False (and aList unchanged)
// when the array cannot be read.
bool ReadBstrArray(SAFEARRAY* aArray, std::vector<std::string>& aList);
