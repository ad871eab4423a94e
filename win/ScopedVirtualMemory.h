// Pages reserved and committed with VirtualAlloc, released with VirtualFree.
#pragma once

#include "win/ScopedGeneric.h"

namespace win {

struct VirtualMemoryTraits {
  using Handle = void*;
  static Handle Null() { return nullptr; }
  static bool IsValid(Handle aBlock) { return aBlock != nullptr; }
  static void Close(Handle aBlock) { ::VirtualFree(aBlock, 0, MEM_RELEASE); }
};

using ScopedVirtualMemory = ScopedGeneric<VirtualMemoryTraits>;

}  // namespace win
