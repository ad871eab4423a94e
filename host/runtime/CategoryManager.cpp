/*
 * Keeps named categories of entries in memory and mirrors the persistent ones to a text file. The
 * constructor loads the file, and later changes that touch a persistent entry rewrite it whole
 * through Save. Lookups and enumeration work on the copy that Entries returns, so they do not see
 * changes made after it was taken.
 */
#include "host/runtime/CategoryManager.h"

#include <sstream>

#include "host/runtime/Enumerators.h"
#include "host/runtime/TextFile.h"
#include "platform/nsMemory.h"

// File format: one line per persistent entry, "category<TAB>entry<TAB>value".

CategoryManager::CategoryManager(std::wstring aFile) : mFile(std::move(aFile)) { Load(); }

void CategoryManager::Load() {
  std::string text;
  if (mFile.empty() || !TextFile::Read(mFile, text)) return;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // The first two tabs split the line and later ones belong to the value: "a<TAB>b<TAB>c<TAB>d"
    // gives category a, entry b, value "c<TAB>d". A line with fewer than two tabs is skipped.
    size_t first = line.find('\t');
    size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
    if (second == std::string::npos) continue;
    mCategories[line.substr(0, first)].push_back(
        {line.substr(first + 1, second - first - 1), line.substr(second + 1), true});
  }
}

void CategoryManager::Save() const {
  if (mFile.empty()) return;
  std::string text;
  // Categories come out in the map's sorted order, entries within one in insertion order, so Load
  // restores the order that Entries promises.
  for (const auto& category : mCategories)
    for (const Entry& entry : category.second)
      if (entry.persistent)
        text += category.first + "\t" + entry.name + "\t" + entry.value + "\n";
  TextFile::Write(mFile, text);
}

std::vector<CategoryManager::Entry> CategoryManager::Entries(
    const std::string& aCategory) const {
  auto it = mCategories.find(aCategory);
  return it == mCategories.end() ? std::vector<Entry>() : it->second;
}

NS_IMETHODIMP CategoryManager::GetCategoryEntry(const char* aCategory, const char* aEntry,
                                                char** aResult) {
  if (!aCategory || !aEntry || !aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  for (const Entry& entry : Entries(aCategory)) {
    if (entry.name != aEntry) continue;
    *aResult = nsMemory::CloneString(entry.value.c_str());
    return *aResult ? NS_OK : NS_ERROR_OUT_OF_MEMORY;
  }
  return NS_ERROR_NOT_AVAILABLE;
}

NS_IMETHODIMP CategoryManager::AddCategoryEntry(const char* aCategory, const char* aEntry,
                                                const char* aValue, PRBool aPersist,
                                                PRBool aReplace, char** aPrevious) {
  // Cleared before the argument checks, so aPrevious is null on failure and when the entry is new.
  if (aPrevious) *aPrevious = nullptr;
  if (!aCategory || !aEntry || !aValue) return NS_ERROR_NULL_POINTER;
  std::vector<Entry>& entries = mCategories[aCategory];
  for (Entry& entry : entries) {
    if (entry.name != aEntry) continue;
    // Without aReplace an existing entry keeps its value and the call fails, even if the new value
    // is the same.
    if (!aReplace) return NS_ERROR_INVALID_ARG;
    if (aPrevious) *aPrevious = nsMemory::CloneString(entry.value.c_str());
    bool wasPersistent = entry.persistent;
    entry.value = aValue;
    entry.persistent = aPersist != PR_FALSE;
    // An entry that was persistent and no longer is must also leave the file, or the next start
    // would bring the old value back.
    if (aPersist || wasPersistent) Save();
    return NS_OK;
  }
  entries.push_back({aEntry, aValue, aPersist != PR_FALSE});
  if (aPersist) Save();
  return NS_OK;
}

NS_IMETHODIMP CategoryManager::DeleteCategoryEntry(const char* aCategory, const char* aEntry,
                                                   PRBool aPersist) {
  if (!aCategory || !aEntry) return NS_ERROR_NULL_POINTER;
  auto category = mCategories.find(aCategory);
  if (category == mCategories.end()) return NS_OK;
  std::vector<Entry>& entries = category->second;
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->name != aEntry) continue;
    bool wasPersistent = it->persistent;
    entries.erase(it);
    // Erasing the category destroys the vector behind entries and it, which is why the persistent
    // flag is read beforehand and the loop ends here.
    if (entries.empty()) mCategories.erase(category);
    if (aPersist || wasPersistent) Save();
    break;
  }
  // Deleting an entry or category that does not exist counts as success.
  return NS_OK;
}

NS_IMETHODIMP CategoryManager::DeleteCategory(const char* aCategory) {
  if (!aCategory) return NS_ERROR_NULL_POINTER;
  if (mCategories.erase(aCategory)) Save();
  return NS_OK;
}

NS_IMETHODIMP CategoryManager::EnumerateCategory(const char* aCategory,
                                                 nsISimpleEnumerator** aResult) {
  if (!aCategory || !aResult) return NS_ERROR_NULL_POINTER;
  std::vector<std::string> names;
  // An unknown category gives an enumerator over no names rather than an error.
  for (const Entry& entry : Entries(aCategory)) names.push_back(entry.name);
  return ArrayEnumerator::OfNames(names).CopyTo(aResult);
}
