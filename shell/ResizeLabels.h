// The entry of the resize label table that the "resize" setting selects.
#pragma once

#include <cstddef>

#include "base/ResizeLabels.h"
#include "platform/nscore.h"

// The entry a non-zero "resize" setting selects: n - 1 for 1 to 9, else 2.
size_t ResizeLabelEntry(PRInt32 aResize);
