// Named categories of (entry, value) pairs; persistent entries survive restarts.
#pragma once

#include "platform/nsISupports.h"

class nsISimpleEnumerator;

class nsICategoryManager : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x3275b2cd, 0xaf6d, 0x429a, {0x80, 0xd7, 0xf0, 0xc5, 0x12, 0x03, 0x42, 0xac}})

  // aResult is allocated with nsMemory.
  NS_IMETHOD GetCategoryEntry(const char* aCategory, const char* aEntry, char** aResult) = 0;
  // aPrevious (may be null) receives the replaced value, allocated with nsMemory.
  NS_IMETHOD AddCategoryEntry(const char* aCategory, const char* aEntry, const char* aValue,
                              PRBool aPersist, PRBool aReplace, char** aPrevious) = 0;
  NS_IMETHOD DeleteCategoryEntry(const char* aCategory, const char* aEntry,
                                 PRBool aPersist) = 0;
  NS_IMETHOD DeleteCategory(const char* aCategory) = 0;
  // Elements answer nsISupportsCString with the entry names, in insertion order.
  NS_IMETHOD EnumerateCategory(const char* aCategory, nsISimpleEnumerator** aResult) = 0;
  NS_IMETHOD EnumerateCategories(nsISimpleEnumerator** aResult) = 0;
};
