// The command-line host: starts the runtime with the module as a browser
// would, runs one command through the module's scriptable interfaces, quits.
// With --resident it stays instead and runs the commands that ./tavlora
// hands it over the profile's channel, one after another.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/cli/AliveSignal.h"
#include "host/cli/CliContext.h"
#include "host/cli/CommandLineRun.h"
#include "host/cli/Interrupt.h"
#include "host/cli/ResidentHost.h"
#include "host/runtime/Host.h"
#include "host/runtime/Utf8.h"

int wmain(int argc, wchar_t** argv) {
  // Lines end with a line feed alone, as on the Unix side that reads them.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(WideToUtf8(argv[i]));
  if (!arguments.empty() && arguments[0] == "--resident")
    return RunResidentHost(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
  Interrupt::Install();
  const CliCommandLine line = ParseCliCommandLine(arguments);
  if (const std::optional<int> answer = AnswerWithoutCommand(line)) return *answer;
  HostOptions hostOptions;
  hostOptions.profileDir = Utf8ToWide(line.options.hostProfile);
  hostOptions.modules.push_back(line.options.module.empty()
                                    ? Host::ExecutableDir() + L"\\components\\tavlora.dll"
                                    : Utf8ToWide(line.options.module));
  nsresult rv = Host::Start(hostOptions);
  if (NS_FAILED(rv)) {
    std::fprintf(stderr, "tavlora: the host did not start (0x%08x)\n", static_cast<unsigned>(rv));
    return 1;
  }
  int exitCode = 1;
  {
    const AliveSignal alive;
    exitCode = RunCommandLine(line);
  }
  Host::Quit();
  std::fflush(stdout);
  return exitCode;
}
