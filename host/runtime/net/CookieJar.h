// The cookies of the answers' Set-Cookie headers and the Cookie header of a
// request, kept in a file of the profile when the host has one. Touched on
// the user-interface thread only.
#pragma once

#include <windows.h>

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
  // The Set-Cookie values of one answer; the file is written once for all.
  void SetFromHeaders(const std::string& aHost, const std::string& aPath,
                      const std::vector<std::string>& aHeaders);
  // "name=value; name2=value2" for a request to aHost and aPath; empty when
  // no cookie matches.
  std::string HeaderFor(const std::string& aHost, const std::string& aPath);

  // The cookies that have not expired.
  std::vector<StoredCookie> Cookies();
  void Clear();

  // From now on the jar lives in aFile as well, as a browser keeps its
  // cookies in its profile: the cookies the file holds are taken (within
  // the limits above; expired ones and damaged lines are left out), and
  // every change is written there. Session cookies are kept too, for the
  // profile's life, as a browser keeps them while it runs.
  void KeepIn(const std::wstring& aFile);
  const std::wstring& file() const { return mFile; }
  // ERROR_SUCCESS when the file holds the jar as it is (or none is kept);
  // otherwise why the last write failed.
  DWORD keepError() const { return mKeepError; }

  static uint64_t Now();

 private:
  // Whether the jar changed.
  bool Take(const std::string& aHost, const std::string& aPath, const std::string& aHeader);
  // Removes the cookie of aCookie's name, host and path; whether there was one.
  bool Remove(const StoredCookie& aCookie);
  // Adds a cookie in place of one of the same name, host and path, making
  // room as the limits say.
  void Add(StoredCookie aCookie);
  void DropExpired();
  void Save();

  std::vector<StoredCookie> mCookies;
  std::wstring mFile;
  DWORD mKeepError = ERROR_SUCCESS;
};
