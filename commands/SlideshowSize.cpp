/*
 * Maps the resize setting to a size index by ranges; 0 or 12 fits neither range and gives 1.
 */
#include "commands/SlideshowSize.h"

int32_t SlideshowSizeForSetting(bool aResizeEnabled, PRInt32 aResize) {
  if (!aResizeEnabled) return 1;
  if (aResize >= 1 && aResize <= 3) return 0;
  if (aResize >= 4 && aResize <= 8) return 2;
  return 1;
}
