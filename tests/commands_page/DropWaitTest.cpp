// The wait for a dropped file that is still empty: a 200 ms repeating timer
// uploads the whole drop once the file has content, and gives up silently
// after about 2.4 s.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "host/runtime/MessageLoop.h"
#include "platform/Services.h"
#include "tests/commands_page/PageCommandsFixture.h"

namespace {

struct DialogSearch {
  DWORD process;
  bool found;
};

BOOL CALLBACK FindShownDialog(HWND aWindow, LPARAM aParam) {
  auto* search = reinterpret_cast<DialogSearch*>(aParam);
  DWORD process = 0;
  GetWindowThreadProcessId(aWindow, &process);
  wchar_t name[16] = L"";
  GetClassNameW(aWindow, name, 16);
  if (process == search->process && IsWindowVisible(aWindow) && std::wstring(name) == L"#32770") {
    search->found = true;
    return FALSE;
  }
  return TRUE;
}

// Whether a dialog or message box of this process is shown.
bool AnyDialogShown() {
  DialogSearch search{GetCurrentProcessId(), false};
  EnumWindows(FindShownDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The host's timers fire as WM_TIMER messages of its hidden message window:
// the ids that fire while it is watched.
class HostTimerWatch {
 public:
  HostTimerWatch() {
    sFired.clear();
    sProcedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        MessageLoop::Window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Watch)));
  }
  ~HostTimerWatch() {
    SetWindowLongPtrW(MessageLoop::Window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sProcedure));
  }
  HostTimerWatch(const HostTimerWatch&) = delete;
  HostTimerWatch& operator=(const HostTimerWatch&) = delete;

  // The ids that fired since the last call.
  static std::set<WPARAM> TakeFired() {
    std::set<WPARAM> fired;
    fired.swap(sFired);
    return fired;
  }

 private:
  static LRESULT CALLBACK Watch(HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam) {
    if (aMessage == WM_TIMER) sFired.insert(aWParam);
    return CallWindowProcW(sProcedure, aWindow, aMessage, aWParam, aLParam);
  }
  static inline WNDPROC sProcedure = nullptr;
  static inline std::set<WPARAM> sFired;
};

class DropWaitTest : public PageCommandsTest {
 protected:
  nsresult Drop(const std::vector<std::wstring>& aPaths) {
    std::vector<const PRUnichar*> files;
    for (const std::wstring& path : aPaths) files.push_back(path.c_str());
    return Toolbar()->UploadDroppedFiles(files.data(), static_cast<PRUint32>(files.size()));
  }
  // The sent file names of the uploads so far.
  std::vector<std::string> UploadedNames() const {
    std::vector<std::string> names;
    for (const std::string& line : UploadLog()) names.push_back(LogFileName(line));
    return names;
  }
  // Pumps until an uploader runs; the milliseconds it took, or -1.
  long WaitForUploadStart(DWORD aTimeoutMs) {
    DWORD start = GetTickCount();
    if (!MessageLoop::RunUntil([this] { return RunningUploaders() > 0; }, aTimeoutMs)) return -1;
    return static_cast<long>(GetTickCount() - start);
  }
};

// A host timer that runs its action once, aDelayMs after it is made.
class HostTimerOnce {
 public:
  HostTimerOnce(UINT aDelayMs, std::function<void()> aAction) : mAction(std::move(aAction)) {
    mId = MessageLoop::StartTimer(aDelayMs, [this] {
      if (mFired) return;
      mFired = true;
      mAction();
    });
  }
  ~HostTimerOnce() { MessageLoop::StopTimer(mId); }
  HostTimerOnce(const HostTimerOnce&) = delete;
  HostTimerOnce& operator=(const HostTimerOnce&) = delete;
  bool fired() const { return mFired; }

 private:
  std::function<void()> mAction;
  UINT_PTR mId = 0;
  bool mFired = false;
};

// Drops whose first files are empty keep all their paths: once the watched
// file fills, every file of the drops goes up together, once.
struct KeptDrop {
  const char* name;
  // Each drop: its files, in order; a name starting with '-' is made empty
  // (and filled 500 ms after the first drop).
  std::vector<std::vector<std::wstring>> drops;
  std::vector<std::string> uploaded;
};

class KeptDropTest : public DropWaitTest, public ::testing::WithParamInterface<KeptDrop> {};

TEST_P(KeptDropTest, EveryFileGoesUpOnceWhenTheWaitEnds) {
  const KeptDrop& param = GetParam();
  std::vector<std::vector<std::wstring>> drops;
  std::vector<std::wstring> empty;
  for (const auto& names : param.drops) {
    std::vector<std::wstring> paths;
    for (const std::wstring& name : names) {
      if (name[0] == L'-') {
        paths.push_back(MakeEmptyFile(name.substr(1)));
        empty.push_back(paths.back());
      } else {
        paths.push_back(MakeImage(name));
      }
    }
    drops.push_back(std::move(paths));
  }
  ASSERT_EQ(NS_OK, Drop(drops[0]));
  EXPECT_EQ(0u, RunningUploaders()) << "an empty first file is waited for";
  // The later drops come while the wait runs, each 150 ms after the one before.
  std::vector<std::unique_ptr<HostTimerOnce>> later;
  std::vector<nsresult> laterResults(drops.size(), NS_ERROR_UNEXPECTED);
  for (size_t i = 1; i < drops.size(); ++i)
    later.push_back(std::make_unique<HostTimerOnce>(
        static_cast<UINT>(150 * i), [this, &drops, &laterResults, i] {
          laterResults[i] = Drop(drops[i]);
        }));
  HostTimerOnce fill(500, [&empty] {
    for (const std::wstring& path : empty) FillWithImage(path);
  });
  ASSERT_TRUE(MessageLoop::RunUntil(
      [&] { return fill.fired() && !UploadLog().empty() && RunningUploaders() == 0; }, 10000))
      << "the drop was never uploaded";
  for (size_t i = 1; i < drops.size(); ++i) EXPECT_EQ(NS_OK, laterResults[i]) << i;
  // No wait is left to upload anything a second time.
  HostTimerOnce settle(800, [] {});
  MessageLoop::RunUntil([&] { return settle.fired(); }, 5000);
  EXPECT_EQ(0u, RunningUploaders());
  EXPECT_EQ(param.uploaded, UploadedNames());
  ASSERT_TRUE(mScripts.WaitForLoads(10000));
}

