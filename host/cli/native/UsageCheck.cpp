// tavlora-usage ARGS...: checks a command line of the command-line host.
//   exit 0  a command to run; prints what the wrapper needs, one NAME=VALUE
//           line each: command, profile, service, display, timeout, module,
//           quiet, verbose, port
//   exit 2  bad usage; the reason and the usage text on stderr
//   exit 3  help; the usage text on stdout
#include <cstdio>
#include <string>
#include <vector>

#include "host/cli/CliUsage.h"

int main(int argc, char** argv) {
  const CliCommandLine line = ParseCliCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.verdict) {
    case CliCommandLine::Verdict::kHelp:
      std::fputs(CliUsageText().c_str(), stdout);
      return 3;
    case CliCommandLine::Verdict::kBadUsage:
      std::fprintf(stderr, "tavlora: %s\n%s", line.error.c_str(), CliUsageText().c_str());
      return 2;
    case CliCommandLine::Verdict::kRun:
      break;
  }
  const CliOptions& options = line.options;
  std::printf("command=%s\nprofile=%s\nservice=%s\ndisplay=%d\ntimeout=%u\nmodule=%s\nquiet=%d\n"
              "verbose=%d\nport=%u\n",
              options.command.c_str(), options.profile.c_str(), options.service.c_str(),
              options.display ? 1 : 0, options.stallSeconds, options.module.c_str(),
              options.quiet ? 1 : 0, options.verbose ? 1 : 0, options.port);
  return 0;
}
