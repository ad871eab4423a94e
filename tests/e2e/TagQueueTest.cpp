// The tag queue across two host processes of one session: this test's
// host runs a tagged upload with the real DLL, and the command-line host,
// started meanwhile with the same DLL and so the same queue folder, finds
// it running: its item waits in the queue until this run's drain sends it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/runtime/Host.h"
#include "host/runtime/MessageLoop.h"
#include "tests/e2e/E2eHarness.h"
#include "tests/support/SignedInProfile.h"
#include "tests/strategy/QueueFolderBlock.h"
#include "win/ScopedHandle.h"

namespace {

class TagQueueTest : public E2eTest {
 protected:
  void SetUp() override {
    E2eTest::SetUp();
    ClearQueue();
  }
  void TearDown() override {
    E2eTest::TearDown();
    ClearQueue();
  }

  static std::wstring QueueFolder() { return Host::ExecutableDir() + L"\\components\\upload\\"; }
  static std::vector<std::wstring> QueueFiles() {
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW found;
    const win::ScopedFindHandle search(
        FindFirstFileW((QueueFolder() + L"tag*.tmp").c_str(), &found));
    if (!search.IsValid()) return files;
    do files.push_back(QueueFolder() + found.cFileName);
    while (FindNextFileW(search.Get(), &found));
    return files;
  }
  static void ClearQueue() {
    for (const std::wstring& file : QueueFiles()) DeleteFileW(file.c_str());
  }
};

// The whole of a file as text.
std::string ReadText(const std::wstring& aPath) {
  const win::ScopedHandle file(CreateFileW(aPath.c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
  std::string text;
  char buffer[4096];
  DWORD read = 0;
  while (file.IsValid() && ReadFile(file.Get(), buffer, sizeof(buffer), &read, nullptr) && read)
    text.append(buffer, read);
  return text;
}

// The command-line host, started with the same module (and so the same
// queue folder) for a tagged upload of aItem; what it says goes to a file.
struct ChildHost {
  ChildHost(const TempFolder& aFiles, int aPort, const std::wstring& aItem,
            const std::wstring& aTags)
      : errors(aFiles.File(L"other.err")) {
    const std::wstring profile = aFiles.File(L"other-profile");
    CreateDirectoryW(profile.c_str(), nullptr);
    // The command line tags only for a signed-in profile.
    if (!SignInProfile(profile, "tagger")) return;
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    const win::ScopedHandle errorFile(CreateFileW(errors.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                                  &inherit, CREATE_ALWAYS, 0, nullptr));
    if (!errorFile.IsValid()) return;
    const std::wstring program = Host::ExecutableDir() + L"\\tavlora-host.exe";
    std::wstring commandLine = L"\"" + program + L"\" --host-profile \"" + profile +
                               L"\" --service 127.0.0.1:" + std::to_wstring(aPort) + L" tag \"" +
                               aItem + L"\" --tags " + aTags;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = errorFile.Get();
    startup.hStdError = errorFile.Get();
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &started))
      return;
    process.Reset(started.hProcess);
    win::ScopedHandle thread(started.hThread);
  }
  bool Started() const { return process.IsValid(); }

  std::wstring errors;
  win::ScopedHandle process;
};

TEST_F(TagQueueTest, TwoHostProcessesSendEachTaggedItemOnce) {
  const std::wstring mine = MakeImage(L"mine.png");
  const std::wstring theirs = MakeImage(L"theirs.png");
  ComPtr<nsIFileUploader> processor = NewUploader();
  ASSERT_EQ(NS_OK, processor->UploadTaggedFiles(Text(L"file:///" + mine).Get(), Text(L"mine").Get(),
                                                Bool(true).Get(), Empty().Get(), Empty().Get()));
  ASSERT_EQ(1u, QueueFiles().size());

  // The other host, while this run's request waits for the message loop.
  ChildHost other(mFiles, mService.port(), theirs, L"theirs");
  ASSERT_TRUE(other.Started());
  const win::ScopedHandle& child = other.process;
  const std::wstring errors = other.errors;

  // Its file appears beside this run's, or it ends without queueing.
  const ULONGLONG deadline = GetTickCount64() + 30000;
  while (QueueFiles().size() < 2 && WaitForSingleObject(child.Get(), 20) == WAIT_TIMEOUT &&
         GetTickCount64() < deadline) {
  }
  ASSERT_EQ(2u, QueueFiles().size()) << ReadText(errors);

  // This run sends its item, then the queued one; the other host waits
  // for that and ends.
  ASSERT_TRUE(MessageLoop::RunUntil(
      [&child] { return WaitForSingleObject(child.Get(), 0) == WAIT_OBJECT_0; }, 60000));
  DWORD exitCode = 1;
  GetExitCodeProcess(child.Get(), &exitCode);
  const std::string said = ReadText(errors);
  EXPECT_EQ(0u, exitCode) << said;
  EXPECT_NE(std::string::npos, said.find("another tag upload is running")) << said;
  ASSERT_TRUE(WaitForRunsToEnd());

  std::vector<std::string> tags;
  for (const std::string& line : UploadLog()) tags.push_back(LogField(line, "tags").value_or("-"));
  EXPECT_EQ((std::vector<std::string>{"mine", "theirs"}), tags);
  EXPECT_TRUE(QueueFiles().empty());
}

// A processor runs (this test holds its event) and the queue folder cannot
// take a file: the command line's tagged upload is neither queued nor sent,
// and it says so and fails.
TEST_F(TagQueueTest, AnItemThatCannotBeQueuedFailsTheCommandLineWithItsReason) {
  const std::wstring image = MakeImage(L"lost.png");
  const QueueFolderBlock block(QueueFolder());
  ASSERT_TRUE(block.IsBlocked());
  const win::ScopedHandle running(CreateEventA(nullptr, TRUE, FALSE, "TavloraTagUploadQueueEvent"));
  ASSERT_EQ(ERROR_SUCCESS, GetLastError()) << "no processor may run before the test";

  ChildHost other(mFiles, mService.port(), image, L"lost");
  ASSERT_TRUE(other.Started());
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(other.process.Get(), 60000));
  DWORD exitCode = 0;
  GetExitCodeProcess(other.process.Get(), &exitCode);
  const std::string said = ReadText(other.errors);
  EXPECT_EQ(1u, exitCode) << said;
  EXPECT_NE(std::string::npos,
            said.find("another tag upload is running and the item cannot be written to its "
                      "queue folder"))
      << said;
  EXPECT_TRUE(UploadLog().empty());
}

}  // namespace
