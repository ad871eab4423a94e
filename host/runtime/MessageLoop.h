// The user-interface thread's message loop: a hidden message window that
// carries timers and tasks posted from other threads.
#pragma once

#include <windows.h>

#include <functional>

namespace MessageLoop {

// Creates the hidden window on the calling (user-interface) thread.
bool Initialize();
void Shutdown();
HWND Window();

// Runs aTask on the user-interface thread; callable from any thread.
bool PostTask(std::function<void()> aTask);

// How long the tasks posted from other threads waited between PostTask and
// their start, for the host's timing figures: the count and the sum since
// the process began (user-interface thread only).
struct TaskWaits {
  unsigned count = 0;
  double totalMs = 0;
};
TaskWaits TaskWaitsSoFar();

// Dispatches messages until aDone returns true or aTimeoutMs passes.
// Returns aDone's last answer.
bool RunUntil(const std::function<bool()>& aDone, DWORD aTimeoutMs);

// Dispatches what is queued now, without waiting.
void RunPending();

// Timer callbacks: a window-timer id and the function it calls.
UINT_PTR StartTimer(UINT aDelayMs, std::function<void()> aCallback);
void StopTimer(UINT_PTR aId);

}  // namespace MessageLoop
