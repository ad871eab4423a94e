// How the service's client connections behave: sent without delay, and
// ended without a word for the drop fault.
#pragma once

#include <string>

namespace httplib {
class Server;
}

namespace tavlora {

// An answer's headers and body go out in separate writes; with Nagle's
// algorithm the body of a kept-alive connection would wait for the client's
// delayed acknowledgement (about 40 ms). Every accepted socket is set to
// TCP_NODELAY.
void SendWithoutDelay(httplib::Server& server);

// The listening socket may take a port whose last connections still wait
// out their close (a restart on the same port), but never one that another
// process listens on: the library's default would share it with any other
// socket that allows sharing, and split the connections between them.
void ListenAlone(httplib::Server& server);

// Finds this process's socket whose local port and peer address/port are
// the given ones and shuts it down in both directions. The server still
// owns and later closes the descriptor. Returns false when none matched.
bool ShutDownConnection(const std::string& peer_addr, int peer_port, int local_port);

}  // namespace tavlora
