// The commands of the command-line host and what runs each; what they take
// is host/cli/CliUsage.cpp.
#pragma once

#include <string>
#include <vector>

struct CliCommand {
  const char* name;
  // Runs with the host started and the arguments checked; returns the
  // process exit code.
  int (*run)(const std::vector<std::string>& aArguments);
};

// Ends with a row whose name is null.
extern const CliCommand kCliCommands[];

const CliCommand* FindCliCommand(const std::string& aName);
