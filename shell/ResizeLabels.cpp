/*
 * Turns a resize setting into a table index: 4 gives 3, 0 gives 2.
 */
#include "shell/ResizeLabels.h"

size_t ResizeLabelEntry(PRInt32 aResize) {
  if (aResize >= 1 && aResize <= static_cast<PRInt32>(kResizeLabelCount))
    return static_cast<size_t>(aResize - 1);
  return 2;
}
