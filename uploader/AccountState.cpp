/*
 * Works out from the browser's cookies whether the user is signed in. CheckAccountState gets the
 * URL's host from the IO service, shortens it with AccountHost, and tests cookies with
 * IsSignInCookie until one matches. The outcome is stored as a preference only once the cookie
 * enumerator has been obtained; an earlier failure returns false and leaves the stored value
 * alone.
 */
#include "uploader/AccountState.h"

#include "platform/ComPtr.h"
#include "platform/nsICookie.h"
#include "platform/nsICookieManager.h"
#include "platform/nsIIOService.h"
#include "platform/nsISimpleEnumerator.h"
#include "platform/nsIURI.h"
#include "platform/nsStringAPI.h"
#include "shell/ToolbarSettings.h"

namespace {

const char kIoServiceContractID[] = "@mozilla.org/network/io-service;1";
const char kCookieManagerContractID[] = "@mozilla.org/cookiemanager;1";
const char kSignInCookieName[] = "vazizive";

// The host without a leading "www." or, failing that, "reg.".
std::string AccountHost(std::string aHost) {
  if (aHost.compare(0, 4, "www.") == 0 || aHost.compare(0, 4, "reg.") == 0)
    aHost.erase(0, 4);
  return aHost;
}

bool IsSignInCookie(nsISupports* aItem, const std::string& aHost) {
  ComPtr<nsICookie> cookie;
  if (NS_FAILED(cookie.QueryFrom(aItem)) || !cookie) return false;
  nsCStringContainer host, name;
  if (NS_FAILED(cookie->GetHost(host)) || NS_FAILED(cookie->GetName(name))) return false;
  // Both tests look for a substring, so a cookie host with a leading dot, such as ".host.com",
  // still matches "host.com".
  return host.Str().find(aHost) != std::string::npos &&
         name.Str().find(kSignInCookieName) != std::string::npos;
}

}  // namespace

bool CheckAccountState(nsIServiceManager* aServiceManager, const std::string& aUrl) {
  if (!aServiceManager) return false;
  ComPtr<nsIIOService> io;
  if (NS_FAILED(aServiceManager->GetServiceByContractID(kIoServiceContractID,
                                                        nsIIOService::GetIID(),
                                                        io.ReceiveVoid())) ||
      !io)
    return false;
  ComPtr<nsIURI> uri;
  if (NS_FAILED(io->NewURI(nsCStringContainer(aUrl), nullptr, nullptr, uri.Receive())) || !uri)
    return false;
  nsCStringContainer uriHost;
  if (NS_FAILED(uri->GetHost(uriHost))) return false;
  const std::string host = AccountHost(uriHost.Str());

  ComPtr<nsICookieManager> cookies;
  if (NS_FAILED(aServiceManager->GetServiceByContractID(kCookieManagerContractID,
                                                        nsICookieManager::GetIID(),
                                                        cookies.ReceiveVoid())) ||
      !cookies)
    return false;
  ComPtr<nsISimpleEnumerator> enumerator;
  if (NS_FAILED(cookies->GetEnumerator(enumerator.Receive())) || !enumerator) return false;

  bool loggedIn = false;
  PRBool more = PR_FALSE;
  do {
    more = PR_FALSE;
    // A failed query counts as the end of the list, so the loop cannot go on with a stale answer.
    if (NS_FAILED(enumerator->HasMoreElements(&more))) more = PR_FALSE;
    ComPtr<nsISupports> item;
    if (NS_SUCCEEDED(enumerator->GetNext(item.Receive())) && item &&
        IsSignInCookie(item.Get(), host)) {
      loggedIn = true;
      break;
    }
  } while (more);

  // Written for both outcomes, so a missing cookie also clears an earlier signed-in state.
  CToolbarSettings::PreferencesOnly().writeLogged(loggedIn);
  return loggedIn;
}
