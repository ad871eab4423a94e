/*
 * Formats a single domain-wide cookie whose value is the user's name and writes it as the
 * profile's cookie file, turning the write's error code into a bool.
 */
#include "tests/support/SignedInProfile.h"

#include "ServiceConfig.h"
#include "host/runtime/net/CookieFile.h"

bool SignInProfile(const std::wstring& aHostProfile, const std::string& aUser) {
  StoredCookie signIn;
  signIn.name = "vazizive_session";
  signIn.value = aUser;
  signIn.host = std::string(".") + TAVLORA_SERVICE_DOMAIN;
  signIn.path = "/";
  signIn.isDomain = true;
  return CookieFile::Write(aHostProfile + L"\\" + CookieFile::kName,
                           CookieFile::Format({signIn})) == ERROR_SUCCESS;
}
