/*
 * Converts between local paths and file URLs, and packs a list of either into a string array. Both
 * conversions test the prefix first, so text already in the wanted form passes through unchanged.
 */
#include "commands/FileUrls.h"

#include <new>

#include "commands/TextUtils.h"
#include "formats/AnsiText.h"

namespace {

const char kFileUrlPrefix[] = "file:///";
constexpr std::size_t kFileUrlPrefixLength = sizeof(kFileUrlPrefix) - 1;

}  // namespace

bool IsFileUrl(const std::string& aText) { return StartsWithNoCase(aText, kFileUrlPrefix); }

std::string EnsureFileUrl(std::string aText) {
  if (!IsFileUrl(aText)) aText.insert(0, kFileUrlPrefix);
  return aText;
}

std::string FileUrlToPath(std::string aText) {
  if (!IsFileUrl(aText)) return aText;
  aText.erase(0, kFileUrlPrefixLength);
  // Slashes turn before the escapes are decoded, so a slash written as %2F stays one: "a/b%2Fc"
  // becomes "a\b/c".
  for (std::size_t pos = MbFind(aText, '/'); pos != std::string::npos;
       pos = MbFind(aText, '/', pos + 1))
    aText[pos] = '\\';
  return PercentDecode(std::move(aText));
}

win::ScopedSafeArray PathsToUrlArray(const std::vector<std::string>& aList) {
  win::ScopedSafeArray array(SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(aList.size())));
  if (!array) throw std::bad_alloc();
  win::ScopedSafeArrayLock data(array.Get());
  if (FAILED(data.Result())) throw std::bad_alloc();
  BSTR* items = data.DataAs<BSTR>();
  for (std::size_t i = 0; i < aList.size(); ++i) {
    const std::string& entry = aList[i];
    // A new vector's elements start as null, so a skipped entry stays null.
    if (entry.empty()) continue;
    const bool isUrl = StartsWithNoCase(entry, "file:///") ||
                       StartsWithNoCase(entry, "http://") || StartsWithNoCase(entry, "ftp://");
    const std::wstring wide = AnsiToWide(isUrl ? entry : EnsureFileUrl(entry));
    // The array owns the string from here on.
    items[i] = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    if (!items[i]) throw std::bad_alloc();
  }
  // A locked array cannot be destroyed, so the lock ends before the caller gets it.
  data.Unlock();
  return array;
}
