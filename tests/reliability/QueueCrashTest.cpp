// The tag queue under crashes: thirty tagged items queued, then drained by
// command-line hosts that are killed at random moments of the drain and
// started again, while this process queues more items beside them (and
// tops the queue up, so that every drain to be killed has work). No item
// is lost (a drain's own item included), an item is sent twice only when
// it was in flight at a kill, no queue file is left, and no drain reads a
// queue file that another process is still writing.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>

#include "host/runtime/Host.h"
#include "host/runtime/MessageLoop.h"
#include "tests/reliability/ReliabilityFixture.h"
#include "tests/support/SignedInProfile.h"
#include "win/ScopedHandle.h"

namespace {

const char kQueueEvent[] = "TavloraTagUploadQueueEvent";

std::wstring QueueFolder() { return Host::ExecutableDir() + L"\\components\\upload\\"; }

std::vector<std::wstring> FilesLike(const std::wstring& aPattern) {
  std::vector<std::wstring> files;
  WIN32_FIND_DATAW found;
  const win::ScopedFindHandle search(FindFirstFileW((QueueFolder() + aPattern).c_str(), &found));
  if (!search.IsValid()) return files;
  do
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(found.cFileName);
  while (FindNextFileW(search.Get(), &found));
  return files;
}

void ClearQueueFolder() {
  for (const std::wstring& file : FilesLike(L"*")) DeleteFileW((QueueFolder() + file).c_str());
}

// A file uploaded as the service logged it: its name and its tags.
struct Sent {
  std::string name;
  std::string tags;
};

// The files of the queue folder with their sizes, for a message.
std::string Described(const std::vector<std::wstring>& aFiles) {
  std::string text;
  for (const std::wstring& file : aFiles) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExW((QueueFolder() + file).c_str(), GetFileExInfoStandard, &data);
    text += std::string(file.begin(), file.end()) + " (" + std::to_string(data.nFileSizeLow) +
            " bytes) ";
  }
  return text;
}

class QueueCrashTest : public ReliabilityTest {
 protected:
  void SetUp() override {
    ClearQueueFolder();
    ReliabilityTest::SetUp();
  }
  void TearDown() override {
    ReliabilityTest::TearDown();
    ClearQueueFolder();
  }

  // Every upload the service logged, in order.
  std::vector<Sent> SentFiles() const {
    std::vector<Sent> sent;
    for (const std::string& line : mService.LogLines()) {
      const std::string name = LogFileName(line);
      if (line.rfind("POST ", 0) != 0 || name.empty()) continue;
      sent.push_back({name, LogField(line, "tags").value_or("")});
    }
    return sent;
  }

  // Queues aName with aTags from this process; true when its file is
  // written (this uploader finds a processor running and only queues).
  bool Queue(const std::wstring& aName, const std::wstring& aTags) {
    const std::wstring path = MakeImage(aName);
    ComPtr<nsIFileUploader> uploader = NewUploader();
    if (!uploader) return false;
    uploader->UploadTaggedFiles(Text(L"file:///" + path).Get(), Text(aTags).Get(), Bool(true).Get(),
                                Empty().Get(), Empty().Get());
    return true;
  }

  // A command-line host that tags aName, becomes the queue's processor and
  // drains it; its output goes to a file of the test.
  win::ScopedHandle StartDrain(const std::wstring& aName, const std::wstring& aTags) {
    const std::wstring path = MakeImage(aName);
    const std::wstring profile = mFiles.File(L"drain-profile");
    CreateDirectoryW(profile.c_str(), nullptr);
    // The command line tags only for a signed-in profile.
    if (!SignInProfile(profile, "tagger")) return win::ScopedHandle();
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    const win::ScopedHandle output(CreateFileW(mFiles.File(L"drain.txt").c_str(), GENERIC_WRITE,
                                               FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0,
                                               nullptr));
    const std::wstring program = Host::ExecutableDir() + L"\\tavlora-host.exe";
    std::wstring commandLine = L"\"" + program + L"\" --host-profile \"" + profile +
                               L"\" --service 127.0.0.1:" + std::to_wstring(mService.port()) +
                               L" --on-error no tag \"" + path + L"\" --tags " + aTags;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output.Get();
    startup.hStdError = output.Get();
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &process))
      return win::ScopedHandle();
    const win::ScopedHandle thread(process.hThread);  // not waited on
    return win::ScopedHandle(process.hProcess);
  }

  // What the last drain printed (its standard output and error).
  std::string LastDrainOutput() const {
    const win::ScopedHandle file(CreateFileW(mFiles.File(L"drain.txt").c_str(), GENERIC_READ,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             OPEN_EXISTING, 0, nullptr));
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (file.IsValid() && ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr) && read)
      text.append(buffer, read);
    return text;
  }

  // The items of the queue files there now (a record holds its item's
  // address as UTF-16 text).
  std::vector<std::string> QueuedNames() const {
    std::vector<std::string> names;
    for (const std::wstring& file : FilesLike(L"tag*.tmp")) {
      const std::string record = FileBytes(QueueFolder() + file);
      const std::string text = [&record] {
        std::string narrow;
        for (size_t i = 0; i + 1 < record.size(); i += 2)
          narrow += record[i + 1] == 0 ? record[i] : '?';
        return narrow;
      }();
      const size_t slash = text.find_last_of("/\\");
      const size_t end = text.find(".png", slash == std::string::npos ? 0 : slash);
      if (slash != std::string::npos && end != std::string::npos)
        names.push_back(text.substr(slash + 1, end + 4 - slash - 1));
    }
    return names;
  }

  static bool ProcessorRuns() {
    const win::ScopedHandle event(OpenEventA(SYNCHRONIZE, FALSE, kQueueEvent));
    return event.IsValid();
  }
};

