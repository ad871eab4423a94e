// The sign of life of a host that runs one command on its own (not the
// resident host, which says so over its channel): while the host's message
// loop runs, the file that TAVLORA_ALIVE_FILE names (a Unix path) gets a new
// modification time every second. ./tavlora's client ends a host whose file
// stays old for --timeout seconds (plus a grace).
#pragma once

#include <windows.h>

#include "win/ScopedHandle.h"

class AliveSignal {
 public:
  // Starts the signal, after the runtime's message loop exists; nothing
  // when the variable is not set.
  AliveSignal();
  ~AliveSignal();
  AliveSignal(const AliveSignal&) = delete;
  AliveSignal& operator=(const AliveSignal&) = delete;

 private:
  void Touch();

  win::ScopedHandle mFile;
  UINT_PTR mTimer = 0;
};
