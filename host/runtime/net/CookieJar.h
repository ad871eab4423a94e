// The cookies of the answers' Set-Cookie headers and the Cookie header of a
// request. Touched on the user-interface thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct StoredCookie {
  std::string name;
  std::string value;
  // The request host for a host cookie; "." and the domain for a domain cookie.
  std::string host;
  std::string path;
  bool isDomain = false;
  // Seconds since 1601 (FILETIME / 10^7); 0 for a session cookie.
  uint64_t expires = 0;
};

class CookieJar {
 public:
  // Limits as browsers keep them: a larger cookie is refused, and beyond a
  // count the oldest cookie of the host, or of the jar, makes room.
  static constexpr size_t kMaxCookieBytes = 4096;  // name and value
  static constexpr size_t kMaxCookiesPerHost = 50;
  static constexpr size_t kMaxCookies = 1000;

  // Takes one Set-Cookie header value of an answer from aHost (lower case)
  // for aPath. Cookies for a domain that aHost does not belong to are refused.
  void SetFromHeader(const std::string& aHost, const std::string& aPath,
                     const std::string& aHeader);
  // "name=value; name2=value2" for a request to aHost and aPath; empty when
  // no cookie matches.
  std::string HeaderFor(const std::string& aHost, const std::string& aPath);

  // The cookies that have not expired.
  std::vector<StoredCookie> Cookies();
  void Clear() { mCookies.clear(); }

  static uint64_t Now();

 private:
  void DropExpired();

  std::vector<StoredCookie> mCookies;
};
