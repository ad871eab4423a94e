#include "host/cli/RunTiming.h"

#define PSAPI_VERSION 2
#include <psapi.h>

#include <cstdio>
#include <cstdlib>

#include "host/cli/CliContext.h"

namespace {

// The working set now and its peak so far, in bytes; zeros when unknown.
PROCESS_MEMORY_COUNTERS MemoryCounters() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof(counters);
  if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)))
    counters = PROCESS_MEMORY_COUNTERS{};
  return counters;
}

}  // namespace

RunTiming::RunTiming()
    : mWanted(std::getenv("TAVLORA_TIMING") != nullptr || Cli().options.verbose) {
  if (!mWanted) return;
  mBaseline = MemoryCounters().WorkingSetSize;
  mWaitsBefore = MessageLoop::TaskWaitsSoFar();
  QueryPerformanceCounter(&mStart);
}

void RunTiming::Report() {
  if (!mWanted || mReported) return;
  mReported = true;
  LARGE_INTEGER now{}, frequency{};
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  const double ms = frequency.QuadPart
                        ? 1000.0 * static_cast<double>(now.QuadPart - mStart.QuadPart) /
                              static_cast<double>(frequency.QuadPart)
                        : 0.0;
  const double handoverMs = MessageLoop::TaskWaitsSoFar().totalMs - mWaitsBefore.totalMs;
  std::fprintf(stderr, "tavlora: timing run_ms=%.1f baseline_kb=%lu peak_kb=%lu handover_ms=%.2f\n",
               ms, static_cast<unsigned long>(mBaseline / 1024),
               static_cast<unsigned long>(MemoryCounters().PeakWorkingSetSize / 1024), handoverMs);
}
