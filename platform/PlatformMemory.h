// An owner of a block from the platform allocator (nsMemory): memory the host
// hands to the module or the module hands to the host, freed with the same
// allocator when the owner goes unless it was taken first.
#pragma once

#include <utility>

#include "platform/ComPtr.h"
#include "platform/glue.h"
#include "platform/nsIMemory.h"
#include "platform/nsMemory.h"

class PlatformMemory {
 public:
  PlatformMemory() = default;
  explicit PlatformMemory(char* aBlock) : mBlock(aBlock) {}
  PlatformMemory(PlatformMemory&& aOther) noexcept : mBlock(aOther.Take()) {}
  PlatformMemory& operator=(PlatformMemory&& aOther) noexcept {
    if (this != &aOther) Reset(aOther.Take());
    return *this;
  }
  PlatformMemory(const PlatformMemory&) = delete;
  PlatformMemory& operator=(const PlatformMemory&) = delete;
  ~PlatformMemory() { Reset(); }

  char* Get() const { return mBlock; }
  explicit operator bool() const { return mBlock != nullptr; }

  // Gives up ownership: whoever gets the block frees it with nsMemory.
  char* Take() { return std::exchange(mBlock, nullptr); }

  // Frees what is held and takes aBlock.
  void Reset(char* aBlock = nullptr) {
    char* old = std::exchange(mBlock, aBlock);
    if (old && old != aBlock) nsMemory::Free(old);
  }

  // For out-parameters: frees what is held first.
  char** Receive() {
    Reset();
    return &mBlock;
  }

 private:
  char* mBlock = nullptr;
};

// Asks the platform allocator to give back what it keeps for later
// requests (such as the last large block freed): for the end of a piece of
// work that used large blocks. Nothing without a host.
inline void MinimizePlatformMemory() {
  const auto get =
      reinterpret_cast<NS_GetMemoryManagerFunc>(glue::FindHostEntry("NS_GetMemoryManager"));
  ComPtr<nsIMemory> memory;
  if (get && NS_SUCCEEDED(get(memory.Receive())) && memory) memory->HeapMinimize(PR_TRUE);
}
