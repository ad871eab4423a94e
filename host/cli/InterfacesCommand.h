#pragma once

#include <string>
#include <vector>

// interfaces: what the typelibs of the components folders offer the
// scripts: each interface with its methods and attributes and their types.
int RunInterfacesCommand(const std::vector<std::string>& aArguments);
