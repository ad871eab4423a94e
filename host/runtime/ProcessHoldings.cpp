/*
 * Takes three independent, stateless counts by probing the process itself: candidate handle values
 * in turn, the address space region by region, and each heap block by block.
 */
#include "host/runtime/ProcessHoldings.h"

std::vector<HANDLE> OpenHandles(ULONG_PTR aUnusedRun) {
  std::vector<HANDLE> handles;
  for (ULONG_PTR value = 4, unused = 0; unused < aUnusedRun; value += 4) {
    DWORD flags = 0;
    if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) {
      handles.push_back(reinterpret_cast<HANDLE>(value));
      unused = 0;
    } else {
      // Counted in handle-value steps of 4, so the default run of 16384 ends the search after 4096
      // misses in a row.
      unused += 4;
    }
  }
  return handles;
}

size_t CommittedPrivateBytes() {
  size_t bytes = 0;
  MEMORY_BASIC_INFORMATION region = {};
  for (const char* at = nullptr;
       VirtualQuery(at, &region, sizeof region) == sizeof region && region.RegionSize;
       at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
    // Reserved regions, mapped files and images are left out.
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) bytes += region.RegionSize;
    // An end address that wraps past zero would restart the walk from the bottom.
    if (reinterpret_cast<ULONG_PTR>(region.BaseAddress) + region.RegionSize <
        reinterpret_cast<ULONG_PTR>(region.BaseAddress))
      break;
  }
  return bytes;
}

size_t HeapBytesInUse() {
  size_t bytes = 0;
  // The 16 spare slots leave room for heaps created between the two calls.
  std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
  heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
  for (HANDLE heap : heaps) {
    PROCESS_HEAP_ENTRY entry = {};
    // Keeps other threads from changing the heap during the walk.
    HeapLock(heap);
    while (HeapWalk(heap, &entry))
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) bytes += entry.cbData;
    HeapUnlock(heap);
  }
  return bytes;
}
