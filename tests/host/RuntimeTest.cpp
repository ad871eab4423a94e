// The reference host's services on their own: preferences and categories
// that persist in the profile, observers in registration order, timers on
// the message loop, the document loader's masks, local files.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/runtime/Host.h"
#include "host/runtime/HostObject.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/Timer.h"
#include "platform/ComPtr.h"
#include "platform/Services.h"
#include "platform/SupportsWeakReference.h"
#include "platform/nsICategoryManager.h"
#include "platform/nsIFile.h"
#include "platform/nsIObserverService.h"
#include "platform/nsIPrefBranch.h"
#include "platform/nsIPrefService.h"
#include "platform/nsITimer.h"
#include "platform/nsIURI.h"
#include "platform/nsIWebProgress.h"
#include "platform/nsMemory.h"
#include "tests/support/LocationRecorder.h"
#include "tests/support/TestHost.h"
#include "win/ScopedHandle.h"

namespace {

// Records the topics it hears, prefixed with its name.
class RecordingObserver final : public HostObject<nsIObserver, nsSupportsWeakReference> {
 public:
  // The log is kept by reference, so it must outlive the observer. Several observers write to the
  // same one, which is what makes their relative order visible.
  RecordingObserver(std::vector<std::string>& aLog, std::string aName)
      : mLog(aLog), mName(std::move(aName)) {}
  NS_IMETHOD Observe(nsISupports*, const char* aTopic, const PRUnichar*) override {
    mLog.push_back(mName + ":" + aTopic);
    return NS_OK;
  }

 private:
  std::vector<std::string>& mLog;
  std::string mName;
};

// Gives each test its own started host, whose services the tests then look up by contract ID. The
// assertion in SetUp is fatal, so a test body doesn't run when the start fails.
class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(NS_OK, mHost.Start(false)); }
  TestHost mHost;
};

// Writes three preferences through one branch and reads them after a restart through a shorter
// root. The root is a plain prefix: "extensions.test." with "count" and "extensions." with
// "test.count" name the same preference.
TEST_F(RuntimeTest, PreferencesPersistInTheProfileAcrossStarts) {
  ComPtr<nsIPrefService> prefs;
  ASSERT_EQ(NS_OK, GetServiceByContractID("@mozilla.org/preferences-service;1", prefs));
  ComPtr<nsIPrefBranch> branch;
  ASSERT_EQ(NS_OK, prefs->GetBranch("extensions.test.", branch.Receive()));
  EXPECT_EQ(NS_OK, branch->SetIntPref("count", -7));
  EXPECT_EQ(NS_OK, branch->SetBoolPref("flag", 5));  // any non-zero is true
  EXPECT_EQ(NS_OK, branch->SetCharPref("text", "a \"quoted\"\nline"));
  // Both references are dropped first, so that none from the old run is held across the restart.
  branch.Reset();
  prefs.Reset();

  ASSERT_EQ(NS_OK, mHost.Restart(false));
  ASSERT_EQ(NS_OK, GetServiceByContractID("@mozilla.org/preferences-service;1", prefs));
  ASSERT_EQ(NS_OK, prefs->GetBranch("extensions.", branch.Receive()));
  PRInt32 count = 0;
  EXPECT_EQ(NS_OK, branch->GetIntPref("test.count", &count));
  EXPECT_EQ(-7, count);
  PRBool flag = PR_FALSE;
  EXPECT_EQ(NS_OK, branch->GetBoolPref("test.flag", &flag));
  // The 5 stored above comes back as 1, so the value is normalised and not kept as given.
  EXPECT_EQ(1, flag);
  char* text = nullptr;
  ASSERT_EQ(NS_OK, branch->GetCharPref("test.text", &text));
  EXPECT_STREQ("a \"quoted\"\nline", text);
  // The caller owns the returned string and releases it with the platform's allocator.
  nsMemory::Free(text);

  // Reading with the wrong type or a missing name fails and leaves the
  // caller's default alone.
  PRInt32 missing = 42;
  EXPECT_TRUE(NS_FAILED(branch->GetIntPref("test.flag", &missing)));
  EXPECT_TRUE(NS_FAILED(branch->GetIntPref("test.none", &missing)));
  EXPECT_EQ(42, missing);
}

