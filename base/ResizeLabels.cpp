/*
 * Keeps each label as a narrow and a wide literal at the same index, so neither lookup has to
 * convert text.
 */
#include "base/ResizeLabels.h"

namespace {

// Keep in step with string table entries 250 to 258 (resources/shell.rc).
const char* const kLabelsA[kResizeLabelCount] = {
    "100x75 (avatar)",
    "150x112 (thumbnail)",
    "320x240 (for websites and email)",
    "640x480 (for message boards)",
    "800x600 (15-inch monitor)",
    "1024x768 (17-inch monitor)",
    "1280x1024 (19-inch monitor)",
    "1600x1200 (21-inch monitor)",
    "Optimize without resizing",
};

// Leaving out a text here still compiles: the later ones move up and the last entry becomes null.
const wchar_t* const kLabelsW[kResizeLabelCount] = {
    L"100x75 (avatar)",
    L"150x112 (thumbnail)",
    L"320x240 (for websites and email)",
    L"640x480 (for message boards)",
    L"800x600 (15-inch monitor)",
    L"1024x768 (17-inch monitor)",
    L"1280x1024 (19-inch monitor)",
    L"1600x1200 (21-inch monitor)",
    L"Optimize without resizing",
};

}  // namespace

const char* ResizeLabelA(size_t aEntry) {
  // A negative index such as -1 converts to a huge size_t, so this one test rejects it too.
  return aEntry < kResizeLabelCount ? kLabelsA[aEntry] : nullptr;
}

// The result points to a string literal, so callers must not free it.
const wchar_t* ResizeLabelW(size_t aEntry) {
  return aEntry < kResizeLabelCount ? kLabelsW[aEntry] : nullptr;
}
