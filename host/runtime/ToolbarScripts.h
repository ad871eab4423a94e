// Moved to host/cli/ToolbarScripts.h, beside the command-line host that
// plays the toolbar's scripts; kept until the last includes name the new
// place.
#pragma once

#include "host/cli/ToolbarScripts.h"
