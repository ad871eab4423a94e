// The host's allocator: memory handed to the host or received from it.
#pragma once

#include <cstddef>

#include "platform/nsISupports.h"

class nsIMemory : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x59e7e77a, 0x38e4, 0x11d4, {0x8c, 0xf5, 0x00, 0x60, 0xb0, 0xfc, 0x14, 0xa3}})

  // Null when out of memory.
  NS_IMETHOD_(void*) Alloc(size_t aSize) = 0;
  NS_IMETHOD_(void*) Realloc(void* aPtr, size_t aNewSize) = 0;
  NS_IMETHOD_(void) Free(void* aPtr) = 0;
  // Gives unused memory back (aImmediate: now rather than soon).
  NS_IMETHOD HeapMinimize(PRBool aImmediate) = 0;
  NS_IMETHOD IsLowMemory(PRBool* aResult) = 0;
};
