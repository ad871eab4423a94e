// The toolbar's upload history as it lies in the real registry: values
// "history(n).FIELD" (image_name, image_link, thumb_link, ad_link) under the
// toolbar's History key of the current user.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

// A registry value of history entry aIndex (field "image_link" etc.).
struct RegistryText {
  DWORD type = 0;
  DWORD bytes = 0;
  std::wstring text;
};
std::optional<RegistryText> ReadHistoryValue(unsigned aIndex, const wchar_t* aField);
void WriteHistoryValue(unsigned aIndex, const wchar_t* aField, const std::wstring& aText);
void DeleteHistoryValue(unsigned aIndex, const wchar_t* aField);
// The image link of entry aIndex, or nullopt.
std::optional<std::wstring> HistoryLink(unsigned aIndex);
// Writes entries aFirst .. aFirst + aCount - 1 with name, image, thumb and ad
// links made from aTag and the entry number ("E3" ...).
void SeedHistory(unsigned aFirst, unsigned aCount, const std::wstring& aTag = L"E");
// The image link SeedHistory writes for entry n with tag aTag.
std::wstring SeededLink(unsigned aIndex, const std::wstring& aTag = L"E");
// True when none of the four values of entry aIndex exists.
bool HistoryEntryGone(unsigned aIndex);

// Entries of the history in the registry (values "history(n).image_link").
size_t RegistryHistoryEntries();
// Value "history(aIndex).aField" of the history in the registry; empty when
// it is missing.
std::wstring RegistryHistoryValue(unsigned aIndex, const wchar_t* aField);
// Writes the four values of history entry aIndex.
void WriteRegistryHistoryEntry(unsigned aIndex, const std::wstring& aName,
                               const std::wstring& aImageLink, const std::wstring& aThumbLink,
                               const std::wstring& aAdLink);
