#include "host/cli/Interrupt.h"

#include <windows.h>

#include <atomic>

#include "host/runtime/MessageLoop.h"

namespace Interrupt {
namespace {

std::atomic<bool> gRequested{false};
std::function<void()> gHandler;  // user-interface thread only

// A task posted before a Reset finds nothing requested and does nothing.
void RunHandler() {
  if (gHandler && gRequested) {
    std::function<void()> handler = gHandler;
    handler();
  }
}

BOOL WINAPI OnConsoleEvent(DWORD aEvent) {
  if (aEvent != CTRL_C_EVENT && aEvent != CTRL_BREAK_EVENT) return FALSE;
  Request();
  return TRUE;  // the host ends the run and exits by itself
}

}  // namespace

void Install() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

bool Requested() { return gRequested; }

void Request() {
  gRequested = true;
  MessageLoop::PostTask(RunHandler);
}

void Reset() { gRequested = false; }

bool HasHandler() { return static_cast<bool>(gHandler); }

void OnInterrupt(std::function<void()> aHandler) {
  gHandler = std::move(aHandler);
  if (gHandler && gRequested) MessageLoop::PostTask(RunHandler);
}

}  // namespace Interrupt
