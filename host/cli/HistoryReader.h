// The upload history as the registry holds it, read by the host directly.
#pragma once

#include <vector>

#include "host/cli/Report.h"

// Entries 0, 1, ... of HKCU\Software\GeckoTavloraToolbar\History up to the
// first one without an image link; oldest first.
std::vector<HistoryRow> ReadHistoryFromRegistry();
