#include "host/cli/ResidentHost.h"

#include <winsock2.h>  // before windows.h, which the channel needs
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "host/cli/ChannelFrames.h"
#include "host/cli/CommandLineRun.h"
#include "host/cli/DialogWatch.h"
#include "host/cli/Interrupt.h"
#include "host/cli/OutputCapture.h"
#include "host/cli/ResidentChannel.h"
#include "host/cli/UnixPath.h"
#include "host/runtime/Host.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/ProcessHoldings.h"
#include "host/runtime/ObserverService.h"
#include "host/runtime/Timer.h"
#include "host/runtime/Utf8.h"

namespace {

// The environment variables of a command that the host reads: each
// command brings its own, and one it does not bring is unset.
const char kVariablePrefix[] = "TAVLORA_";

struct ResidentOptions {
  std::string hostProfile, module, channel;
};

bool ParseResidentOptions(const std::vector<std::string>& aArguments, ResidentOptions& aOptions) {
  for (size_t i = 0; i + 1 < aArguments.size(); i += 2) {
    const std::string& name = aArguments[i];
    const std::string& value = aArguments[i + 1];
    if (name == "--host-profile") aOptions.hostProfile = value;
    else if (name == "--module") aOptions.module = value;
    else if (name == "--channel") aOptions.channel = value;
    else return false;
  }
  return aArguments.size() % 2 == 0 && !aOptions.hostProfile.empty() &&
         !aOptions.module.empty() && !aOptions.channel.empty();
}

// What a command may leave of its run; each is zero between commands of a
// sound host, or at what the host held before its first command.
struct Leftovers {
  size_t windows = 0;    // visible windows, and dialogs shown or not
  size_t timers = 0;     // armed timers of the runtime
  size_t watches = 0;    // dialog watches and their hook
  size_t handlers = 0;   // an interrupt handler
  size_t observers = 0;  // registrations for the quit notices, as a running run has

  bool operator==(const Leftovers& aOther) const {
    return windows == aOther.windows && timers == aOther.timers &&
           watches == aOther.watches && handlers == aOther.handlers &&
           observers == aOther.observers;
  }
};

BOOL CALLBACK CountWindow(HWND aWindow, LPARAM aCount) {
  DWORD process = 0;
  GetWindowThreadProcessId(aWindow, &process);
  if (process != GetCurrentProcessId()) return TRUE;
  char name[16] = {};
  GetClassNameA(aWindow, name, sizeof name);
  if (IsWindowVisible(aWindow) || std::string(name) == "#32770")
    ++*reinterpret_cast<size_t*>(aCount);
  return TRUE;
}

// What the host holds between commands, so that a long session shows
// whether it grows (a shorter search for handles than the tests', as it
// runs after every command).
struct Holdings {
  size_t handles = 0;
  size_t privateBytes = 0;
  size_t heapBytes = 0;
};

Holdings MeasureHoldings() {
  Holdings held;
  held.handles = OpenHandles(4 * 1024).size();
  held.privateBytes = CommittedPrivateBytes();
  held.heapBytes = HeapBytesInUse();
  return held;
}

Leftovers CountLeftovers() {
  Leftovers left;
  EnumWindows(CountWindow, reinterpret_cast<LPARAM>(&left.windows));
  left.timers = Timer::ArmedCount();
  left.watches = DialogWatch::Running();
  left.handlers = Interrupt::HasHandler() ? 1 : 0;
  // A run's uploader is registered for the quit notice until its run is
  // over; the host's own registrations (the toolbar service's, the
  // runtime's caches for "xpcom-shutdown") last as long as the host.
  for (const char* topic : {"quit-application-requested", "quit-application-granted"})
    left.observers += Host::observers()->CountObservers(topic);
  return left;
}

// Sets the command's variables of kVariablePrefix and unsets the others.
void ApplyVariables(const std::vector<std::string>& aVariables) {
  std::set<std::string> given;
  for (const std::string& variable : aVariables) {
    const size_t equals = variable.find('=');
    if (equals == std::string::npos || variable.compare(0, sizeof kVariablePrefix - 1,
                                                        kVariablePrefix) != 0)
      continue;
    const std::string name = variable.substr(0, equals);
    given.insert(name);
    _putenv_s(name.c_str(), variable.c_str() + equals + 1);
  }
  std::set<std::string> stale;
  for (char** entry = _environ; entry && *entry; ++entry) {
    const std::string variable = *entry;
    const size_t equals = variable.find('=');
    if (equals == std::string::npos ||
        variable.compare(0, sizeof kVariablePrefix - 1, kVariablePrefix) != 0)
      continue;
    const std::string name = variable.substr(0, equals);
    if (!given.count(name)) stale.insert(name);
  }
  for (const std::string& name : stale) _putenv_s(name.c_str(), "");
}

// The steps a run takes after its command has its result (its window
// closing, its registration let go from the message loop) end within this.
constexpr DWORD kSettleMs = 5000;
constexpr UINT kAliveMs = 1000;

// Runs the connection's command; returns its exit code. The client hears
// the exit code once the run has settled back to aBefore (or the time for
// that has passed), so that the next command finds nothing of it.
int RunRequest(channel::Connection& aConnection, const ResidentOptions& aOptions,
               const Leftovers& aBefore) {
  const channel::Request& request = aConnection.request();
  ApplyVariables(request.variables);
  if (!request.directory.empty())
    SetCurrentDirectoryW(WindowsPathOf(request.directory).c_str());
  // The profile's host folder and module are the host's own.
  std::vector<std::string> arguments = {"--host-profile", aOptions.hostProfile, "--module",
                                        aOptions.module};
  arguments.insert(arguments.end(), request.arguments.begin(), request.arguments.end());
  Interrupt::Reset();
  aConnection.Send(channel::kStarted, std::string());
  aConnection.WatchForCancel([] { Interrupt::Request(); });
  // A host whose user-interface thread is stuck stops saying so.
  const UINT_PTR alive = MessageLoop::StartTimer(
      kAliveMs, [&aConnection] { aConnection.Send(channel::kAlive, std::string()); });
  int exitCode = 1;
  {
    OutputCapture capture([&aConnection](int aStream, const std::string& aBytes) {
      aConnection.Send(aStream == 1 ? channel::kStdout : channel::kStderr, aBytes);
    });
    const CliCommandLine line = ParseCliCommandLine(arguments);
    const std::optional<int> answer = AnswerWithoutCommand(line);
    exitCode = answer ? *answer : RunCommandLine(line);
    Interrupt::OnInterrupt(nullptr);
    MessageLoop::RunUntil([&aBefore] { return CountLeftovers() == aBefore; }, kSettleMs);
  }
  MessageLoop::StopTimer(alive);
  aConnection.Send(channel::kExit, channel::EncodeExitCode(exitCode));
  aConnection.Close();
  // What a late cancel posted finds nothing to do.
  MessageLoop::RunPending();
  Interrupt::Reset();
  return exitCode;
}

}  // namespace

