// Reads an IDL file and the files it includes into one IdlUnit.
#pragma once

#include <string>
#include <vector>

#include "IdlTree.h"

namespace xpidl {

// Included files are looked for beside the including file, then in each of
// aIncludeDirs in order. Each file is read once per unit.
IdlUnit ParseIdlFile(const std::string& aPath, const std::vector<std::string>& aIncludeDirs);

// The same for text in memory (aName stands for its file); its includes are
// looked up in aIncludeDirs only.
IdlUnit ParseIdlText(const std::string& aName, const std::string& aText,
                     const std::vector<std::string>& aIncludeDirs);

}  // namespace xpidl
