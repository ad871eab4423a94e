// The person's interrupt: Ctrl-C, the SIGINT that ./tavlora sends the host
// for a SIGINT or SIGTERM of its own, or, in the resident host, the client
// of the command cancelling or going away. Wine delivers a console control
// event on a thread of its own; the handler runs on the user-interface
// thread.
#pragma once

#include <functional>

namespace Interrupt {

// Takes the console control events of the process (once, at start).
void Install();
// Whether one has come during this command.
bool Requested();
// Asks for an interrupt, as a console control event does; from any thread.
void Request();
// Forgets an interrupt that came (the resident host, between commands).
void Reset();
// Whether a handler is set.
bool HasHandler();
// aHandler runs on the user-interface thread when an interrupt comes, from
// the message loop; when one came already, it runs from the loop at once.
// One handler at a time; an empty one removes it.
void OnInterrupt(std::function<void()> aHandler);

}  // namespace Interrupt