int RunResidentHost(const std::vector<std::string>& aArguments) {
  ResidentOptions options;
  if (!ParseResidentOptions(aArguments, options)) {
    std::fprintf(stderr, "tavlora: --resident takes --host-profile, --module and --channel\n");
    return 2;
  }
  HostOptions hostOptions;
  hostOptions.profileDir = Utf8ToWide(options.hostProfile);
  hostOptions.modules.push_back(Utf8ToWide(options.module));
  const nsresult rv = Host::Start(hostOptions);
  if (NS_FAILED(rv)) {
    std::fprintf(stderr, "tavlora: the host did not start (0x%08x)\n", static_cast<unsigned>(rv));
    return 1;
  }
  int status = 0;
  {
    channel::Listener listener;
    if (!listener.Open(Utf8ToWide(options.channel))) {
      Host::Quit();
      return 1;
    }
    MessageLoop::RunPending();
    const Leftovers before = CountLeftovers();
    std::printf("resident: ready\n");
    std::fflush(stdout);
    for (unsigned count = 1;; ++count) {
      std::unique_ptr<channel::Connection> connection = listener.Next();
      if (!connection) break;
      const int exitCode = RunRequest(*connection, options, before);
      connection.reset();
      const Leftovers left = CountLeftovers();
      listener.Finished();
      const Holdings held = MeasureHoldings();
      auto more = [](size_t aNow, size_t aBefore) {
        return static_cast<long long>(aNow) - static_cast<long long>(aBefore);
      };
      std::printf(
          "resident: command %u exit %d; holds: handles %zu, private KB %zu, heap KB %zu; "
          "left: windows %lld, timers %lld, watches %lld, handlers %lld, observers %lld\n",
          count, exitCode, held.handles, held.privateBytes >> 10, held.heapBytes >> 10,
          more(left.windows, before.windows), more(left.timers, before.timers),
          more(left.watches, before.watches), more(left.handlers, before.handlers),
          more(left.observers, before.observers));
      std::fflush(stdout);
      if (!(left == before)) {
        // The next command must see nothing of this one: it gets a new host.
        std::printf("resident: something of the run is left; the host ends\n");
        status = 3;
        break;
      }
    }
  }
  Host::Quit();
  std::fflush(stdout);
  return status;
}
