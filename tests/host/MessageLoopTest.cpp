// The host's user-interface thread as a browser's is: its windowing stays
// set up from one window of the module to the next, and the answers that
// other threads post are timed from their post to their start.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "host/runtime/MessageLoop.h"
#include "tests/support/TestHost.h"
#include "win/ScopedHandle.h"

namespace {

struct ClassCount {
  const wchar_t* name;
  size_t count;
};

BOOL CALLBACK CountClass(HWND aWindow, LPARAM aCount) {
  auto* count = reinterpret_cast<ClassCount*>(aCount);
  wchar_t name[64] = L"";
  GetClassNameW(aWindow, name, 64);
  if (_wcsicmp(name, count->name) == 0) ++count->count;
  return TRUE;
}

// The top-level windows of this thread whose class is aName.
size_t ThreadWindowsOfClass(const wchar_t* aName) {
  ClassCount count{aName, 0};
  EnumThreadWindows(GetCurrentThreadId(), CountClass, reinterpret_cast<LPARAM>(&count));
  return count.count;
}

class MessageLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(NS_OK, mHost.Start(false)); }
  TestHost mHost;
};

TEST_F(MessageLoopTest, TheThreadKeepsItsWindowingWhenAWindowOfTheModuleGoes) {
  // As a run's progress window comes and goes.
  HWND popup = CreateWindowExW(0, L"Static", L"run", WS_POPUP | WS_VISIBLE, 0, 0, 200, 50, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, popup);
  MessageLoop::RunPending();
  const size_t imeWindows = ThreadWindowsOfClass(L"IME");
  if (imeWindows == 0) {
    DestroyWindow(popup);
    GTEST_SKIP() << "no input-method window on this system";
  }
  DestroyWindow(popup);
  MessageLoop::RunPending();
  EXPECT_EQ(imeWindows, ThreadWindowsOfClass(L"IME"))
      << "the thread's input-method window went with the window";

  // The host's own window is hidden, and ends with the host, restarts too.
  const size_t hostWindows = ThreadWindowsOfClass(L"TavloraHostMessageWindow");
  EXPECT_EQ(1u, hostWindows);
  mHost.Quit();
  EXPECT_EQ(0u, ThreadWindowsOfClass(L"TavloraHostMessageWindow"));
  ASSERT_EQ(NS_OK, mHost.Start(false));
  EXPECT_EQ(hostWindows, ThreadWindowsOfClass(L"TavloraHostMessageWindow"));
  for (HWND window = FindWindowW(L"TavloraHostMessageWindow", nullptr); window;
       window = FindWindowExW(nullptr, window, L"TavloraHostMessageWindow", nullptr))
    EXPECT_FALSE(IsWindowVisible(window));
}

TEST_F(MessageLoopTest, TasksOfOtherThreadsCountTheTimeTheyWaitedForThisThread) {
  const MessageLoop::TaskWaits before = MessageLoop::TaskWaitsSoFar();
  bool ran = false;
  win::ScopedHandle posted(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  ASSERT_TRUE(posted.Get());
  std::thread worker([&] {
    MessageLoop::PostTask([&] { ran = true; });
    SetEvent(posted.Get());
  });
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(posted.Get(), 5000));
  worker.join();
  // The thread is busy for a while before it takes the task.
  constexpr DWORD kBusyMs = 50;
  Sleep(kBusyMs);
  // A task of this thread itself waits for nobody.
  MessageLoop::PostTask([] {});
  ASSERT_TRUE(MessageLoop::RunUntil([&] { return ran; }, 5000));
  MessageLoop::RunPending();

  const MessageLoop::TaskWaits after = MessageLoop::TaskWaitsSoFar();
  EXPECT_EQ(before.count + 1, after.count);
  EXPECT_GE(after.totalMs - before.totalMs, kBusyMs - 1.0);
}

}  // namespace
