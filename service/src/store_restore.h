// The start of a service on a lasting store: what the store folder's
// journal says is taken back into the service's memory.
#pragma once

#include <string>

namespace tavlora {

struct ServiceState;

// Takes the store folder for this process, replays its journal into the
// images, slideshows and accounts, checks the files, writes the journal
// again as it now stands and records every later change in it. A store
// folder without a journal starts empty. `note` says what was restored
// and what was not (for the service's log). False with a reason when the
// store cannot be used. Nothing to do for a temporary store.
bool RestoreStore(ServiceState& state, std::string& note, std::string& error);

}  // namespace tavlora
