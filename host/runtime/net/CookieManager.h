// The cookie manager service ("@mozilla.org/cookiemanager;1"): the face of
// the IO service's cookie jar that lists and clears the cookies.
#pragma once

#include <memory>

#include "host/runtime/HostObject.h"
#include "host/runtime/NotImplemented.h"
#include "host/runtime/net/CookieJar.h"
#include "platform/nsICookie.h"
#include "platform/nsICookieManager.h"

class ComponentManager;

// A snapshot of one stored cookie.
class Cookie final : public HostObject<nsICookie> {
 public:
  explicit Cookie(StoredCookie aCookie) : mCookie(std::move(aCookie)) {}

  NS_IMETHOD GetName(nsACString& aName) override { return aName.Assign(mCookie.name); }
  NS_IMETHOD GetValue(nsACString& aValue) override { return aValue.Assign(mCookie.value); }
  NS_IMETHOD GetIsDomain(PRBool* aResult) override;
  NS_IMETHOD GetHost(nsACString& aHost) override { return aHost.Assign(mCookie.host); }
  NS_IMETHOD GetPath(nsACString& aPath) override { return aPath.Assign(mCookie.path); }

  // What nothing here calls.
  HOST_NOT_IMPLEMENTED(GetIsSecure(PRBool*))
  HOST_NOT_IMPLEMENTED(GetExpires(PRUint64*))
  HOST_NOT_IMPLEMENTED(GetStatus(nsCookieStatus*))
  HOST_NOT_IMPLEMENTED(GetPolicy(nsCookiePolicy*))

 private:
  StoredCookie mCookie;
};

class CookieManager final : public HostObject<nsICookieManager> {
 public:
  explicit CookieManager(std::shared_ptr<CookieJar> aJar) : mJar(std::move(aJar)) {}

  NS_IMETHOD RemoveAll() override;
  NS_IMETHOD GetEnumerator(nsISimpleEnumerator** aResult) override;

  // What nothing here calls.
  HOST_NOT_IMPLEMENTED(Remove(const nsACString&, const nsACString&, const nsACString&, PRBool))

 private:
  std::shared_ptr<CookieJar> mJar;
};

// The service's constructor for the host's component table.
nsresult CreateCookieManager(ComponentManager& aManager, nsISupports** aResult);
