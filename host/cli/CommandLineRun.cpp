#include "host/cli/CommandLineRun.h"

#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "host/cli/CliContext.h"
#include "host/cli/Commands.h"
#include "host/cli/ExitCodes.h"
#include "host/cli/HistoryOnDisk.h"
#include "host/cli/OutputCapture.h"
#include "host/cli/Report.h"
#include "host/runtime/Host.h"
#include "host/runtime/Utf8.h"
#include "host/runtime/net/ExchangeLog.h"
#include "platform/ComPtr.h"
#include "platform/nsIPrefBranch.h"
#include "platform/nsMemory.h"

namespace {

// Every request goes to the service at the command's --service, whatever
// its host name: the host's HTTP proxy preferences, for the command's time.
// What the preferences held before comes back afterwards, so that the next
// command of a resident host starts from the profile's own.
class ServiceRoute {
 public:
  bool Set(const std::string& aHostPort) {
    if (NS_FAILED(Host::prefs()->GetBranch("network.proxy.", mBranch.Receive()))) return false;
    mHost = Saved("http");
    mPort = Saved("http_port");
    const size_t colon = aHostPort.rfind(':');
    return NS_SUCCEEDED(mBranch->SetCharPref("http", aHostPort.substr(0, colon).c_str())) &&
           NS_SUCCEEDED(mBranch->SetIntPref("http_port",
                                            std::atoi(aHostPort.c_str() + colon + 1)));
  }
  ~ServiceRoute() {
    if (!mBranch) return;
    Restore("http", mHost);
    Restore("http_port", mPort);
  }

 private:
  struct Value {
    bool user = false;
    std::string text;
    PRInt32 number = 0;
  };
  Value Saved(const char* aName) {
    Value value;
    PRBool user = PR_FALSE;
    value.user = NS_SUCCEEDED(mBranch->PrefHasUserValue(aName, &user)) && user;
    if (!value.user) return value;
    char* text = nullptr;
    if (NS_SUCCEEDED(mBranch->GetCharPref(aName, &text)) && text) {
      value.text = text;
      nsMemory::Free(text);
    } else {
      mBranch->GetIntPref(aName, &value.number);
    }
    return value;
  }
  void Restore(const char* aName, const Value& aValue) {
    mBranch->ClearUserPref(aName);
    if (!aValue.user) return;
    if (std::string(aName) == "http") mBranch->SetCharPref(aName, aValue.text.c_str());
    else mBranch->SetIntPref(aName, aValue.number);
  }

  ComPtr<nsIPrefBranch> mBranch;
  Value mHost, mPort;
};

// Under --json: passes the command's outputs on as they are written and
// notes whether stdout got anything and the last line stderr got, so that
// a command that printed no document gets one that says what failed.
class JsonWatch {
 public:
  JsonWatch()
      : mOut(_dup(1)),
        mErr(_dup(2)),
        mCapture(std::make_unique<OutputCapture>(
            [this](int aStream, const std::string& aBytes) { Take(aStream, aBytes); })) {}
  ~JsonWatch() {
    mCapture.reset();
    if (mOut >= 0) _close(mOut);
    if (mErr >= 0) _close(mErr);
  }
  // Ends the watch: every output went on. Then whether stdout got
  // anything, and what stderr said last, without the "tavlora: ".
  void End() { mCapture.reset(); }
  bool printed() const { return mPrinted; }
  std::string lastError() const {
    std::string line = mLastLine.empty() ? mPartial : mLastLine;
    const std::string prefix = "tavlora: ";
    return line.compare(0, prefix.size(), prefix) == 0 ? line.substr(prefix.size()) : line;
  }

 private:
  void Take(int aStream, const std::string& aBytes) {
    const int to = aStream == 1 ? mOut : mErr;
    for (size_t done = 0; to >= 0 && done < aBytes.size();) {
      const int written =
          _write(to, aBytes.data() + done, static_cast<unsigned>(aBytes.size() - done));
      if (written <= 0) break;
      done += static_cast<size_t>(written);
    }
    std::lock_guard<std::mutex> lock(mLock);
    if (aStream == 1) {
      mPrinted = mPrinted || !aBytes.empty();
      return;
    }
    for (char c : aBytes) {
      if (c != '\n') {
        mPartial += c;
      } else if (!mPartial.empty()) {
        mLastLine = mPartial;
        mPartial.clear();
      }
    }
  }

