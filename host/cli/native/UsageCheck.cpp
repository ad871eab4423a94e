// tavlora-usage ARGS...: checks a command line of the command-line host.
//   exit 0  a command to run; prints what the wrapper needs, one NAME=VALUE
//           line each: command, profile, service, display, timeout, module,
//           quiet, verbose, port, json
//   exit 2  bad usage; one line with the reason on stderr (and with --json
//           the error as a JSON document on stdout)
//   exit 3  help or version; its text (or document) on stdout
#include <cstdio>
#include <string>
#include <vector>

#include "host/cli/CliUsage.h"
#include "host/cli/Report.h"

namespace {

// The commit the tree's checkout is at, when git knows it; empty otherwise.
std::string Commit() {
#ifdef TAVLORA_ROOT
  if (std::string(TAVLORA_ROOT).find('\'') != std::string::npos) return std::string();
  FILE* git = popen("git -C '" TAVLORA_ROOT "' rev-parse --short HEAD 2>/dev/null", "r");
  if (!git) return std::string();
  char buffer[64] = {};
  std::string commit;
  if (std::fgets(buffer, sizeof buffer, git)) commit = buffer;
  const bool ok = pclose(git) == 0;
  while (!commit.empty() && (commit.back() == '\n' || commit.back() == '\r')) commit.pop_back();
  if (ok && !commit.empty() && commit.find_first_not_of("0123456789abcdef") == std::string::npos)
    return commit;
#endif
  return std::string();
}

void PrintVersion(bool aJson) {
  const std::string commit = Commit();
  if (aJson) {
    std::printf("{\"name\": \"tavlora\", \"version\": %s, \"commit\": %s}\n",
                JsonQuote(CliVersion()).c_str(),
                commit.empty() ? "null" : JsonQuote(commit).c_str());
    return;
  }
  std::printf("%s%s\n", CliVersionText().c_str(),
              commit.empty() ? "" : (" (commit " + commit + ")").c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const CliCommandLine line = ParseCliCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  const CliOptions& options = line.options;
  switch (line.verdict) {
    case CliCommandLine::Verdict::kHelp:
      if (options.json)
        std::printf("{\"usage\": %s}\n", JsonQuote(CliUsageText()).c_str());
      else
        std::fputs(CliUsageText().c_str(), stdout);
      return 3;
    case CliCommandLine::Verdict::kVersion:
      PrintVersion(options.json);
      return 3;
    case CliCommandLine::Verdict::kBadUsage:
      std::fprintf(stderr, "tavlora: %s\n", line.error.c_str());
      if (options.json)
        std::printf("{\"command\": null, \"error\": %s, \"exit_code\": 2}\n",
                    JsonQuote(line.error).c_str());
      return 2;
    case CliCommandLine::Verdict::kRun:
      break;
  }
  std::printf("command=%s\nprofile=%s\nservice=%s\ndisplay=%d\ntimeout=%u\nmodule=%s\nquiet=%d\n"
              "verbose=%d\nport=%u\njson=%d\n",
              options.command.c_str(), options.profile.c_str(), options.service.c_str(),
              options.display ? 1 : 0, options.stallSeconds, options.module.c_str(),
              options.quiet ? 1 : 0, options.verbose ? 1 : 0, options.port, options.json ? 1 : 0);
  return 0;
}
