/*
 * Lists and clears the cookies of a jar shared with the IO service. Enumeration wraps copies of
 * the cookies, so an enumerator does not follow later changes to the jar, while RemoveAll empties
 * the shared jar itself.
 */
#include "host/runtime/net/CookieManager.h"

#include "host/runtime/ComponentManager.h"
#include "host/runtime/Enumerators.h"
#include "host/runtime/net/IoService.h"
#include "platform/ComPtr.h"

NS_IMETHODIMP Cookie::GetIsDomain(PRBool* aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = mCookie.isDomain ? PR_TRUE : PR_FALSE;
  return NS_OK;
}

NS_IMETHODIMP CookieManager::RemoveAll() {
  mJar->Clear();
  return NS_OK;
}

NS_IMETHODIMP CookieManager::GetEnumerator(nsISimpleEnumerator** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  std::vector<ComPtr<nsISupports>> items;
  // Cookies() returns a vector by value, so moving out of its elements leaves the jar intact.
  for (StoredCookie& cookie : mJar->Cookies())
    items.emplace_back(static_cast<nsICookie*>(new Cookie(std::move(cookie))));
  *aResult = ComPtr<nsISimpleEnumerator>(new ArrayEnumerator(std::move(items))).Take();
  return NS_OK;
}

nsresult CreateCookieManager(ComponentManager& aManager, nsISupports** aResult) {
  // The jar belongs to the IO service, which fills it from the answers.
  ComPtr<nsIIOService> io;
  nsresult rv = aManager.GetServiceByContractID(NS_IO_SERVICE_CONTRACTID, nsIIOService::GetIID(),
                                                io.ReceiveVoid());
  if (NS_FAILED(rv)) return rv;
  // The cast holds only while the service registered under this contract ID is the host's own
  // IoService.
  auto* service = static_cast<IoService*>(io.Get());
  ComPtr<CookieManager> manager(new CookieManager(service->cookieJar()));
  *aResult = static_cast<nsISupports*>(static_cast<nsICookieManager*>(manager.Take()));
  return NS_OK;
}
