// The platform allocator: memory handed to the host or received from it,
// through the host's memory manager (nsIMemory).
#pragma once

#include <cstddef>

class nsMemory {
 public:
  // Null when out of memory or without a host.
  static void* Alloc(size_t aSize);
  static void* Realloc(void* aPtr, size_t aSize);
  static void Free(void* aPtr);
  // A copy of aSize bytes; null when out of memory.
  static void* Clone(const void* aPtr, size_t aSize);
  // A zero-terminated copy of aText; null for a null text or out of memory.
  static char* CloneString(const char* aText);
};
