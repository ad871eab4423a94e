// Sign-in state: the session cookie and each user's list of images.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tavlora {

// The session cookie's name; the toolbar takes any cookie of the service
// whose name contains "vazizive" as the sign of a signed-in user.
inline constexpr const char* kSessionCookie = "vazizive_session";

// User names are 1 to 32 letters, digits, '.', '-' or '_'.
bool IsValidUserName(const std::string& name);

// The user named by the session cookie in a Cookie request header.
std::optional<std::string> UserFromCookieHeader(const std::string& cookie_header);

// Set-Cookie values. `domain` empty: a host-only cookie (direct access by
// 127.0.0.1), else valid for the domain and all its hosts.
std::string SignInCookie(const std::string& user, const std::string& domain);
std::string SignOutCookie(const std::string& domain);

class Accounts {
 public:
  void AddImage(const std::string& user, const std::string& code);
  std::vector<std::string> Images(const std::string& user) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<std::string>> images_;
};

}  // namespace tavlora
