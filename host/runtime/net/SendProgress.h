// How far the body of the request being sent has gone, for a front end
// that shows a person the bytes of a long upload (the command-line host).
// The count is what WinHTTP has taken of the body, chunk by chunk, as the
// exchange's thread hands it over; read from any thread.
#pragma once

#include <windows.h>

namespace SendProgress {

struct Snapshot {
  unsigned serial = 0;   // which body: one more for each body begun
  bool sending = false;  // its exchange is still sending it
  DWORD sent = 0;        // bytes of it taken so far
  DWORD total = 0;       // its length
  DWORD beganTick = 0;   // GetTickCount when its sending began
};

// By the exchange that sends a body, from its own thread.
void Began(DWORD aTotal);
void Advanced(DWORD aSent);
void Ended();

// The latest body's state.
Snapshot Current();

}  // namespace SendProgress
