// The command-line host: starts the runtime with the module as a browser
// would, runs one command through the module's scriptable interfaces, quits.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "host/cli/CliContext.h"
#include "host/cli/Commands.h"
#include "host/runtime/Host.h"
#include "platform/ComPtr.h"
#include "platform/nsIPrefBranch.h"

namespace {

void PrintUsage() {
  std::fprintf(stderr,
               "usage: tavlora [--profile DIR] [--service HOST:PORT] [--on-error yes|no|cancel]\n"
               "               [--json] [--timeout SECONDS] [--display] COMMAND [ARGS...]\n"
               "commands:\n");
  for (const CliCommand* command = kCliCommands; command->name; ++command)
    std::fprintf(stderr, "  %-10s %s\n", command->name, command->summary);
}

// Every request goes to the service at aHostPort, whatever its host name:
// the host's HTTP proxy preferences.
bool RouteThroughService(const std::string& aHostPort) {
  size_t colon = aHostPort.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  int port = std::atoi(aHostPort.c_str() + colon + 1);
  if (port <= 0 || port > 65535) return false;
  ComPtr<nsIPrefBranch> branch;
  if (NS_FAILED(Host::prefs()->GetBranch("network.proxy.", branch.Receive()))) return false;
  branch->SetCharPref("http", aHostPort.substr(0, colon).c_str());
  branch->SetIntPref("http_port", port);
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // Lines end with a line feed alone, as on the Unix side that reads them.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  HostOptions options;
  std::wstring module = Host::ExecutableDir() + L"\\tavlora.dll";
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    std::wstring argument = argv[i];
    if (argument == L"--profile" && i + 1 < argc) {
      options.profileDir = argv[++i];
    } else if (argument == L"--module" && i + 1 < argc) {
      module = argv[++i];
    } else if (argument == L"--json") {
      Cli().json = true;
    } else if (argument == L"--service" && i + 1 < argc) {
      Cli().service = WideToUtf8(argv[++i]);
    } else if (argument == L"--on-error" && i + 1 < argc) {
      Cli().onError = WideToUtf8(argv[++i]);
      if (Cli().onError != "yes" && Cli().onError != "no" && Cli().onError != "cancel") {
        std::fprintf(stderr, "tavlora: --on-error takes yes, no or cancel\n");
        return 2;
      }
    } else if (argument == L"--timeout" && i + 1 < argc) {
      Cli().stallSeconds = static_cast<unsigned>(std::wcstoul(argv[++i], nullptr, 10));
    } else {
      arguments.push_back(WideToUtf8(argument));
    }
  }
  if (arguments.empty()) {
    PrintUsage();
    return 2;
  }
  const CliCommand* command = FindCliCommand(arguments[0]);
  if (!command) {
    std::fprintf(stderr, "tavlora: unknown command '%s'\n", arguments[0].c_str());
    PrintUsage();
    return 2;
  }
  Cli().profileDir = options.profileDir;
  options.modules.push_back(module);
  nsresult rv = Host::Start(options);
  if (NS_FAILED(rv)) {
    std::fprintf(stderr, "tavlora: the host did not start (0x%08x)\n", static_cast<unsigned>(rv));
    return 1;
  }
  if (!Cli().service.empty() && !RouteThroughService(Cli().service)) {
    std::fprintf(stderr, "tavlora: --service takes HOST:PORT\n");
    Host::Quit();
    return 2;
  }
  arguments.erase(arguments.begin());
  int exitCode = command->run(arguments);
  Host::Quit();
  std::fflush(stdout);
  return exitCode;
}
