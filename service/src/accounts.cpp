/*
 * Carries the signed-in user's name in a cookie and keeps each user's image codes in memory.
 * SignInCookie writes the name as the cookie's value, and UserFromCookieHeader reads it back,
 * accepting only what IsValidUserName allows. Accounts holds a map from user to codes, and each of
 * its methods takes the mutex.
 */
#include "accounts.h"

namespace tavlora {

bool IsValidUserName(const std::string& name) {
  if (name.empty() || name.size() > 32) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// Walks the items between semicolons. For "a=1; vazizive_session=bob" the first item has another
// name, the second loses its leading blank and yields "bob". A session item with an invalid name
// is passed over, so a later one can still match.
std::optional<std::string> UserFromCookieHeader(const std::string& header) {
  std::size_t pos = 0;
  while (pos < header.size()) {
    auto end = header.find(';', pos);
    std::string item = header.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? header.size() : end + 1;
    auto first = item.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    item = item.substr(first);
    auto eq = item.find('=');
    if (eq == std::string::npos) continue;
    std::string name = item.substr(0, eq);
    std::string value = item.substr(eq + 1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
    if (name == kSessionCookie && IsValidUserName(value)) return value;
  }
  return std::nullopt;
}

std::string SignInCookie(const std::string& user, const std::string& domain) {
  // The name goes in unescaped, so check it with IsValidUserName first: a semicolon would end the
  // value.
  std::string cookie = std::string(kSessionCookie) + "=" + user + "; Path=/";
  if (!domain.empty()) cookie += "; Domain=." + domain;
  return cookie;
}

std::string SignOutCookie(const std::string& domain) {
  // A browser removes a cookie only when path and domain match those it was set with, so keep both
  // in step with SignInCookie.
  std::string cookie = std::string(kSessionCookie) + "=; Path=/; Max-Age=0; Expires=Thu, 01 Jan 1970 00:00:00 GMT";
  if (!domain.empty()) cookie += "; Domain=." + domain;
  return cookie;
}

void Accounts::AddImage(const std::string& user, const std::string& code) {
  std::lock_guard<std::mutex> lock(mutex_);
  images_[user].push_back(code);
}

std::vector<std::string> Accounts::Images(const std::string& user) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = images_.find(user);
  // Returns a copy made under the lock, so the caller can walk it while other threads add images.
  return it == images_.end() ? std::vector<std::string>{} : it->second;
}

void Accounts::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  images_.clear();
}

}  // namespace tavlora
