// The command-line host: starts the runtime with the module as a browser
// would, runs one command through the module's scriptable interfaces, quits.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/cli/CliContext.h"
#include "host/cli/Commands.h"
#include "host/cli/HistoryOnDisk.h"
#include "host/cli/Interrupt.h"
#include "host/runtime/Host.h"
#include "host/runtime/Utf8.h"
#include "platform/ComPtr.h"
#include "platform/nsIPrefBranch.h"

namespace {

// Every request goes to the service at aHostPort, whatever its host name:
// the host's HTTP proxy preferences.
bool RouteThroughService(const std::string& aHostPort) {
  const size_t colon = aHostPort.rfind(':');
  ComPtr<nsIPrefBranch> branch;
  if (NS_FAILED(Host::prefs()->GetBranch("network.proxy.", branch.Receive()))) return false;
  branch->SetCharPref("http", aHostPort.substr(0, colon).c_str());
  branch->SetIntPref("http_port", std::atoi(aHostPort.c_str() + colon + 1));
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // Lines end with a line feed alone, as on the Unix side that reads them.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  Interrupt::Install();
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(WideToUtf8(argv[i]));
  const CliCommandLine line = ParseCliCommandLine(arguments);
  if (line.verdict == CliCommandLine::Verdict::kHelp) {
    std::fputs(CliUsageText().c_str(), stdout);
    return 0;
  }
  if (line.verdict == CliCommandLine::Verdict::kBadUsage) {
    std::fprintf(stderr, "tavlora: %s\n%s", line.error.c_str(), CliUsageText().c_str());
    return 2;
  }
  const CliCommand* command = FindCliCommand(line.options.command);
  if (!command) {
    std::fprintf(stderr, "tavlora: '%s' cannot run here\n", line.options.command.c_str());
    return 2;
  }
  Cli().options = line.options;
  // The module and its typelib lie in a components folder, as a browser
  // holds them; every command that looks beside the module finds this one.
  if (Cli().options.module.empty())
    Cli().options.module = WideToUtf8(Host::ExecutableDir() + L"\\components\\tavlora.dll");
  Cli().profileDir = Utf8ToWide(line.options.hostProfile);
  HostOptions hostOptions;
  hostOptions.profileDir = Cli().profileDir;
  hostOptions.modules.push_back(Utf8ToWide(Cli().options.module));
  nsresult rv = Host::Start(hostOptions);
  if (NS_FAILED(rv)) {
    std::fprintf(stderr, "tavlora: the host did not start (0x%08x)\n", static_cast<unsigned>(rv));
    return 1;
  }
  if (!Cli().options.service.empty() && !RouteThroughService(Cli().options.service)) {
    std::fprintf(stderr, "tavlora: the proxy preferences cannot be set\n");
    Host::Quit();
    return 1;
  }
  int exitCode = command->run(line.options.arguments);
  Host::Quit();
  exitCode = KeepHistoryOnDisk(exitCode);
  std::fflush(stdout);
  return exitCode;
}
