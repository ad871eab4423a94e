// The resident host of a profile: started once within the profile's linger
// with the module loaded and its toolbar service running, as one browser
// process serves all its windows, it runs the commands that ./tavlora's
// client hands it over the profile's channel, one at a time.
//   tavlora-host.exe --resident --host-profile DIR --module DLL --channel FILE
#pragma once

#include <string>
#include <vector>

// Returns the process exit code: 0 once the channel closes, 1 when the host
// or the channel did not start, 3 when a command left something of its run
// behind (the next command then starts a new host).
int RunResidentHost(const std::vector<std::string>& aArguments);
