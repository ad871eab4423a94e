// What the global options of the command-line host chose, for the commands.
#pragma once

#include <string>

struct CliContext {
  bool json = false;                 // --json: one JSON document on stdout
  std::string onError = "no";        // --on-error yes|no|cancel
  std::string service;               // --service HOST:PORT; empty: the embedded one
  unsigned stallSeconds = 60;        // --timeout: a run without progress this long is cancelled
  std::wstring profileDir;           // the host's profile folder
};

// The context of this process's command.
CliContext& Cli();
