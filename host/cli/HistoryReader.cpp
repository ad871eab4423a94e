/*
 * Turns numbered groups of string values under one per-user registry key into rows. A key that
 * cannot be opened gives an empty list, not an error.
 */
#include "host/cli/HistoryReader.h"

#include <windows.h>

#include <string>

#include "host/runtime/Utf8.h"

namespace {

class ScopedKey {
 public:
  ~ScopedKey() {
    if (mKey) RegCloseKey(mKey);
  }
  HKEY* Receive() { return &mKey; }
  HKEY Get() const { return mKey; }

 private:
  HKEY mKey = nullptr;
};

std::optional<std::string> ReadValue(HKEY aKey, const std::wstring& aName) {
  DWORD type = 0, bytes = 0;
  // The first call only asks for type and size; a value that is not REG_SZ counts as absent.
  if (RegQueryValueExW(aKey, aName.c_str(), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
      type != REG_SZ)
    return std::nullopt;
  std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
  if (RegQueryValueExW(aKey, aName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&text[0]),
                       &bytes) != ERROR_SUCCESS)
    return std::nullopt;
  // The stored string may or may not include its terminator, so the length comes from the bytes
  // read and trailing nulls are dropped.
  text.resize(bytes / sizeof(wchar_t));
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return WideToUtf8(text);
}

}  // namespace

std::vector<HistoryRow> ReadHistoryFromRegistry() {
  std::vector<HistoryRow> rows;
  ScopedKey key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\GeckoTavloraToolbar\\History", 0, KEY_READ,
                    key.Receive()) != ERROR_SUCCESS)
    return rows;
  for (unsigned n = 0;; ++n) {
    std::wstring prefix = L"history(" + std::to_wstring(n) + L").";
    HistoryRow row;
    row.imageLink = ReadValue(key.Get(), prefix + L"image_link");
    // Only the image link is required: with links at 0, 1 and 3, two rows come back, and a row may
    // lack its other values.
    if (!row.imageLink) break;
    row.name = ReadValue(key.Get(), prefix + L"image_name");
    row.thumbLink = ReadValue(key.Get(), prefix + L"thumb_link");
    row.adLink = ReadValue(key.Get(), prefix + L"ad_link");
    rows.push_back(std::move(row));
  }
  return rows;
}
