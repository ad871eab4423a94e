// A host profile signed in on the stand-in service, as `login` leaves one:
// its cookie file holds the service's sign-in cookie.
#pragma once

#include <string>

// Writes the sign-in of aUser into the cookie file of the host profile
// folder aHostProfile (which must exist); false when it cannot be written.
bool SignInProfile(const std::wstring& aHostProfile, const std::string& aUser);
