// Hears one page fetch of a web navigation and hands the answer to its record.
#pragma once

#include <string>

#include "host/runtime/HostObject.h"
#include "host/runtime/dom/WebNavigation.h"
#include "platform/ComPtr.h"
#include "platform/nsIStreamListener.h"

// Serves a single load: mResponse grows with each OnDataAvailable and is moved out by the first
// OnStopRequest, so an instance cannot be used for a second fetch.
class PageFetchListener final : public HostObject<nsIStreamListener> {
 public:
  PageFetchListener(WebNavigation* aNavigation, size_t aIndex)
      : mNavigation(aNavigation), mIndex(aIndex) {}

  NS_IMETHOD OnStartRequest(nsIRequest* aRequest, nsISupports* aContext) override;
  NS_IMETHOD OnDataAvailable(nsIRequest* aRequest, nsISupports* aContext,
                             nsIInputStream* aStream, PRUint32 aOffset,
                             PRUint32 aCount) override;
  NS_IMETHOD OnStopRequest(nsIRequest* aRequest, nsISupports* aContext,
                           nsresult aStatus) override;

 private:
  void* FindInterface(const nsIID& aIID) override {
    if (aIID.Equals(nsIRequestObserver::GetIID())) return static_cast<nsIRequestObserver*>(this);
    return nullptr;
  }

  ComPtr<WebNavigation> mNavigation;
  // An index into the navigation's loads, not a pointer to the record, because the vector may move
  // its elements when another load is added.
  size_t mIndex;
  std::string mResponse;
  bool mFinished = false;
};
