// What one run cost the host, for benchmarks: with TAVLORA_TIMING set in
// the environment, the time from handing the files to the module to the
// run's end, and the process's memory before and at its peak, as one line
// on standard error:
//   tavlora: timing run_ms=812.4 baseline_kb=51200 peak_kb=358400
#pragma once

#include <windows.h>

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
};
