#include "tests/support/RegistryHistory.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "win/ScopedRegKey.h"

namespace {

const wchar_t kHistoryKey[] = L"Software\\GeckoTavloraToolbar\\History";

std::wstring ValueName(unsigned aIndex, const wchar_t* aField) {
  return L"history(" + std::to_wstring(aIndex) + L")." + aField;
}

void SetHistoryValue(HKEY aKey, unsigned aIndex, const wchar_t* aField,
                     const std::wstring& aText) {
  RegSetValueExW(aKey, ValueName(aIndex, aField).c_str(), 0, REG_SZ,
                 reinterpret_cast<const BYTE*>(aText.c_str()),
                 static_cast<DWORD>((aText.size() + 1) * sizeof(wchar_t)));
}

}  // namespace

std::optional<RegistryText> ReadHistoryValue(unsigned aIndex, const wchar_t* aField) {
  win::ScopedRegKey key;
  if (key.Open(HKEY_CURRENT_USER, kHistoryKey, KEY_QUERY_VALUE) != ERROR_SUCCESS)
    return std::nullopt;
  std::wstring name = ValueName(aIndex, aField);
  RegistryText value;
  std::vector<wchar_t> buffer(4096, L'\0');
  value.bytes = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
  LONG result = RegQueryValueExW(key.Get(), name.c_str(), nullptr, &value.type,
                                 reinterpret_cast<BYTE*>(buffer.data()), &value.bytes);
  if (result != ERROR_SUCCESS) return std::nullopt;
  value.text.assign(buffer.data(), wcsnlen(buffer.data(), value.bytes / sizeof(wchar_t)));
  return value;
}

void WriteHistoryValue(unsigned aIndex, const wchar_t* aField, const std::wstring& aText) {
  win::ScopedRegKey key;
  if (key.Create(HKEY_CURRENT_USER, kHistoryKey) != ERROR_SUCCESS) return;
  SetHistoryValue(key.Get(), aIndex, aField, aText);
}

void DeleteHistoryValue(unsigned aIndex, const wchar_t* aField) {
  win::ScopedRegKey key;
  if (key.Open(HKEY_CURRENT_USER, kHistoryKey, KEY_SET_VALUE) != ERROR_SUCCESS) return;
  RegDeleteValueW(key.Get(), ValueName(aIndex, aField).c_str());
}

std::optional<std::wstring> HistoryLink(unsigned aIndex) {
  std::optional<RegistryText> value = ReadHistoryValue(aIndex, L"image_link");
  if (!value) return std::nullopt;
  return value->text;
}

std::wstring SeededLink(unsigned aIndex, const std::wstring& aTag) {
  return L"http://img.tavlora.test/" + aTag + L"/" + std::to_wstring(aIndex) + L"/image.jpg";
}

void SeedHistory(unsigned aFirst, unsigned aCount, const std::wstring& aTag) {
  for (unsigned n = aFirst; n < aFirst + aCount; ++n) {
    std::wstring number = std::to_wstring(n);
    WriteHistoryValue(n, L"image_name", aTag + number + L".jpg");
    WriteHistoryValue(n, L"image_link", SeededLink(n, aTag));
    WriteHistoryValue(n, L"thumb_link", L"http://img.tavlora.test/" + aTag + number + L"t.jpg");
    WriteHistoryValue(n, L"ad_link", L"http://www.tavlora.test/" + aTag + number);
  }
}

bool HistoryEntryGone(unsigned aIndex) {
  for (const wchar_t* field : {L"image_name", L"image_link", L"thumb_link", L"ad_link"})
    if (ReadHistoryValue(aIndex, field)) return false;
  return true;
}

size_t RegistryHistoryEntries() {
  win::ScopedRegKey key;
  size_t count = 0;
  if (key.Open(HKEY_CURRENT_USER, kHistoryKey, KEY_READ) != ERROR_SUCCESS) return 0;
  for (;; ++count) {
    const std::wstring name = ValueName(static_cast<unsigned>(count), L"image_link");
    if (RegQueryValueExW(key.Get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
      break;
  }
  return count;
}

std::wstring RegistryHistoryValue(unsigned aIndex, const wchar_t* aField) {
  win::ScopedRegKey key;
  if (key.Open(HKEY_CURRENT_USER, kHistoryKey, KEY_READ) != ERROR_SUCCESS) return std::wstring();
  const std::wstring name = ValueName(aIndex, aField);
  wchar_t text[1024] = {};
  DWORD size = sizeof(text) - sizeof(wchar_t);
  DWORD type = 0;
  const LONG result = RegQueryValueExW(key.Get(), name.c_str(), nullptr, &type,
                                       reinterpret_cast<BYTE*>(text), &size);
  return result == ERROR_SUCCESS && type == REG_SZ ? std::wstring(text) : std::wstring();
}

void WriteRegistryHistoryEntry(unsigned aIndex, const std::wstring& aName,
                               const std::wstring& aImageLink, const std::wstring& aThumbLink,
                               const std::wstring& aAdLink) {
  win::ScopedRegKey key;
  ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, kHistoryKey, KEY_WRITE));
  const std::pair<const wchar_t*, const std::wstring*> values[] = {
      {L"image_name", &aName},
      {L"image_link", &aImageLink},
      {L"thumb_link", &aThumbLink},
      {L"ad_link", &aAdLink},
  };
  for (const auto& value : values) SetHistoryValue(key.Get(), aIndex, value.first, *value.second);
}
