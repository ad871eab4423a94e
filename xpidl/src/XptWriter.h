// Lays a Typelib out as a format 1.2 .xpt file, byte for byte as the
// platform's own compiler does: header, one empty annotation, the directory
// sorted by IID then name, and the data pool (for each entry in directory
// order its name, then its interface descriptor, then its method names).
#pragma once

#include <cstdint>
#include <vector>

#include "Typelib.h"

namespace xpidl {

std::vector<uint8_t> WriteXpt(const Typelib& aTypelib);

}  // namespace xpidl
