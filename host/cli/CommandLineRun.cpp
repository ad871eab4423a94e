#include "host/cli/CommandLineRun.h"

#include <cstdio>
#include <cstdlib>

#include "host/cli/CliContext.h"
#include "host/cli/Commands.h"
#include "host/cli/HistoryOnDisk.h"
#include "host/runtime/Host.h"
#include "host/runtime/Utf8.h"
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

}  // namespace

std::optional<int> AnswerWithoutCommand(const CliCommandLine& aLine) {
  if (aLine.verdict == CliCommandLine::Verdict::kHelp) {
    std::fputs(CliUsageText().c_str(), stdout);
    return 0;
  }
  if (aLine.verdict == CliCommandLine::Verdict::kBadUsage) {
    std::fprintf(stderr, "tavlora: %s\n%s", aLine.error.c_str(), CliUsageText().c_str());
    return 2;
  }
  if (!FindCliCommand(aLine.options.command)) {
    std::fprintf(stderr, "tavlora: '%s' cannot run here\n", aLine.options.command.c_str());
    return 2;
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
  int exitCode = 1;
  {
    ServiceRoute route;
    if (!Cli().options.service.empty() && !route.Set(Cli().options.service)) {
      std::fprintf(stderr, "tavlora: the proxy preferences cannot be set\n");
    } else {
      exitCode = FindCliCommand(aLine.options.command)->run(aLine.options.arguments);
    }
  }
  // Before the command reports success, in either mode.
  exitCode = KeepHistoryOnDisk(exitCode);
  Cli() = CliContext{};
  return exitCode;
}
