/*
 * Keeps one rewritable line on stderr, with its text in gShown so that later calls know how much
 * to overwrite.
 */
#include "host/cli/WaitDisplay.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace WaitDisplay {
namespace {

std::string gShown;  // the line on the terminal; empty for none

}  // namespace

bool Enabled() {
  const char* value = std::getenv("TAVLORA_PROGRESS");
  return value && std::strcmp(value, "1") == 0;
}

void Show(const std::string& aText) {
  if (!Enabled() || aText == gShown) return;
  // Spaces over what a longer line left.
  const size_t pad = gShown.size() > aText.size() ? gShown.size() - aText.size() : 0;
  // Going from "uploading" to "done" pads 9 - 4 = 5 spaces; the second print then brings the
  // cursor back to the text's end.
  std::fprintf(stderr, "\r%s%*s", aText.c_str(), static_cast<int>(pad), "");
  if (pad) std::fprintf(stderr, "\r%s", aText.c_str());
  std::fflush(stderr);
  gShown = aText;
}

void Clear() {
  // No Enabled test is needed: gShown is filled only after Show has printed.
  if (gShown.empty()) return;
  std::fprintf(stderr, "\r%*s\r", static_cast<int>(gShown.size()), "");
  std::fflush(stderr);
  gShown.clear();
}

void Say(const std::string& aLine) {
  if (!Enabled()) return;
  Clear();
  std::fprintf(stderr, "%s\n", aLine.c_str());
  std::fflush(stderr);
}

}  // namespace WaitDisplay
