#include "host/runtime/net/IoService.h"

#include "host/runtime/ComponentManager.h"
#include "host/runtime/Uri.h"
#include "host/runtime/net/CookieFile.h"
#include "host/runtime/net/HttpChannel.h"
#include "host/runtime/net/HttpExchange.h"
#include "host/runtime/net/NetWorkers.h"
#include "platform/nsIURI.h"

namespace {

bool HasScheme(const std::string& aSpec) {
  size_t colon = aSpec.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  // A colon after the first slash, question mark or hash is part of the path, query or fragment:
  // "a/b:c" has no scheme. With none of these in the text npos exceeds the colon's position, so
  // "mailto:x" has one.
  return aSpec.find_first_of("/?#") > colon;
}

// aSpec read against aBase: "//host/x", "/x", "?q" or "x" next to the base's file.
std::string Resolve(nsIURI* aBase, const std::string& aSpec) {
  nsCStringContainer scheme, host, path, url;
  aBase->GetScheme(scheme);
  aBase->GetHost(host);
  aBase->GetPath(path);
  aBase->GetSpec(url);
  PRInt32 port = -1;
  aBase->GetPort(&port);
  // Tested before the single slash below, which "//host/x" would also match.
  if (aSpec.compare(0, 2, "//") == 0) return scheme.Str() + ":" + aSpec;
  std::string origin = scheme.Str() + "://" + host.Str();
  if (port != -1) origin += ":" + std::to_string(port);
  // The query is cut off first, so that a slash in it is not taken for a folder's end: "/a/b?u=/c"
  // leaves "/a/b", the folder is "/a/" and "x" becomes "/a/x".
  std::string basePath = path.Str().substr(0, path.Str().find_first_of("?#"));
  if (aSpec.empty()) return url.Str();
  if (aSpec[0] == '/') return origin + aSpec;
  if (aSpec[0] == '?') return origin + basePath + aSpec;
  size_t slash = basePath.rfind('/');
  std::string folder = slash == std::string::npos ? "/" : basePath.substr(0, slash + 1);
  return origin + folder + aSpec;
}

}  // namespace

IoService::IoService(PrefService* aPrefs)
    : mPrefs(aPrefs), mCookieJar(std::make_shared<CookieJar>()) {}

IoService::~IoService() {
  // The order matters: the requests are abandoned before the wait for their workers, and the
  // sessions close last because exchanges open their connections on them.
  HttpChannel::AbandonAll();
  // Cancelled exchanges return at once; none holds the shutdown for long.
  NetWorkers::JoinAll(2000);
  HttpExchange::CloseSessions();
}

NS_IMETHODIMP IoService::NewURI(const nsACString& aSpec, const char*, nsIURI* aBaseURI,
                                nsIURI** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  std::string url = aSpec.Str();
  size_t begin = url.find_first_not_of(" \t\r\n");
  size_t end = url.find_last_not_of(" \t\r\n");
  // Blank text becomes empty and so has no scheme: it yields the base's own URL, or
  // NS_ERROR_MALFORMED_URI without a base.
  url = begin == std::string::npos ? std::string() : url.substr(begin, end - begin + 1);
  if (!HasScheme(url)) {
    if (!aBaseURI) return NS_ERROR_MALFORMED_URI;
    url = Resolve(aBaseURI, url);
  }
  return Uri::Create(url, aResult);
}

NS_IMETHODIMP IoService::NewChannelFromURI(nsIURI* aURI, nsIChannel** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  if (!aURI) return NS_ERROR_NULL_POINTER;
  nsCStringContainer scheme;
  nsresult rv = aURI->GetScheme(scheme);
  if (NS_FAILED(rv)) return rv;
  if (scheme.Str() != "http" && scheme.Str() != "https") return NS_ERROR_UNKNOWN_PROTOCOL;
  ComPtr<HttpChannel> channel;
  rv = HttpChannel::Create(aURI, mPrefs.Get(), mCookieJar, channel);
  if (NS_FAILED(rv)) return rv;
  *aResult = static_cast<nsIHttpChannel*>(channel.Take());
  return NS_OK;
}

std::wstring ProxyFromPreferences(PrefService* aPrefs) {
  if (!aPrefs) return std::wstring();
  const PrefValue* host = aPrefs->store().Find("network.proxy.http");
  const PrefValue* port = aPrefs->store().Find("network.proxy.http_port");
  if (!host || host->type != nsIPrefBranch::PREF_STRING || host->text.empty()) return std::wstring();
  // A host without a usable port means no proxy at all; no default port is assumed.
  if (!port || port->type != nsIPrefBranch::PREF_INT || port->number <= 0 || port->number > 65535)
    return std::wstring();
  std::string proxy = host->text + ":" + std::to_string(port->number);
  return std::wstring(proxy.begin(), proxy.end());
}

DWORD ExchangeDeadlineFromPreferences(PrefService* aPrefs) {
  constexpr DWORD kDefaultSeconds = 90;
  constexpr PRInt32 kLongestSeconds = 24 * 60 * 60;
  const PrefValue* seconds =
      aPrefs ? aPrefs->store().Find("network.http.exchange_timeout") : nullptr;
  // A value out of range is replaced, not clamped: 0 and 86401 both give 90000 ms. The longest one
  // accepted, 86400 s, makes 86400000 ms, which fits a DWORD.
  if (!seconds || seconds->type != nsIPrefBranch::PREF_INT || seconds->number < 1 ||
      seconds->number > kLongestSeconds)
    return kDefaultSeconds * 1000;
  return static_cast<DWORD>(seconds->number) * 1000;
}

nsresult CreateIoService(ComponentManager& aManager, nsISupports** aResult) {
  ComPtr<IoService> service(new IoService(aManager.prefService()));
  // The profile keeps the cookies from one host process to the next.
  if (!aManager.profileDir().empty())
    service->cookieJar()->KeepIn(aManager.profileDir() + L"\\" + CookieFile::kName);
  *aResult = static_cast<nsISupports*>(static_cast<nsIIOService*>(service.Take()));
  return NS_OK;
}
