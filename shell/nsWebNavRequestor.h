// Loads a page into a browser window that the toolbar's scripts open on
// request: they set webNavigation, the requestor then loads into it.
#pragma once

#include "base/LiveComponents.h"
#include "idl/nsIWebNavRequestor.h"
#include "platform/ComPtr.h"
#include "platform/nsIWebNavigation.h"

class nsWebNavRequestor final : public nsIWebNavRequestor {
 public:
  nsWebNavRequestor() = default;
  nsWebNavRequestor(const nsWebNavRequestor&) = delete;
  nsWebNavRequestor& operator=(const nsWebNavRequestor&) = delete;

  // nsISupports
  NS_IMETHOD QueryInterface(const nsIID& aIID, void** aResult) override;
  NS_IMETHOD_(PRUint32) AddRef() override;
  NS_IMETHOD_(PRUint32) Release() override;

  // nsIWebNavRequestor
  NS_IMETHOD LoadPageWithPost(const PRUnichar* aUrl, nsISupports* aPostData,
                              nsISupports* aHeaders) override;
  NS_IMETHOD LoadPage(const PRUnichar* aUrl) override;
  NS_IMETHOD GetWebNavigation(nsIWebNavigation** aWebNavigation) override;
  NS_IMETHOD SetWebNavigation(nsISupports* aWebNavigation) override;

  // How often, and how long apart, a load looks for the window.
  static constexpr int kWaitChecks = 10;
  static constexpr unsigned kWaitIntervalMs = 500;

 private:
  ~nsWebNavRequestor() = default;

  // Up to kWaitChecks checks for the window, sleeping after each that finds
  // none; loads into the first one found.
  void WaitAndLoad(const PRUnichar* aUrl, nsIInputStream* aPostData,
                   nsIInputStream* aHeaders);

  CLiveComponent mLive;
  ComPtr<nsIWebNavigation> mWebNavigation;
  PRUint32 mRefCount = 0;  // plain: main thread only
};
