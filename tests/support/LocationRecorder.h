// A progress listener that writes down every location it is told of.
#pragma once

#include <string>
#include <vector>

#include "host/runtime/HostObject.h"
#include "platform/nsIURI.h"
#include "platform/nsIWebProgressListener.h"
#include "platform/nsStringAPI.h"

// Only OnLocationChange does any work: it appends the URL to the public list, in the order of the
// calls. The other notifications answer that they are not implemented, so a caller must tolerate
// that result.
class LocationRecorder final : public HostObject<nsIWebProgressListener> {
 public:
  NS_IMETHOD OnStateChange(nsIWebProgress*, nsIRequest*, PRUint32, nsresult) override {
    return NS_ERROR_NOT_IMPLEMENTED;
  }
  NS_IMETHOD OnProgressChange(nsIWebProgress*, nsIRequest*, PRInt32, PRInt32, PRInt32,
                              PRInt32) override {
    return NS_ERROR_NOT_IMPLEMENTED;
  }
  NS_IMETHOD OnLocationChange(nsIWebProgress*, nsIRequest*, nsIURI* aLocation) override {
    nsCStringContainer url;
    // A null location is still recorded, as an empty string, so the list has one entry for each
    // call.
    if (aLocation) aLocation->GetSpec(url);
    locations.push_back(url.Str());
    return NS_OK;
  }
  NS_IMETHOD OnStatusChange(nsIWebProgress*, nsIRequest*, nsresult, const PRUnichar*) override {
    return NS_ERROR_NOT_IMPLEMENTED;
  }
  NS_IMETHOD OnSecurityChange(nsIWebProgress*, nsIRequest*, PRUint32) override {
    return NS_ERROR_NOT_IMPLEMENTED;
  }

  std::vector<std::string> locations;
};
