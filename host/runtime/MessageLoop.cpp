#include "host/runtime/MessageLoop.h"

#include <map>
#include <memory>

namespace MessageLoop {
namespace {

constexpr UINT kTaskMessage = WM_APP + 1;
const wchar_t kWindowClass[] = L"TavloraHostMessageWindow";

HWND gWindow = nullptr;
HWND gFrame = nullptr;
UINT_PTR gNextTimer = 1;
std::map<UINT_PTR, std::function<void()>> gTimers;
TaskWaits gTaskWaits;

// A posted task and, when another thread posted it, the moment it did.
struct PostedTask {
  std::function<void()> work;
  LARGE_INTEGER postedAt{};
};
DWORD gThread = 0;  // the user-interface thread

double MillisecondsSince(const LARGE_INTEGER& aStart) {
  LARGE_INTEGER now{}, frequency{};
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart ? 1000.0 * static_cast<double>(now.QuadPart - aStart.QuadPart) /
                                  static_cast<double>(frequency.QuadPart)
                            : 0.0;
}

LRESULT CALLBACK WindowProc(HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam) {
  if (aMessage == kTaskMessage) {
    std::unique_ptr<PostedTask> task(reinterpret_cast<PostedTask*>(aLParam));
    if (!task) return 0;
    if (task->postedAt.QuadPart) {
      ++gTaskWaits.count;
      gTaskWaits.totalMs += MillisecondsSince(task->postedAt);
    }
    if (task->work) task->work();
    return 0;
  }
  if (aMessage == WM_TIMER) {
    auto it = gTimers.find(aWParam);
    if (it != gTimers.end()) {
      // The callback may stop or start timers: call a copy.
      std::function<void()> callback = it->second;
      callback();
    }
    return 0;
  }
  return DefWindowProcW(aWindow, aMessage, aWParam, aLParam);
}

}  // namespace

bool Initialize() {
  if (gWindow) return true;
  gThread = GetCurrentThreadId();
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassW(&windowClass);
  gWindow = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  // A browser's user-interface thread keeps its top-level windows for the
  // life of the process; so does this one, with a hidden one. Without it
  // the thread's last window goes with each progress window, and every run
  // sets the thread's windowing up again (its input-method window, and
  // under Wine its display connection at first): some 3 ms a run, 10 ms
  // more at the first.
  gFrame = CreateWindowExW(WS_EX_TOOLWINDOW, kWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
  return gWindow != nullptr;
}

void Shutdown() {
  for (auto& timer : gTimers) KillTimer(gWindow, timer.first);
  gTimers.clear();
  if (gWindow) {
    RunPending();
    if (gFrame) DestroyWindow(gFrame);
    gFrame = nullptr;
    DestroyWindow(gWindow);
    gWindow = nullptr;
  }
}

HWND Window() { return gWindow; }

bool PostTask(std::function<void()> aTask) {
  if (!gWindow) return false;
  auto task = std::make_unique<PostedTask>();
  task->work = std::move(aTask);
  if (GetCurrentThreadId() != gThread) QueryPerformanceCounter(&task->postedAt);
  if (!PostMessageW(gWindow, kTaskMessage, 0, reinterpret_cast<LPARAM>(task.get())))
    return false;
  task.release();  // the window procedure owns it now
  return true;
}

TaskWaits TaskWaitsSoFar() { return gTaskWaits; }

void RunPending() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool RunUntil(const std::function<bool()>& aDone, DWORD aTimeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    RunPending();
    if (aDone()) return true;
    // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 gives 32 ms.
    DWORD elapsed = GetTickCount() - start;
    if (elapsed >= aTimeoutMs) return aDone();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, aTimeoutMs - elapsed, QS_ALLINPUT);
  }
}

UINT_PTR StartTimer(UINT aDelayMs, std::function<void()> aCallback) {
  if (!gWindow) return 0;
  UINT_PTR id = gNextTimer++;
  // The timer repeats, so the entry stays until StopTimer erases it.
  gTimers[id] = std::move(aCallback);
  SetTimer(gWindow, id, aDelayMs, nullptr);
  return id;
}

void StopTimer(UINT_PTR aId) {
  if (!aId) return;
  KillTimer(gWindow, aId);
  gTimers.erase(aId);
}

}  // namespace MessageLoop
