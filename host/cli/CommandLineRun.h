// One command line of the command-line host, from its check to its exit
// code: shared by the host that runs a single command and the resident one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/cli/CliUsage.h"

// The answer to a line that runs no command (help, bad usage, a command
// this host does not have), printed; nothing when the line is to run.
std::optional<int> AnswerWithoutCommand(const CliCommandLine& aLine);

// Runs a checked line in the started host: sets the command's context and
// the route to its service for the command's time, runs it, and puts both
// back as they were. Returns the exit code.
int RunCommandLine(const CliCommandLine& aLine);
