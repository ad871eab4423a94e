// Checks the declarations of one unit and types them for the .xpt format:
// each interface its main file defines becomes a resolved entry, each other
// interface those mention (parent, param and attribute types) an unresolved
// one, with the IID its definition gives or a zero IID when only
// forward-declared. Refuses what the format or this compiler cannot express.
#pragma once

#include "IdlTree.h"
#include "Typelib.h"

namespace xpidl {

Typelib BuildTypelib(const IdlUnit& aUnit);

}  // namespace xpidl
