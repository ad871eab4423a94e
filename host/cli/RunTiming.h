// What one run cost the host, for benchmarks: with TAVLORA_TIMING set in
// the environment (or with -v), the time from handing the files to the module to the
// run's end, the process's memory before and at its peak, and how long the
// answers waited for the user-interface thread after the network's worker
// had them, as one line on standard error:
//   tavlora: timing run_ms=812.4 baseline_kb=51200 peak_kb=358400 handover_ms=0.31
#pragma once

#include <windows.h>

#include "host/runtime/MessageLoop.h"

class RunTiming {
 public:
  // Notes the start and the memory in use now.
  RunTiming();
  // Prints the line (once), if asked for.
  void Report();

 private:
  bool mWanted = false;
  bool mReported = false;
  LARGE_INTEGER mStart{};
  SIZE_T mBaseline = 0;
  MessageLoop::TaskWaits mWaitsBefore;
};
