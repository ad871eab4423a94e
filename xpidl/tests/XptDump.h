// The tests' own reading of a .xpt file: it checks the layout (header
// fields, directory right after the annotation, pool to the end of the
// file, every pool byte used once) and describes each directory entry in
// lines of text that a test compares.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct XptDump {
  std::vector<std::string> faults;  // layout faults, empty for a sound file
  std::vector<std::string> lines;   // one per entry and one per method
};

XptDump DumpXpt(const std::vector<uint8_t>& aBytes);
