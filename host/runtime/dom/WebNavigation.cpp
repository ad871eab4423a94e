/*
 * LoadURI copies its arguments into a PageLoad, appends it to mLoads and starts the fetch. From
 * then on the load is known by its index, which StartFetch gives to a PageFetchListener and which
 * comes back in FinishLoad. Failures to start take the same way through FinishLoad, so
 * WaitForLoads need only look at the finished flags.
 */
#include "host/runtime/dom/WebNavigation.h"

#include "host/runtime/DocumentLoader.h"
#include "host/runtime/Host.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/StringInputStream.h"
#include "host/runtime/Utf8.h"
#include "host/runtime/dom/HeaderBlock.h"
#include "host/runtime/dom/PageFetchListener.h"
#include "host/runtime/dom/ReadStream.h"
#include "platform/ComPtr.h"
#include "platform/nsIHttpChannel.h"
#include "platform/nsIIOService.h"
#include "platform/nsIURI.h"
#include "platform/nsIUploadChannel.h"

namespace {

// Header lines the channel derives from the body it is given.
bool IsBodyHeader(const std::string& aName) {
  return lstrcmpiA(aName.c_str(), "Content-Length") == 0 ||
         lstrcmpiA(aName.c_str(), "Content-Type") == 0;
}

}  // namespace

NS_IMETHODIMP WebNavigation::LoadURI(const PRUnichar* aURI, PRUint32 aLoadFlags,
                                     nsIURI* aReferrer, nsIInputStream* aPostData,
                                     nsIInputStream* aHeaders) {
  if (!aURI) return NS_ERROR_NULL_POINTER;
  PageLoad load;
  load.url = aURI;
  load.loadFlags = aLoadFlags;
  if (aReferrer) {
    nsCStringContainer referrer;
    if (NS_SUCCEEDED(aReferrer->GetSpec(referrer))) load.referrer = referrer.Str();
  }
  load.hasHeaders = aHeaders != nullptr;
  if (aHeaders) ReadWholeStream(aHeaders, load.headerText);
  load.hasPostData = aPostData != nullptr;
  if (aPostData) {
    ReadWholeStream(aPostData, load.postData);
    load.method = "POST";
    // The post data's own header lines join those of the headers stream.
    load.headerText += SplitPostData(load.postData, load.body);
  }
  // The record must be in the list before the fetch starts, since both the listener and a failed
  // start report to it by index.
  mLoads.push_back(std::move(load));
  return StartFetch(mLoads.size() - 1);
}

nsresult WebNavigation::StartFetch(size_t aIndex) {
  const PageLoad& load = mLoads[aIndex];
  // Ends the record with the failure and an empty answer, so that a load that never started does
  // not keep WaitForLoads waiting.
  auto fail = [&](nsresult aStatus) {
    FinishLoad(aIndex, aStatus, 0, std::string());
    return aStatus;
  };
  ComponentManager* components = Host::components();
  if (!components) return fail(NS_ERROR_NOT_INITIALIZED);
  ComPtr<nsIIOService> io;
  nsresult rv = components->GetServiceByContractID("@mozilla.org/network/io-service;1",
                                                   nsIIOService::GetIID(), io.ReceiveVoid());
  if (NS_FAILED(rv)) return fail(rv);

  ComPtr<nsIURI> uri;
  rv = io->NewURI(nsCStringContainer(WideToUtf8(load.url)), nullptr, nullptr, uri.Receive());
  if (NS_FAILED(rv)) return fail(rv);
  ComPtr<nsIChannel> channel;
  rv = io->NewChannelFromURI(uri.Get(), channel.Receive());
  if (NS_FAILED(rv)) return fail(rv);

  std::vector<HeaderLine> headers = ParseHeaderLines(load.headerText);
  ComPtr<nsIHttpChannel> http;
  // The result is not checked: for a channel that is not HTTP, http stays null and the method and
  // header steps are skipped.
  http.QueryFrom(channel.Get());
  if (load.hasPostData) {
    ComPtr<nsIUploadChannel> upload;
    rv = upload.QueryFrom(channel.Get());
    if (NS_FAILED(rv)) return fail(rv);
    const std::string* type = FindHeader(headers, "Content-Type");
    ComPtr<nsIInputStream> body(new StringInputStream(load.body));
    rv = upload->SetUploadStream(body.Get(), nsCStringContainer(type ? *type : std::string()),
                                 -1);
    if (NS_FAILED(rv)) return fail(rv);
    // The method is set after the upload stream because an HTTP channel may choose one itself when
    // it takes the stream.
    if (http) http->SetRequestMethod(nsCStringContainer(std::string("POST")));
  }
  if (http) {
    for (const HeaderLine& header : headers) {
      // The content type already went to SetUploadStream. Without post data these two headers are
      // sent like the others.
      if (load.hasPostData && IsBodyHeader(header.first)) continue;
      http->SetRequestHeader(nsCStringContainer(header.first),
                             nsCStringContainer(header.second), PR_FALSE);
    }
    // PR_FALSE replaces instead of merging, so the referrer's URL wins over a Referer line among
    // the headers.
    if (!load.referrer.empty())
      http->SetRequestHeader(nsCStringContainer(std::string("Referer")),
                             nsCStringContainer(load.referrer), PR_FALSE);
  }

  ComPtr<nsIStreamListener> listener(new PageFetchListener(this, aIndex));
  rv = channel->AsyncOpen(listener.Get(), nullptr);
  if (NS_FAILED(rv)) return fail(rv);
  return NS_OK;
}

void WebNavigation::FinishLoad(size_t aIndex, nsresult aStatus, PRUint32 aHttpStatus,
                               std::string aResponse) {
  // The first outcome stands; a later report for the same load changes nothing and announces no
  // location.
  if (aIndex >= mLoads.size() || mLoads[aIndex].finished) return;
  PageLoad& load = mLoads[aIndex];
  load.finished = true;
  load.status = aStatus;
  load.httpStatus = aHttpStatus;
  load.response = std::move(aResponse);
  // The page is shown: the window's location changes, as in a browser. A
  // load that brought no answer leaves the location as it was.
  if (NS_SUCCEEDED(aStatus) && Host::documentLoader()) {
    std::string location = WideToUtf8(load.url);
    Host::documentLoader()->NotifyLocationChange(location.c_str());
  }
}

bool WebNavigation::WaitForLoads(DWORD aTimeoutMs) {
  // The list is read afresh at each check, so a load added while waiting is waited for as well.
  // With no loads the condition holds at once.
  auto allFinished = [this] {
    for (const PageLoad& load : mLoads)
      if (!load.finished) return false;
    return true;
  };
  return MessageLoop::RunUntil(allFinished, aTimeoutMs);
}
