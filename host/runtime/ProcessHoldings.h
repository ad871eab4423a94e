// What this process holds, counted the long way: Wine's own counters of a
// process's handles and private bytes come back 0.
#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

// The values of this process's open handles. Handles are given out lowest
// free value first, so the search ends after aUnusedRun unused values.
std::vector<HANDLE> OpenHandles(ULONG_PTR aUnusedRun = 4 * 4096);
// The committed private memory of this process, region by region.
size_t CommittedPrivateBytes();
// The bytes of the blocks in use in every heap of this process: a leak
// shows here byte by byte, while the committed memory also holds the
// stacks of the threads the system's pools start and end as they see fit.
size_t HeapBytesInUse();
