/*
 * Collects the body of one fetch in mResponse, chunk by chunk, and passes it with both status
 * codes to WebNavigation::FinishLoad when the request stops.
 */
#include "host/runtime/dom/PageFetchListener.h"

#include "host/runtime/dom/ReadStream.h"
#include "platform/nsIHttpChannel.h"

NS_IMETHODIMP PageFetchListener::OnStartRequest(nsIRequest*, nsISupports*) {
  return NS_OK;
}

NS_IMETHODIMP PageFetchListener::OnDataAvailable(nsIRequest*, nsISupports*,
                                                 nsIInputStream* aStream, PRUint32,
                                                 PRUint32) {
  return ReadWholeStream(aStream, mResponse);
}

NS_IMETHODIMP PageFetchListener::OnStopRequest(nsIRequest* aRequest, nsISupports*,
                                               nsresult aStatus) {
  // Only the first stop is reported, since mResponse is moved away below.
  if (mFinished) return NS_OK;
  mFinished = true;
  PRUint32 httpStatus = 0;
  ComPtr<nsIHttpChannel> http;
  // A request that is no HTTP channel leaves the HTTP status at 0.
  if (NS_SUCCEEDED(http.QueryFrom(aRequest)) && NS_FAILED(http->GetResponseStatus(&httpStatus)))
    httpStatus = 0;
  mNavigation->FinishLoad(mIndex, aStatus, httpStatus, std::move(mResponse));
  return NS_OK;
}
