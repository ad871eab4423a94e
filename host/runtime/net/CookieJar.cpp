#include "host/runtime/net/CookieJar.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "host/runtime/net/CookieFile.h"

namespace {

// Strips spaces and tabs at both ends; text made of nothing else gives an empty string, which is
// how a blank cookie name is noticed.
std::string Trim(const std::string& aText) {
  size_t begin = aText.find_first_not_of(" \t");
  if (begin == std::string::npos) return std::string();
  size_t end = aText.find_last_not_of(" \t");
  return aText.substr(begin, end - begin + 1);
}

std::string Lower(std::string aText) {
  for (char& c : aText) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return aText;
}

bool EndsWith(const std::string& aText, const std::string& aSuffix) {
  return aText.size() >= aSuffix.size() &&
         aText.compare(aText.size() - aSuffix.size(), aSuffix.size(), aSuffix) == 0;
}

// aHost is aDomain or a host below it (aDomain without a leading dot).
bool DomainMatches(const std::string& aHost, const std::string& aDomain) {
  return aHost == aDomain || EndsWith(aHost, "." + aDomain);
}

// Cookie path "/foo" matches "/foo" and "/foo/bar" but not "/foobar". aCookiePath must not be
// empty because of back(); DefaultPath and the check on the Path attribute both give at least "/".
bool PathMatches(const std::string& aRequestPath, const std::string& aCookiePath) {
  if (aRequestPath.compare(0, aCookiePath.size(), aCookiePath) != 0) return false;
  return aRequestPath.size() == aCookiePath.size() || aCookiePath.back() == '/' ||
         aRequestPath[aCookiePath.size()] == '/';
}

// The folder of a request path: up to its last "/", "/" at least.
std::string DefaultPath(const std::string& aPath) {
  // The query goes first, so that a slash inside it is not taken for a folder: "/a/b?x=/c" becomes
  // "/a/b" and then "/a".
  std::string path = aPath.substr(0, aPath.find_first_of("?#"));
  size_t slash = path.rfind('/');
  if (path.empty() || path[0] != '/' || slash == 0 || slash == std::string::npos) return "/";
  return path.substr(0, slash);
}

// An HTTP date as seconds since 1601; 0 when it cannot be read.
uint64_t ParseHttpDate(const std::string& aDate) {
  std::wstring wide(aDate.begin(), aDate.end());
  SYSTEMTIME time;
  if (!WinHttpTimeToSystemTime(wide.c_str(), &time)) return 0;
  FILETIME file;
  if (!SystemTimeToFileTime(&time, &file)) return 0;
  uint64_t ticks = (static_cast<uint64_t>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
  // FILETIME counts 100 ns ticks, hence the division by 10^7. The floor of 1 keeps a readable date
  // in the first second of 1601 apart from 0, the mark for an unreadable one.
  return std::max<uint64_t>(ticks / 10000000u, 1);
}

}  // namespace

uint64_t CookieJar::Now() {
  FILETIME file;
  GetSystemTimeAsFileTime(&file);
  uint64_t ticks = (static_cast<uint64_t>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
  return ticks / 10000000u;
}

void CookieJar::SetFromHeader(const std::string& aHost, const std::string& aPath,
                              const std::string& aHeader) {
  if (Take(aHost, aPath, aHeader)) Save();
}

void CookieJar::SetFromHeaders(const std::string& aHost, const std::string& aPath,
                               const std::vector<std::string>& aHeaders) {
  bool changed = false;
  for (const std::string& header : aHeaders) changed = Take(aHost, aPath, header) || changed;
  if (changed) Save();
}

bool CookieJar::Take(const std::string& aHost, const std::string& aPath,
                     const std::string& aHeader) {
  size_t end = aHeader.find(';');
  std::string pair = aHeader.substr(0, end);
  size_t eq = pair.find('=');
  if (eq == std::string::npos) return false;
  StoredCookie cookie;
  cookie.name = Trim(pair.substr(0, eq));
  cookie.value = Trim(pair.substr(eq + 1));
  if (cookie.name.empty()) return false;
  cookie.host = aHost;
  cookie.path = DefaultPath(aPath);

  bool remove = false;
  bool hasMaxAge = false;
  while (end != std::string::npos) {
    size_t next = aHeader.find(';', end + 1);
    std::string attribute = aHeader.substr(end + 1, next == std::string::npos
                                                        ? std::string::npos
                                                        : next - end - 1);
    end = next;
    size_t attributeEq = attribute.find('=');
    std::string name = Lower(Trim(attribute.substr(0, attributeEq)));
    std::string value =
        attributeEq == std::string::npos ? std::string() : Trim(attribute.substr(attributeEq + 1));
    if (name == "domain" && !value.empty()) {
      std::string domain = Lower(value[0] == '.' ? value.substr(1) : value);
      // A host may set cookies for itself and the domains above it, and not
      // for a bare top-level name.
      if (domain.empty() || !DomainMatches(aHost, domain)) return false;
      if (domain != aHost && domain.find('.') == std::string::npos) return false;
      cookie.host = "." + domain;
      cookie.isDomain = true;
    } else if (name == "path" && !value.empty() && value[0] == '/') {
      cookie.path = value;
    } else if (name == "max-age" && !value.empty()) {
      hasMaxAge = true;
      long long seconds = std::strtoll(value.c_str(), nullptr, 10);
      if (seconds <= 0)
        remove = true;
      else
        cookie.expires = Now() + static_cast<uint64_t>(seconds);
    } else if (name == "expires" && !hasMaxAge) {
      uint64_t when = ParseHttpDate(value);
      if (when != 0 && when <= Now())
        remove = true;
      else
        cookie.expires = when;
    }
  }

  // A cookie beyond the size limit is ignored, as if never sent.
  if (cookie.name.size() + cookie.value.size() > kMaxCookieBytes) return false;
  if (remove) return Remove(cookie);
  Add(std::move(cookie));
  return true;
}

bool CookieJar::Remove(const StoredCookie& aCookie) {
  const size_t before = mCookies.size();
  mCookies.erase(std::remove_if(mCookies.begin(), mCookies.end(),
                                [&](const StoredCookie& aOld) {
                                  return aOld.name == aCookie.name && aOld.host == aCookie.host &&
                                         aOld.path == aCookie.path;
                                }),
                 mCookies.end());
  return mCookies.size() != before;
}

void CookieJar::Add(StoredCookie aCookie) {
  if (aCookie.name.size() + aCookie.value.size() > kMaxCookieBytes) return;
  Remove(aCookie);
  // A full jar, or a host's full share of it, gives up its oldest cookie:
  // an answer that sets thousands leaves every later request a header the
  // server still takes.
  auto sameHost = [&](const StoredCookie& aOld) { return aOld.host == aCookie.host; };
  if (static_cast<size_t>(std::count_if(mCookies.begin(), mCookies.end(), sameHost)) >=
      kMaxCookiesPerHost)
    mCookies.erase(std::find_if(mCookies.begin(), mCookies.end(), sameHost));
  if (mCookies.size() >= kMaxCookies) mCookies.erase(mCookies.begin());
  mCookies.push_back(std::move(aCookie));
}

std::string CookieJar::HeaderFor(const std::string& aHost, const std::string& aPath) {
  DropExpired();
  std::string path = aPath.substr(0, aPath.find_first_of("?#"));
  if (path.empty()) path = "/";
  std::vector<const StoredCookie*> matches;
  for (const StoredCookie& cookie : mCookies) {
    // substr(1) takes off the dot that SetFromHeader put before the domain.
    bool hostMatches = cookie.isDomain ? DomainMatches(aHost, cookie.host.substr(1))
                                       : aHost == cookie.host;
    // These pointers lead into mCookies, which must not change until the header has been built.
    if (hostMatches && PathMatches(path, cookie.path)) matches.push_back(&cookie);
  }
  // Longer paths first.
  std::stable_sort(matches.begin(), matches.end(),
                   [](const StoredCookie* a, const StoredCookie* b) {
                     // The sort is stable, so cookies with paths of equal length keep the order in
                     // which they were set.
                     return a->path.size() > b->path.size();
                   });
  std::string header;
  for (const StoredCookie* cookie : matches) {
    if (!header.empty()) header += "; ";
    header += cookie->name + "=" + cookie->value;
  }
  return header;
}

// Returns a copy, so the caller may change or move from the cookies without touching the jar.
std::vector<StoredCookie> CookieJar::Cookies() {
  DropExpired();
  return mCookies;
}

void CookieJar::Clear() {
  const bool had = !mCookies.empty();
  mCookies.clear();
  if (had) Save();
}

void CookieJar::KeepIn(const std::wstring& aFile) {
  mFile = aFile;
  mKeepError = ERROR_SUCCESS;
  std::string text;
  if (!CookieFile::Read(aFile, text)) return;
  const uint64_t now = Now();
  for (StoredCookie& cookie : CookieFile::Parse(text))
    if (cookie.expires == 0 || cookie.expires > now) Add(std::move(cookie));
}

void CookieJar::Save() {
  if (mFile.empty()) return;
  DropExpired();
  mKeepError = CookieFile::Write(mFile, CookieFile::Format(mCookies));
}

void CookieJar::DropExpired() {
  uint64_t now = Now();
  mCookies.erase(std::remove_if(mCookies.begin(), mCookies.end(),
                                [now](const StoredCookie& aCookie) {
                                  // Session cookies carry 0 and are kept; a cookie whose expiry
                                  // equals the present second is already gone.
                                  return aCookie.expires != 0 && aCookie.expires <= now;
                                }),
                 mCookies.end());
}