// The two flags of AddCategoryEntry are what varies here: the first makes an entry persist, the
// second lets it replace an existing one. Two restarts separate what is in the profile from what
// is only in memory.
TEST_F(RuntimeTest, PersistentCategoryEntriesSurviveARestartOthersDoNot) {
  ComPtr<nsICategoryManager> categories;
  ASSERT_EQ(NS_OK, GetServiceByContractID("@mozilla.org/categorymanager;1", categories));
  char* previous = nullptr;
  EXPECT_EQ(NS_OK, categories->AddCategoryEntry("cat", "kept", "v1", PR_TRUE, PR_TRUE, &previous));
  EXPECT_EQ(nullptr, previous);
  // Replacing hands back the old value, which the caller must free; the first add had nothing to
  // replace and left a null pointer.
  EXPECT_EQ(NS_OK, categories->AddCategoryEntry("cat", "kept", "v2", PR_TRUE, PR_TRUE, &previous));
  ASSERT_NE(nullptr, previous);
  EXPECT_STREQ("v1", previous);
  nsMemory::Free(previous);
  // With replacing off, an existing entry makes the call fail. The "v2" read after the restart
  // also shows that "v3" was not stored.
  EXPECT_TRUE(NS_FAILED(categories->AddCategoryEntry("cat", "kept", "v3", PR_TRUE, PR_FALSE, nullptr)));
  EXPECT_EQ(NS_OK, categories->AddCategoryEntry("cat", "memory", "m", PR_FALSE, PR_TRUE, nullptr));
  categories.Reset();

  ASSERT_EQ(NS_OK, mHost.Restart(false));
  ASSERT_EQ(NS_OK, GetServiceByContractID("@mozilla.org/categorymanager;1", categories));
  char* value = nullptr;
  ASSERT_EQ(NS_OK, categories->GetCategoryEntry("cat", "kept", &value));
  EXPECT_STREQ("v2", value);
  nsMemory::Free(value);
  // Only the result counts here: value was freed above and must not be read or freed again after a
  // failed lookup.
  EXPECT_TRUE(NS_FAILED(categories->GetCategoryEntry("cat", "memory", &value)));

  EXPECT_EQ(NS_OK, categories->DeleteCategoryEntry("cat", "kept", PR_TRUE));
  categories.Reset();
  // Without this second restart the check below could not tell an entry deleted from the profile
  // from one removed only in memory.
  ASSERT_EQ(NS_OK, mHost.Restart(false));
  ASSERT_EQ(NS_OK, GetServiceByContractID("@mozilla.org/categorymanager;1", categories));
  EXPECT_TRUE(NS_FAILED(categories->GetCategoryEntry("cat", "kept", &value)));
}

// Three observers share one log, the weak one registered between two strong ones, so the log shows
// both the order and that weak registrations take their place in it.
TEST_F(RuntimeTest, ObserversHearTopicsInRegistrationOrderWeakOnesOnlyWhileAlive) {
  std::vector<std::string> log;
  ComPtr<nsIObserverService> observers;
  ASSERT_EQ(NS_OK, GetServiceByContractID("@mozilla.org/observer-service;1", observers));
  ComPtr<nsIObserver> first(new RecordingObserver(log, "first"));
  ComPtr<nsIObserver> weak(new RecordingObserver(log, "weak"));
  ComPtr<nsIObserver> last(new RecordingObserver(log, "last"));
  ASSERT_EQ(NS_OK, observers->AddObserver(first.Get(), "topic", PR_FALSE));
  ASSERT_EQ(NS_OK, observers->AddObserver(weak.Get(), "topic", PR_TRUE));
  ASSERT_EQ(NS_OK, observers->AddObserver(last.Get(), "topic", PR_FALSE));
  // "other" is not notified in this test; the registration must add nothing to the log, which
  // shows that topics are kept apart.
  ASSERT_EQ(NS_OK, observers->AddObserver(last.Get(), "other", PR_FALSE));

  observers->NotifyObservers(nullptr, "topic", nullptr);
  EXPECT_EQ((std::vector<std::string>{"first:topic", "weak:topic", "last:topic"}), log);

  log.clear();
  weak.Reset();  // only the weak registration referred to it
  // The test still holds its reference to this observer, so its silence afterwards comes from the
  // removal and not from its end.
  EXPECT_EQ(NS_OK, observers->RemoveObserver(first.Get(), "topic"));
  observers->NotifyObservers(nullptr, "topic", nullptr);
  EXPECT_EQ((std::vector<std::string>{"last:topic"}), log);
}

