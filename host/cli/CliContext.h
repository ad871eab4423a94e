// What the command line chose, for the commands.
#pragma once

#include <string>

#include "host/cli/CliUsage.h"

struct CliContext {
  CliOptions options;
  std::wstring profileDir;  // the host's profile folder
};

// The context of this process's command.
CliContext& Cli();

// -q, --quiet: no progress, waiting or note lines; results, errors and
// skipped items are still printed.
inline bool CliQuiet() { return Cli().options.quiet; }
