// Command-line options of tavlora-service.
#pragma once

#include <string>
#include <vector>

#include "settings.h"

namespace tavlora {

// ok stays false after a bad argument; error then says why, and settings may be partly filled.
struct CommandLine {
  bool ok = false;
  bool help = false;
  std::string error;
  Settings settings;
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace tavlora
