// tavlora-xpidl [-I DIR]... -o OUT.xpt FILE.idl...
// Compiles the IDL files into one type library. A fault in an IDL file is
// printed as "file:line: reason" and the exit code is 1; OUT is then left
// as it was.
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "TypelibLinker.h"
#include "XptWriter.h"

namespace {

int Usage() {
  std::fputs("usage: tavlora-xpidl [-I DIR]... -o OUT.xpt FILE.idl...\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> includeDirs, files;
  std::string output;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if ((argument == "-I" || argument == "-o") && i + 1 < argc) {
      (argument == "-I" ? includeDirs.push_back(argv[++i]) : void(output = argv[++i]));
    } else if (argument.size() > 2 && argument.compare(0, 2, "-I") == 0) {
      includeDirs.push_back(argument.substr(2));
    } else if (!argument.empty() && argument[0] == '-') {
      return Usage();
    } else {
      files.push_back(argument);
    }
  }
  if (output.empty() || files.empty()) return Usage();
  try {
    const std::vector<uint8_t> bytes = xpidl::WriteXpt(xpidl::CompileIdlFiles(files, includeDirs));
    // Written beside the target and renamed over it: a reader never sees
    // half a file.
    const std::string partial = output + ".partial";
    {
      std::ofstream file(partial, std::ios::binary | std::ios::trunc);
      file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      if (!file.flush()) {
        std::fprintf(stderr, "%s: cannot write\n", partial.c_str());
        return 1;
      }
    }
    if (std::rename(partial.c_str(), output.c_str()) != 0) {
      std::fprintf(stderr, "%s: cannot replace\n", output.c_str());
      std::remove(partial.c_str());
      return 1;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