std::wstring Wide(const std::string& aText) { return std::wstring(aText.begin(), aText.end()); }

// Runs this thread's messages until aDone holds or aTimeoutMs pass. Wakes
// for a message and for the end of aProcess; the service's log, which
// aDone may read, is looked at every 10 ms between.
bool WaitFor(HANDLE aProcess, const std::function<bool()>& aDone, DWORD aTimeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    MessageLoop::RunUntil([] { return true; }, 0);  // what is pending
    if (aDone()) return true;
    if (GetTickCount() - start >= aTimeoutMs) return false;
    MsgWaitForMultipleObjects(1, &aProcess, FALSE, 10, QS_ALLINPUT);
  }
}

TEST_F(QueueCrashTest, KilledDrainsLoseNothingAndLeaveNoFile) {
  constexpr int kItems = 30, kKills = 16;
  std::mt19937 random(RunSeed("queue", 1224));
  // name -> tags of every item that was queued for sure.
  std::map<std::string, std::string> queued;

  // Items queued while this test holds the queue's event, as a running
  // processor would: thirty at first, more whenever the queue runs low
  // before a drain that is to be killed.
  int items = 0;
  auto queueItems = [&](int aCount) {
    const win::ScopedHandle processor(CreateEventA(nullptr, TRUE, FALSE, kQueueEvent));
    ASSERT_TRUE(processor.IsValid());
    for (int i = 0; i < aCount; ++i, ++items) {
      const std::string name = "item" + std::to_string(items) + ".png";
      const std::string tags = "t" + std::to_string(items);
      ASSERT_TRUE(Queue(Wide(name), Wide(tags)));
      queued[name] = tags;
    }
  };
  queueItems(kItems);
  ASSERT_EQ(static_cast<size_t>(kItems), FilesLike(L"tag*.tmp").size());

  int kills = 0, starts = 0, extras = 0;
  // Each drain's own item, and whether the drain was killed.
  std::map<std::string, bool> kicks;
  // Where each drain's uploads begin in the service's log, and for a killed
  // one where its log stood at the kill and the items whose queue files are
  // there after it. The item in flight at the kill, which a later drain
  // sends again, is one of those: the last one the drain sent before the
  // kill or, when the service logged its request only after the kill, the
  // first one logged then, before the own item of a drain started later
  // (which a drain sends first).
  struct Drain {
    std::string kick;
    size_t start = 0;
    size_t killedAt = 0;
    std::vector<std::string> left;
  };
  std::vector<Drain> drains;
  auto drainedAll = [&] { return FilesLike(L"tag*.tmp").empty(); };
  while (kills < kKills || !drainedAll()) {
    ASSERT_LT(starts, kKills + 10) << "the queue does not drain: " << Described(FilesLike(L"*"))
                                   << "\nthe last drain printed:\n" << LastDrainOutput();
    const bool kill = kills < kKills;
    if (kill && FilesLike(L"tag*.tmp").size() < 6) queueItems(6);
    if (HasFatalFailure()) return;
    const std::string kick = "kick" + std::to_string(starts) + ".png";
    kicks[kick] = false;
    const size_t sentBefore = SentFiles().size();
    drains.push_back({kick, sentBefore, 0, {}});
    win::ScopedHandle drain = StartDrain(Wide(kick), L"kick");
    ASSERT_TRUE(drain.IsValid());
    ++starts;
    // Half the kills come after a number of uploads (and a little later),
    // half at a moment of the drain's life, its start and its own queue
    // file included.
    const bool byUploads = std::uniform_int_distribution<int>(0, 1)(random) == 1;
    const size_t killAfter = byUploads ? std::uniform_int_distribution<size_t>(0, 4)(random) : 0;
    const DWORD jitter = std::uniform_int_distribution<DWORD>(0, byUploads ? 150 : 400)(random);
    bool queuedBeside = false;
    // Until the drain has sent killAfter more files, or has ended; then the
    // jitter.
    const bool ended = WaitFor(
        drain.Get(),
        [&] {
          if (WaitForSingleObject(drain.Get(), 0) == WAIT_OBJECT_0) return true;
          const size_t sent = SentFiles().size() - sentBefore;
          // An item queued beside the running drain, from this process.
          if (!queuedBeside && sent >= 1 && ProcessorRuns()) {
            queuedBeside = true;
            const std::string name = "extra" + std::to_string(extras++) + ".png";
            queued[name] = "x" + name.substr(5, name.size() - 9);
            Queue(Wide(name), Wide(queued[name]));
          }
          return kill && sent >= killAfter;
        },
        60000);
    ASSERT_TRUE(ended) << "the drain hangs";
    const bool killed = kill && WaitForSingleObject(drain.Get(), jitter) == WAIT_TIMEOUT;
    if (killed) {
      ASSERT_TRUE(TerminateProcess(drain.Get(), 9));
      ++kills;
      kicks[kick] = true;
    }
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(drain.Get(), 10000));
    if (killed) {
      drains.back().killedAt = SentFiles().size();
      drains.back().left = QueuedNames();
    }
    // Whatever this process's own queuing started has ended too.
    ASSERT_TRUE(WaitForRunsToEnd(30000));
  }

  // What the service saw.
  const std::vector<Sent> sent = SentFiles();
  std::map<std::string, int> times;
  size_t mismatched = 0;
  for (const Sent& one : sent) {
    ++times[one.name];
    const auto expected = queued.find(one.name);
    const std::string tags = expected != queued.end() ? expected->second : "kick";
    if (one.tags != tags) {
      ++mismatched;
      ADD_FAILURE() << one.name << " went with tags '" << one.tags << "'";
    }
  }
  // The send of aName logged in [aFrom, aTo): the last one when aLast,
  // else the first one; aTo when there is none.
  auto sendOf = [&sent](const std::string& aName, size_t aFrom, size_t aTo, bool aLast) {
    size_t found = aTo;
    for (size_t n = aFrom; n < aTo; ++n)
      if (sent[n].name == aName) {
        found = n;
        if (!aLast) break;
      }
    return found;
  };
  // An item may be sent once more for each kill it was in flight at; any
  // other repeat is a fault.
  std::map<std::string, int> mayRepeat;
  for (size_t d = 0; d < drains.size(); ++d) {
    const Drain& drain = drains[d];
    if (drain.left.empty()) continue;
    auto later = [&](const std::string& aName) {
      return std::any_of(drains.begin() + static_cast<long>(d) + 1, drains.end(),
                         [&aName](const Drain& aLater) { return aLater.kick == aName; });
    };
    size_t nextKick = drain.killedAt;
    while (nextKick < sent.size() && !later(sent[nextKick].name)) ++nextKick;
    std::string before, after;
    size_t beforeAt = 0, afterAt = nextKick;
    for (const std::string& name : drain.left) {
      const size_t last = sendOf(name, drain.start, drain.killedAt, true);
      const size_t late = sendOf(name, drain.killedAt, nextKick, false);
      if (last < drain.killedAt && (before.empty() || last > beforeAt)) {
        before = name;
        beforeAt = last;
      } else if (last == drain.killedAt && late < afterAt) {
        after = name;
        afterAt = late;
      }
    }
    if (!before.empty() || !after.empty()) ++mayRepeat[before.empty() ? after : before];
  }
  size_t lost = 0, duplicates = 0, unexplained = 0, kicksSent = 0;
  auto count = [&](const std::string& aName) {
    const int again = std::max(0, times[aName] - 1);
    duplicates += static_cast<size_t>(again);
    if (again > mayRepeat[aName]) {
      unexplained += static_cast<size_t>(again - mayRepeat[aName]);
      ADD_FAILURE() << aName << " was sent " << times[aName] << " times"
                    << ", in flight at " << mayRepeat[aName] << " kill(s)";
    }
  };
  for (const auto& [name, tags] : queued) {
    if (times[name] == 0) {
      ++lost;
      ADD_FAILURE() << name << " was never sent";
    }
    count(name);
  }
  // A drain's own item is sent unless the drain was killed (perhaps before
  // it was queued at all).
  for (const auto& [name, killed] : kicks) {
    if (times[name] > 0) ++kicksSent;
    if (times[name] == 0 && !killed) {
      ++lost;
      ADD_FAILURE() << name << " of a drain that ran to its end was never sent";
    }
    count(name);
  }
  const size_t left = FilesLike(L"*").size();
  PrintFigures("queue", {{"items", static_cast<long long>(queued.size())},
                         {"beside drains", extras},
                         {"kills", kills},
                         {"starts", starts},
                         {"kicks sent", static_cast<long long>(kicksSent)},
                         {"uploads", static_cast<long long>(sent.size())},
                         {"lost", static_cast<long long>(lost)},
                         {"duplicates", static_cast<long long>(duplicates)},
                         {"duplicates without a kill", static_cast<long long>(unexplained)},
                         {"half read", static_cast<long long>(mismatched)},
                         {"files left", static_cast<long long>(left)}});
  EXPECT_GE(kills, kKills);
  EXPECT_EQ(0u, lost);
  EXPECT_EQ(0u, unexplained);
  EXPECT_EQ(0u, left) << "no queue file, and nothing else, is left in the folder";
}

}  // namespace
