// Categories of (entry, value) pairs. Entries added with persist are written
// to the profile's category file and read back at the next start.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/runtime/HostObject.h"
#include "host/runtime/NotImplemented.h"
#include "platform/nsICategoryManager.h"

class CategoryManager final : public HostObject<nsICategoryManager> {
 public:
  // aFile: the persistent store; empty keeps everything in memory.
  explicit CategoryManager(std::wstring aFile);

  NS_IMETHOD GetCategoryEntry(const char* aCategory, const char* aEntry,
                              char** aResult) override;
  NS_IMETHOD AddCategoryEntry(const char* aCategory, const char* aEntry,
                              const char* aValue, PRBool aPersist, PRBool aReplace,
                              char** aPrevious) override;
  NS_IMETHOD DeleteCategoryEntry(const char* aCategory, const char* aEntry,
                                 PRBool aPersist) override;
  NS_IMETHOD DeleteCategory(const char* aCategory) override;
  NS_IMETHOD EnumerateCategory(const char* aCategory,
                               nsISimpleEnumerator** aResult) override;

  struct Entry {
    std::string name;
    std::string value;
    bool persistent;
  };
  // Entries of aCategory in insertion order.
  std::vector<Entry> Entries(const std::string& aCategory) const;

  // What nothing here calls.
  HOST_NOT_IMPLEMENTED(EnumerateCategories(nsISimpleEnumerator**))

 private:
  void Load();
  void Save() const;

  std::wstring mFile;
  std::map<std::string, std::vector<Entry>> mCategories;
};