TEST_F(RuntimeTest, TimersFireOnTheMessageLoopOnceOrRepeatedly) {
  struct Counter {
    int ticks = 0;
    static void Tick(nsITimer* aTimer, void* aClosure) {
      Counter* counter = static_cast<Counter*>(aClosure);
      // Only the repeating timer gets this far. The one-shot's count stays at 1, and a higher
      // count would show that it had fired again.
      if (++counter->ticks == 3) aTimer->Cancel();
    }
  };
  // The timers get plain pointers to these locals, so both must have stopped firing before the
  // test returns.
  Counter once, repeating;
  ComPtr<nsITimer> oneShot, repeat;
  ASSERT_EQ(NS_OK, CreateInstanceByContractID("@mozilla.org/timer;1", oneShot));
  ASSERT_EQ(NS_OK, CreateInstanceByContractID("@mozilla.org/timer;1", repeat));
  ASSERT_EQ(NS_OK, oneShot->InitWithFuncCallback(Counter::Tick, &once, 20, nsITimer::TYPE_ONE_SHOT));
  ASSERT_EQ(NS_OK, repeat->InitWithFuncCallback(Counter::Tick, &repeating, 20,
                                                nsITimer::TYPE_REPEATING_SLACK));
  // Armed timers keep themselves alive: the caller's reference may go.
  oneShot.Reset();
  repeat.Reset();
  EXPECT_TRUE(MessageLoop::RunUntil([&] { return repeating.ticks >= 3; }, 3000));
  // The condition is never true, so the loop runs for the full 150 ms. That is room for about
  // seven more 20 ms ticks, enough for a timer that had not stopped to show in the counts.
  MessageLoop::RunUntil([] { return false; }, 150);
  EXPECT_EQ(1, once.ticks);
  EXPECT_EQ(3, repeating.ticks);  // cancelled from its own callback
}

// Both listeners are on the same loader and differ only in their mask, so the one left empty was
// passed over because of what it asked for. The address has a capital scheme and a port to show
// that it arrives unchanged.
TEST_F(RuntimeTest, DocumentLoaderTellsOnlyListenersWhoseMaskAsksForLocations) {
  ComPtr<nsIWebProgress> loader;
  ASSERT_EQ(NS_OK, GetServiceByContractID("@mozilla.org/docloaderservice;1", loader));
  ComPtr<LocationRecorder> locations(new LocationRecorder());
  ComPtr<LocationRecorder> states(new LocationRecorder());
  ASSERT_EQ(NS_OK, loader->AddProgressListener(locations.Get(), nsIWebProgress::NOTIFY_LOCATION));
  ASSERT_EQ(NS_OK, loader->AddProgressListener(states.Get(), nsIWebProgress::NOTIFY_STATE_ALL));
  Host::documentLoader()->NotifyLocationChange("HTTP://Example.test:8080/a/b?c=d");
  EXPECT_EQ((std::vector<std::string>{"HTTP://Example.test:8080/a/b?c=d"}), locations->locations);
  EXPECT_TRUE(states->locations.empty());
}

TEST_F(RuntimeTest, LocalFileReportsTheSizeAsItIsNow) {
  TempFolder folder;
  std::wstring path = folder.File(L"growing.bin");
  // CREATE_ALWAYS empties a file that already exists, so the first size is 0 in either case. The
  // share mode lets others read but not delete while the handle is open.
  win::ScopedHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                     CREATE_ALWAYS, 0, nullptr));
  ASSERT_NE(INVALID_HANDLE_VALUE, file.Get());
  ComPtr<nsILocalFile> local;
  ASSERT_EQ(NS_OK, CreateInstanceByContractID("@mozilla.org/file/local;1", local));
  ASSERT_EQ(NS_OK, local->InitWithPath(nsStringContainer(path)));
  // Starting from -1 tells a reported size of 0 from an output that was never written.
  PRInt64 size = -1;
  EXPECT_EQ(NS_OK, local->GetFileSize(&size));
  EXPECT_EQ(0, size);
  DWORD written = 0;
  WriteFile(file.Get(), "12345", 5, &written, nullptr);
  // Closed before the next look, as Windows may bring the size in the directory entry up to date
  // only when the handle closes. The deletion below needs it closed too.
  file.Reset();
  // The same object is asked again, so a size remembered from the first call would still give 0
  // here.
  EXPECT_EQ(NS_OK, local->GetFileSize(&size));
  EXPECT_EQ(5, size);
  ComPtr<nsILocalFile> copy;
  ASSERT_EQ(NS_OK, CreateInstanceByContractID("@mozilla.org/file/local;1", copy));
  ASSERT_EQ(NS_OK, copy->InitWithFile(local.Get()));
  nsStringContainer copied;
  copy->GetPath(copied);
  EXPECT_EQ(path, copied.Str());
  DeleteFileW(path.c_str());
  // After the deletion the call must fail and not repeat the last known 5.
  EXPECT_TRUE(NS_FAILED(local->GetFileSize(&size)));
}

}  // namespace
