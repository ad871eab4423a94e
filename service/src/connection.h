// Ends a client connection without sending anything, for the drop fault.
#pragma once

#include <string>

namespace tavlora {

// Finds this process's socket whose local port and peer address/port are
// the given ones and shuts it down in both directions. The server still
// owns and later closes the descriptor. Returns false when none matched.
bool ShutDownConnection(const std::string& peer_addr, int peer_port, int local_port);

}  // namespace tavlora
