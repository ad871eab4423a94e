// The profile's account on the service: signing in and out on the service's
// image-list page, loaded as a browser window loads it, so that the sign-in
// cookie lands in the host's cookie jar (which the profile keeps), and
// tagging, which needs that account.
#pragma once

#include <optional>
#include <string>
#include <vector>

// login NAME: prints who is signed in.
int RunLoginCommand(const std::vector<std::string>& aArguments);
// logout
int RunLogoutCommand(const std::vector<std::string>& aArguments);
// tag ITEM --tags TEXT, refused while the profile is signed out.
int RunSignedInTagCommand(const std::vector<std::string>& aArguments);

// The user whose sign-in cookie of the service the host's cookie jar holds.
std::optional<std::string> SignedInUser();
