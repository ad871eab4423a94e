// The web navigation of one browser window: records every LoadURI and
// fetches the page through the host's IO service, as a browser would. The
// fetch runs asynchronously; its answer lands in the load's record on the
// user-interface thread, and the document loader hears of the new location.
#pragma once

#include <windows.h>

#include <vector>

#include "host/runtime/HostObject.h"
#include "host/runtime/NotImplemented.h"
#include "host/runtime/dom/PageLoad.h"
#include "platform/nsIWebNavigation.h"

class WebNavigation final : public HostObject<nsIWebNavigation> {
 public:
  // NS_ERROR_NULL_POINTER for a null URI. A load that cannot even be started
  // (no IO service, a malformed URL, an unknown scheme) is recorded as
  // finished with that failure; LoadURI returns it.
  NS_IMETHOD LoadURI(const PRUnichar* aURI, PRUint32 aLoadFlags, nsIURI* aReferrer,
                     nsIInputStream* aPostData, nsIInputStream* aHeaders) override;

  const std::vector<PageLoad>& loads() const { return mLoads; }
  // Runs the message loop until every load so far has finished; false on
  // timeout.
  bool WaitForLoads(DWORD aTimeoutMs);

  // Called by the fetch when the answer (or the failure) has arrived.
  void FinishLoad(size_t aIndex, nsresult aStatus, PRUint32 aHttpStatus,
                  std::string aResponse);

  // What nothing here calls.
  HOST_WEB_NAVIGATION_NOT_IMPLEMENTED

 private:
  ~WebNavigation() override = default;
  nsresult StartFetch(size_t aIndex);

  std::vector<PageLoad> mLoads;
};