  int mOut, mErr;  // the outputs as they were
  std::mutex mLock;
  bool mPrinted = false;
  std::string mLastLine, mPartial;
  std::unique_ptr<OutputCapture> mCapture;
};

// {"command": ..., "error": ..., "exit_code": N}; an empty command or
// error is null.
void PrintErrorDocument(const std::string& aCommand, const std::string& aError, int aExitCode) {
  std::printf("{\"command\": %s, \"error\": %s, \"exit_code\": %d}\n",
              aCommand.empty() ? "null" : JsonQuote(aCommand).c_str(),
              aError.empty() ? "null" : JsonQuote(aError).c_str(), aExitCode);
  std::fflush(stdout);
}

}  // namespace

std::optional<int> AnswerWithoutCommand(const CliCommandLine& aLine) {
  const bool json = aLine.options.json;
  if (aLine.verdict == CliCommandLine::Verdict::kHelp) {
    if (json) std::printf("{\"usage\": %s}\n", JsonQuote(CliUsageText()).c_str());
    else std::fputs(CliUsageText().c_str(), stdout);
    return exit_code::kDone;
  }
  if (aLine.verdict == CliCommandLine::Verdict::kVersion) {
    if (json)
      std::printf("{\"name\": \"tavlora\", \"version\": %s, \"commit\": null}\n",
                  JsonQuote(CliVersion()).c_str());
    else
      std::printf("%s\n", CliVersionText().c_str());
    return exit_code::kDone;
  }
  if (aLine.verdict == CliCommandLine::Verdict::kBadUsage) {
    std::fprintf(stderr, "tavlora: %s\ntavlora: try 'tavlora --help'\n", aLine.error.c_str());
    if (json) PrintErrorDocument(std::string(), aLine.error, exit_code::kUsage);
    return exit_code::kUsage;
  }
  if (!FindCliCommand(aLine.options.command)) {
    const std::string error = "'" + aLine.options.command + "' cannot run here";
    std::fprintf(stderr, "tavlora: %s\n", error.c_str());
    if (json) PrintErrorDocument(aLine.options.command, error, exit_code::kUsage);
    return exit_code::kUsage;
  }
  return std::nullopt;
}

int RunCommandLine(const CliCommandLine& aLine) {
  Cli() = CliContext{};
  Cli().options = aLine.options;
  // The module and its typelib lie in a components folder, as a browser
  // holds them; every command that looks beside the module finds this one.
  if (Cli().options.module.empty())
    Cli().options.module = WideToUtf8(Host::ExecutableDir() + L"\\components\\tavlora.dll");
  Cli().profileDir = Utf8ToWide(aLine.options.hostProfile);
  int exitCode = exit_code::kNotAllDone;
  std::optional<JsonWatch> watch;
  if (aLine.options.json) watch.emplace();
  ExchangeLog::ResetCounts();
  {
    ServiceRoute route;
    if (!Cli().options.service.empty() && !route.Set(Cli().options.service)) {
      std::fprintf(stderr, "tavlora: the proxy preferences cannot be set\n");
    } else {
      exitCode = FindCliCommand(aLine.options.command)->run(aLine.options.arguments);
    }
  }
  // A run whose items were not all done, while every request it sent met
  // no server at all: the service could not be reached.
  const ExchangeLog::Counts exchanges = ExchangeLog::CountsSinceReset();
  if (exitCode == exit_code::kNotAllDone && exchanges.unreached && !exchanges.answered)
    exitCode = exit_code::kUnreachable;
  // Before the command reports success, in either mode.
  exitCode = KeepHistoryOnDisk(exitCode);
  if (watch) {
    watch->End();
    if (!watch->printed())
      PrintErrorDocument(aLine.options.command,
                         exitCode == exit_code::kDone ? std::string() : watch->lastError(),
                         exitCode);
  }
  Cli() = CliContext{};
  return exitCode;
}
