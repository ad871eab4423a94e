#include "shell/ToolbarSettings.h"

#include <cwchar>
#include <optional>
#include <vector>

#include "platform/glue.h"
#include "platform/nsMemory.h"

namespace {

// The stored fields of a history entry, in the order they are written.
struct HistoryField {
  const wchar_t* valueName;
  CImageInfo::Text CImageInfo::*field;
};

const HistoryField kHistoryFields[] = {
    {TAVLORA_HISTORY_IMAGE_NAME, &CImageInfo::name},
    {TAVLORA_HISTORY_IMAGE_LINK, &CImageInfo::imageLink},
    {TAVLORA_HISTORY_THUMB_LINK, &CImageInfo::thumbLink},
    {TAVLORA_HISTORY_AD_LINK, &CImageInfo::adLink},
};

// A REG_SZ value as text; absent when it is missing or not a string. One
// query for the usual short value, a second only for a longer one.
CImageInfo::Text ReadStringValue(HKEY aKey, const std::wstring& aName) {
  std::vector<wchar_t> buffer(256, L'\0');
  for (;;) {
    DWORD type = 0;
    DWORD bytes = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
    const LONG result = RegQueryValueExW(aKey, aName.c_str(), nullptr, &type,
                                         reinterpret_cast<BYTE*>(buffer.data()), &bytes);
    if (result == ERROR_MORE_DATA) {
      buffer.assign(bytes / sizeof(wchar_t) + 2, L'\0');
      continue;
    }
    if (result != ERROR_SUCCESS || type != REG_SZ) return std::nullopt;
    // The stored text ends at its terminating zero, if it has one.
    const size_t chars = bytes / sizeof(wchar_t);
    return std::wstring(buffer.data(), wcsnlen(buffer.data(), chars));
  }
}

// The entry number of a history value name "history(N).FIELD", for the
// four fields only.
std::optional<PRUint32> HistoryIndexOf(const std::wstring& aName) {
  const std::wstring prefix = L"history(";
  if (aName.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  size_t at = prefix.size();
  unsigned long long index = 0;
  const size_t digits = at;
  while (at < aName.size() && aName[at] >= L'0' && aName[at] <= L'9' && at - digits < 10)
    index = index * 10 + static_cast<unsigned>(aName[at++] - L'0');
  if (at == digits || index > 0x7FFFFFFF || aName.compare(at, 2, L").") != 0) return std::nullopt;
  const std::wstring field = aName.substr(at + 2);
  for (const HistoryField& known : kHistoryFields)
    if (field == known.valueName) return static_cast<PRUint32>(index);
  return std::nullopt;
}

}  // namespace

std::wstring HistoryValueName(PRUint32 aIndex, const wchar_t* aField) {
  wchar_t name[64];
  swprintf(name, 64, L"history(%i).%ls", static_cast<int>(aIndex), aField);
  return name;
}

CToolbarSettings::CToolbarSettings() : CToolbarSettings(Stores::kAll) {}

CToolbarSettings::CToolbarSettings(Stores aStores) : mStores(aStores) {
  if (mStores == Stores::kAll) openKeys();
  if (NS_FAILED(glue::GetServiceManager(mServiceManager.Receive()))) return;
  if (!mServiceManager) return;
  if (NS_FAILED(mServiceManager->GetServiceByContractID("@mozilla.org/preferences-service;1",
                                                        nsIPrefService::GetIID(),
                                                        mPrefService.ReceiveVoid())) ||
      !mPrefService)
    return;
  if (NS_FAILED(mPrefService->GetBranch(TAVLORA_PREF_BRANCH, mPrefBranch.Receive())))
    mPrefBranch.Reset();
}

void CToolbarSettings::openKeys() {
  mHistoryKey.Reset();
  if (mToolbarKey.Create(HKEY_CURRENT_USER, TAVLORA_TOOLBAR_KEY) == ERROR_SUCCESS &&
      mToolbarKey.IsValid())
    mHistoryKey.Create(mToolbarKey.Get(), TAVLORA_HISTORY_SUBKEY);
}

void CToolbarSettings::reopenHistoryKeyIfGone() {
  if (mStores != Stores::kAll) return;
  if (mHistoryKey.IsValid() &&
      RegQueryInfoKeyW(mHistoryKey.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr, nullptr, nullptr) != ERROR_KEY_DELETED)
    return;
  openKeys();
}

PRInt32 CToolbarSettings::readIntPref(const char* aName, PRInt32 aDefault) const {
  if (!mPrefBranch) return aDefault;
  PRInt32 value = 0;
  if (NS_FAILED(mPrefBranch->GetIntPref(aName, &value))) return aDefault;
  return value;
}

bool CToolbarSettings::readBoolPref(const char* aName, bool aDefault) const {
  if (!mPrefBranch) return aDefault;
  PRBool value = PR_FALSE;
  if (NS_FAILED(mPrefBranch->GetBoolPref(aName, &value))) return aDefault;
  return value == 1;
}

void CToolbarSettings::writeIntPref(const char* aName, PRInt32 aValue) const {
  if (mPrefBranch) mPrefBranch->SetIntPref(aName, aValue);
}

void CToolbarSettings::writeBoolPref(const char* aName, bool aValue) const {
  if (mPrefBranch) mPrefBranch->SetBoolPref(aName, aValue ? PR_TRUE : PR_FALSE);
}

PRInt32 CToolbarSettings::readImageOptions() const {
  return readIntPref(TAVLORA_PREF_IMAGE_OPTIONS, kDefaultImageOptions);
}

PRInt32 CToolbarSettings::readLinkStyle() const {
  return readIntPref(TAVLORA_PREF_LINK_STYLE, kDefaultLinkStyle);
}

PRInt32 CToolbarSettings::readResize() const {
  return readIntPref(TAVLORA_PREF_RESIZE, kDefaultResize);
}

bool CToolbarSettings::readPublicStatus() const {
  return readBoolPref(TAVLORA_PREF_PUBLIC_STATUS, kDefaultPublicStatus);
}

bool CToolbarSettings::readSizeOnThumb() const {
  return readBoolPref(TAVLORA_PREF_SIZE_ON_THUMB, kDefaultSizeOnThumb);
}

std::string CToolbarSettings::readThumbSeparator() const {
  if (!mPrefBranch) return kDefaultThumbSeparator;
  char* value = nullptr;
  if (NS_FAILED(mPrefBranch->GetCharPref(TAVLORA_PREF_THUMB_SEPARATOR, &value)) || !value)
    return kDefaultThumbSeparator;
  std::string text;
  try {
    text = value;
  } catch (...) {
    nsMemory::Free(value);
    throw;
  }
  nsMemory::Free(value);
  return text;
}

void CToolbarSettings::writeLogged(bool aLogged) const {
  writeBoolPref(TAVLORA_PREF_LOGGED, aLogged);
}

CImageInfo CToolbarSettings::readHistoryEntry(PRUint32 aIndex) const {
  CImageInfo record;
  if (mHistoryKey.IsValid()) {
    for (const HistoryField& field : kHistoryFields)
      record.*field.field =
          ReadStringValue(mHistoryKey.Get(), HistoryValueName(aIndex, field.valueName));
  }
  record.MakeShortLink();
  return record;
}

void CToolbarSettings::writeHistoryEntry(PRUint32 aIndex, const CImageInfo& aRecord) const {
  writeHistoryEntry(aIndex, aRecord, nullptr);
}

void CToolbarSettings::writeHistoryEntry(PRUint32 aIndex, const CImageInfo& aRecord,
                                         const CImageInfo* aStored) const {
  if (!mHistoryKey.IsValid()) return;
  for (const HistoryField& field : kHistoryFields) {
    const CImageInfo::Text& text = aRecord.*field.field;
    // A value that already reads as wanted is left as it is.
    if (aStored && aStored->*field.field == text) continue;
    std::wstring name = HistoryValueName(aIndex, field.valueName);
    if (text) {
      // REG_SZ with its terminating zero: (characters + 1) * 2 bytes.
      RegSetValueExW(mHistoryKey.Get(), name.c_str(), 0, REG_SZ,
                     reinterpret_cast<const BYTE*>(text->c_str()),
                     static_cast<DWORD>((text->size() + 1) * sizeof(wchar_t)));
    } else {
      RegDeleteValueW(mHistoryKey.Get(), name.c_str());
    }
  }
}

void CToolbarSettings::deleteHistoryEntry(PRUint32 aIndex, const CImageInfo* aStored) const {
  if (!mHistoryKey.IsValid()) return;
  for (const HistoryField& field : kHistoryFields)
    if (!aStored || aStored->*field.field)
      RegDeleteValueW(mHistoryKey.Get(), HistoryValueName(aIndex, field.valueName).c_str());
}

std::optional<CImageInfo> CToolbarSettings::readExistingHistoryEntry(PRUint32 aIndex) const {
  if (!mHistoryKey.IsValid()) return std::nullopt;
  // The image link decides whether the entry exists; the other three values
  // are read only when it does.
  CImageInfo record;
  record.imageLink =
      ReadStringValue(mHistoryKey.Get(), HistoryValueName(aIndex, TAVLORA_HISTORY_IMAGE_LINK));
  if (!record.imageLink) return std::nullopt;
  for (const HistoryField& field : kHistoryFields)
    if (field.field != &CImageInfo::imageLink)
      record.*field.field =
          ReadStringValue(mHistoryKey.Get(), HistoryValueName(aIndex, field.valueName));
  return record;
}

void CToolbarSettings::removeHistoryEntry(PRUint32 aIndex) const {
  if (!mHistoryKey.IsValid()) return;
  PRUint32 j = aIndex;
  // Entry j as the shift read it one step before (unknown for the first):
  // only the values that change are written or deleted. A value of another
  // type than text reads as absent and may stay; every reader skips it.
  std::optional<CImageInfo> stored;
  while (std::optional<CImageInfo> next = readExistingHistoryEntry(j + 1)) {
    writeHistoryEntry(j, *next, stored ? &*stored : nullptr);
    stored = std::move(next);
    ++j;
  }
  deleteHistoryEntry(j, stored ? &*stored : nullptr);
}

void CToolbarSettings::removeHistoryEntriesFrom(PRUint32 aFirst) const {
  if (!mHistoryKey.IsValid()) return;
  // Names first: deleting while enumerating would skip values.
  std::vector<std::wstring> doomed;
  for (DWORD i = 0;; ++i) {
    wchar_t name[64];
    DWORD length = 64;
    const LONG result =
        RegEnumValueW(mHistoryKey.Get(), i, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_MORE_DATA) continue;  // a longer name is none of the history's
    // The end, or a key that cannot be read (deleted meanwhile): nothing
    // more to find.
    if (result != ERROR_SUCCESS) break;
    const std::wstring text(name, length);
    const std::optional<PRUint32> index = HistoryIndexOf(text);
    if (index && *index >= aFirst) doomed.push_back(text);
  }
  for (const std::wstring& name : doomed) RegDeleteValueW(mHistoryKey.Get(), name.c_str());
}

PRUint32 CToolbarSettings::historyValueCount() const {
  if (!mHistoryKey.IsValid()) return 0;
  DWORD values = 0;
  if (RegQueryInfoKeyW(mHistoryKey.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       &values, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
    return 0;
  return values;
}
