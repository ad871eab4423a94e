#include "shell/nsWebNavRequestor.h"

#include <windows.h>

#include <string>

#include "platform/nsIInputStream.h"

NS_IMETHODIMP nsWebNavRequestor::QueryInterface(const nsIID& aIID, void** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  if (!aIID.Equals(nsIWebNavRequestor::GetIID()) && !aIID.Equals(nsISupports::GetIID()))
    return NS_NOINTERFACE;
  AddRef();
  *aResult = static_cast<nsIWebNavRequestor*>(this);
  return NS_OK;
}

NS_IMETHODIMP_(PRUint32) nsWebNavRequestor::AddRef() { return ++mRefCount; }

NS_IMETHODIMP_(PRUint32) nsWebNavRequestor::Release() {
  if (--mRefCount) return mRefCount;
  mRefCount = 1;  // releases made while destroying must not destroy again
  delete this;
  return 0;
}

void nsWebNavRequestor::WaitAndLoad(const PRUnichar* aUrl, nsIInputStream* aPostData,
                                    nsIInputStream* aHeaders) {
  // The window's scripts set webNavigation from the "Tavlora_AddWindow"
  // notification; give them up to five seconds.
  for (int check = 0; check < kWaitChecks; ++check) {
    if (mWebNavigation) {
      // Hold the window while it loads, should the load replace it.
      ComPtr<nsIWebNavigation> window = mWebNavigation;
      window->LoadURI(aUrl, nsIWebNavigation::LOAD_FLAGS_NONE, nullptr, aPostData, aHeaders);
      return;
    }
    Sleep(kWaitIntervalMs);
  }
}

NS_IMETHODIMP nsWebNavRequestor::LoadPageWithPost(const PRUnichar* aUrl, nsISupports* aPostData,
                                                  nsISupports* aHeaders) {
  ComPtr<nsIInputStream> postData;
  ComPtr<nsIInputStream> headers;
  if (NS_FAILED(postData.QueryFrom(aPostData)) || !postData) return NS_ERROR_FAILURE;
  if (NS_FAILED(headers.QueryFrom(aHeaders)) || !headers) return NS_ERROR_FAILURE;
  if (!aUrl) return NS_ERROR_NULL_POINTER;
  try {
    std::wstring url(aUrl);
    WaitAndLoad(url.c_str(), postData.Get(), headers.Get());
  } catch (...) {
    return NS_ERROR_OUT_OF_MEMORY;
  }
  return NS_OK;
}

NS_IMETHODIMP nsWebNavRequestor::LoadPage(const PRUnichar* aUrl) {
  if (!aUrl) return NS_ERROR_NULL_POINTER;
  WaitAndLoad(aUrl, nullptr, nullptr);
  return NS_OK;
}

NS_IMETHODIMP nsWebNavRequestor::GetWebNavigation(nsIWebNavigation** aWebNavigation) {
  if (!aWebNavigation) return NS_ERROR_NULL_POINTER;
  return mWebNavigation.CopyTo(aWebNavigation);
}

NS_IMETHODIMP nsWebNavRequestor::SetWebNavigation(nsISupports* aWebNavigation) {
  if (!aWebNavigation) return NS_OK;  // a null value changes nothing
  // An object that is not a web navigation leaves none.
  ComPtr<nsIWebNavigation> window;
  window.QueryFrom(aWebNavigation);
  mWebNavigation = std::move(window);
  return NS_OK;
}
