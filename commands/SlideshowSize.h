// The slideshow size a slideshow command starts on, from the resize setting.
#pragma once

#include <cstdint>

#include "platform/nscore.h"

// The index into the three slideshow sizes (0 "320x240 (Small)", 1
// "426x320 (Medium)", 2 "640x480 (Big)"): sizes up to 320x240 (resize 1 to
// 3) give the small one, 640x480 and larger (4 to 8) the big one, and
// "Optimize without resizing" (9), any other value or the resize switch
// off the medium one.
int32_t SlideshowSizeForSetting(bool aResizeEnabled, PRInt32 aResize);
