// Runs a program with an argument vector (no shell), with a time limit.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace tavlora {

struct ProcessResult {
  bool started = false;
  bool timed_out = false;
  int exit_code = -1;   // valid when the program ended normally
  std::string output;   // its standard output, when captured
};

// argv[0] is looked up in PATH. Standard input and error are /dev/null;
// standard output is captured when `capture_output`, else /dev/null.
ProcessResult RunProcess(const std::vector<std::string>& argv, std::chrono::milliseconds limit,
                         bool capture_output = false);

}  // namespace tavlora
