// Named categories of (entry, value) pairs; persistent entries survive restarts.
#pragma once

#include "platform/nsISupports.h"

class nsISimpleEnumerator;

class nsICategoryManager : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xef008d72, 0x39cd, 0x4f59, {0xbc, 0xa5, 0x1d, 0xdc, 0x66, 0xf4, 0xf3, 0x70}})

  // aResult is allocated with nsMemory.
  NS_IMETHOD GetCategoryEntry(const char* aCategory, const char* aEntry,
                              char** aResult) = 0;
  // aPrevious (may be null) receives the replaced value, allocated with nsMemory.
  NS_IMETHOD AddCategoryEntry(const char* aCategory, const char* aEntry,
                              const char* aValue, PRBool aPersist,
                              PRBool aReplace, char** aPrevious) = 0;
  NS_IMETHOD DeleteCategoryEntry(const char* aCategory, const char* aEntry,
                                 PRBool aPersist) = 0;
  NS_IMETHOD DeleteCategory(const char* aCategory) = 0;
  // Elements answer nsISupportsCString with the entry names, in insertion order.
  NS_IMETHOD EnumerateCategory(const char* aCategory,
                               nsISimpleEnumerator** aResult) = 0;
};
