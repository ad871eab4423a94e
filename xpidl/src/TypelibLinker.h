// Joins the typelibs of several IDL files into one, as a linker of .xpt
// files does: entries of the same name become one (the resolved one wins, a
// zero IID takes the definition's), and no name or IID may be defined twice.
#pragma once

#include <string>
#include <vector>

#include "Typelib.h"

namespace xpidl {

Typelib LinkTypelibs(const std::vector<Typelib>& aParts);

// Parses, builds and links aFiles (include folders as for ParseIdlFile).
Typelib CompileIdlFiles(const std::vector<std::string>& aFiles,
                        const std::vector<std::string>& aIncludeDirs);

}  // namespace xpidl
