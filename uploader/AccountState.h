// Whether the user is signed in to the service: a cookie of the answering
// host whose name contains "vazizive".
#pragma once

#include <string>

#include "platform/nsIServiceManager.h"

// Checks the host of aUrl (an answer's request URL) against the cookie jar.
// Returns the new logged-in state (false when a service or the jar cannot be
// reached) and, when the jar was read, writes it to the "logged" preference.
bool CheckAccountState(nsIServiceManager* aServiceManager, const std::string& aUrl);