INSTANTIATE_TEST_SUITE_P(
    Drops, KeptDropTest,
    ::testing::Values(
        KeptDrop{"TwoFilesFirstFillsLate",
                 {{L"-pending.png", L"ready.png"}},
                 {"pending.png", "ready.png"}},
        KeptDrop{"SecondDropDuringTheWait",
                 {{L"-early.png", L"early2.png"}, {L"-later.png", L"later2.png"}},
                 {"early.png", "early2.png", "later.png", "later2.png"}}),
    [](const ::testing::TestParamInfo<KeptDrop>& aInfo) { return std::string(aInfo.param.name); });

TEST_F(DropWaitTest, FileThatStaysEmptyIsGivenUpSilently) {
  std::wstring never = MakeEmptyFile(L"never.png");
  ASSERT_EQ(NS_OK, Drop({never}));
  // Twelve ticks of 200 ms: the wait is over before 3 s have passed.
  Pump(3000);
  FillWithImage(never);
  Pump(800);
  EXPECT_EQ(0u, RunningUploaders());
  EXPECT_TRUE(UploadLog().empty()) << UploadLog()[0];
  EXPECT_FALSE(AnyDialogShown()) << "giving up shows no message";
  EXPECT_TRUE(mScripts.windows().empty());

  // The given-up wait left the tick counter at 0: a new wait runs its full
  // time and still sees a file filled 1.6 s after its drop.
  std::wstring late = MakeEmptyFile(L"late.png");
  ASSERT_EQ(NS_OK, Drop({late}));
  Pump(1600);
  EXPECT_EQ(0u, RunningUploaders());
  FillWithImage(late);
  ASSERT_GE(WaitForUploadStart(1500), 0) << "the second wait ended early";
  ASSERT_TRUE(WaitForRunsToEnd());
  EXPECT_EQ((std::vector<std::string>{"late.png"}), UploadedNames());
  ASSERT_TRUE(mScripts.WaitForLoads(10000));
}

// The wait's timer calls back with the toolbar service as its closure: a
// service that goes while it waits stops its timer first.
TEST_F(DropWaitTest, AServiceThatGoesWhileItWaitsStopsItsTimer) {
  HostTimerWatch watch;
  Pump(300);
  const std::set<WPARAM> before = HostTimerWatch::TakeFired();
  std::wstring pending = MakeEmptyFile(L"orphan.png");
  {
    // An instance of its own, which nothing else holds.
    ComPtr<nsIToolbarService> other;
    ASSERT_EQ(NS_OK, CreateInstanceByContractID("@TavloraCorp/TavloraCom;1", other));
    const PRUnichar* files[] = {pending.c_str()};
    ASSERT_EQ(NS_OK, other->UploadDroppedFiles(files, 1));
    Pump(500);
  }
  std::set<WPARAM> waitTimers;
  for (WPARAM id : HostTimerWatch::TakeFired())
    if (!before.count(id)) waitTimers.insert(id);
  ASSERT_FALSE(waitTimers.empty()) << "the wait's timer never fired";

  FillWithImage(pending);
  Pump(800);
  for (WPARAM id : HostTimerWatch::TakeFired())
    EXPECT_EQ(0u, waitTimers.count(id))
        << "timer " << id << " still fires for a service that is gone";
  EXPECT_EQ(0u, RunningUploaders());
  EXPECT_TRUE(UploadLog().empty());
}

TEST_F(DropWaitTest, NewDropsWhileAWaitRuns) {
  // A drop with content goes up at once and leaves the running wait alone.
  std::wstring slow = MakeEmptyFile(L"slow.png");
  ASSERT_EQ(NS_OK, Drop({slow}));
  Pump(300);
  ASSERT_EQ(NS_OK, Drop({MakeImage(L"quick.png")}));
  EXPECT_EQ(1u, RunningUploaders()) << "the drop with content started at once";
  ASSERT_TRUE(WaitForRunsToEnd());
  FillWithImage(slow);
  ASSERT_GE(WaitForUploadStart(1500), 0) << "the first wait was lost";
  ASSERT_TRUE(WaitForRunsToEnd());
  Pump(600);
  EXPECT_EQ((std::vector<std::string>{"quick.png", "slow.png"}), UploadedNames());

  ASSERT_TRUE(mScripts.WaitForLoads(10000));
}

}  // namespace
