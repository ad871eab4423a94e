// The command table of the command-line host: one row per command.
#pragma once

#include <string>
#include <vector>

#include "host/runtime/Utf8.h"

struct CliCommand {
  const char* name;
  const char* summary;
  // Runs with the host started; returns the process exit code.
  int (*run)(const std::vector<std::string>& aArguments);
};

// Ends with a row whose name is null.
extern const CliCommand kCliCommands[];

const CliCommand* FindCliCommand(const std::string& aName);

