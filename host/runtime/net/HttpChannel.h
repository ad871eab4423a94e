// An HTTP request of the reference host. AsyncOpen runs the exchange on a
// worker thread and tells the listener on the user-interface thread:
// OnStartRequest, one OnDataAvailable with the whole answer body (none for an
// empty body or a failure), OnStopRequest. Network failures, cancels and the
// exchange's deadline (NS_ERROR_NET_TIMEOUT) reach OnStopRequest as failure
// statuses. Open blocks the calling thread until the body has come or the
// deadline has passed, and returns the body as a stream.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/runtime/HostObject.h"
#include "host/runtime/NotImplemented.h"
#include "host/runtime/Preferences.h"
#include "host/runtime/net/CookieJar.h"
#include "host/runtime/net/HttpExchange.h"
#include "platform/ComPtr.h"
#include "platform/nsIHttpChannel.h"
#include "platform/nsIInputStream.h"
#include "platform/nsIStreamListener.h"
#include "platform/nsIURI.h"
#include "platform/nsIUploadChannel.h"

class HttpChannel final : public HostObject<nsIHttpChannel, nsIUploadChannel> {
 public:
  static nsresult Create(nsIURI* aURI, PrefService* aPrefs, std::shared_ptr<CookieJar> aJar,
                         ComPtr<HttpChannel>& aResult);

  // Drops every running request without telling its listener (shutdown).
  static void AbandonAll();

  // nsIRequest
  NS_IMETHOD GetName(nsACString& aName) override { return aName.Assign(mSpec); }
  NS_IMETHOD IsPending(PRBool* aResult) override;
  NS_IMETHOD GetStatus(nsresult* aStatus) override;
  NS_IMETHOD Cancel(nsresult aStatus) override;
  // nsIChannel
  NS_IMETHOD GetURI(nsIURI** aResult) override { return mURI.CopyTo(aResult); }
  NS_IMETHOD Open(nsIInputStream** aResult) override;
  NS_IMETHOD AsyncOpen(nsIStreamListener* aListener, nsISupports* aContext) override;
  // nsIHttpChannel
  NS_IMETHOD GetRequestMethod(nsACString& aMethod) override { return aMethod.Assign(mMethod); }
  NS_IMETHOD SetRequestMethod(const nsACString& aMethod) override;
  NS_IMETHOD SetRequestHeader(const nsACString& aHeader, const nsACString& aValue,
                              PRBool aMerge) override;
  NS_IMETHOD GetResponseStatus(PRUint32* aStatus) override;
  // nsIUploadChannel
  NS_IMETHOD SetUploadStream(nsIInputStream* aStream, const nsACString& aContentType,
                             PRInt32 aContentLength) override;
  NS_IMETHOD GetUploadStream(nsIInputStream** aResult) override {
    return mUploadStream.CopyTo(aResult);
  }

  // What nothing here calls.
  HOST_NOT_IMPLEMENTED(Suspend())
  HOST_NOT_IMPLEMENTED(Resume())
  HOST_NOT_IMPLEMENTED(GetLoadGroup(nsILoadGroup**))
  HOST_NOT_IMPLEMENTED(SetLoadGroup(nsILoadGroup*))
  HOST_NOT_IMPLEMENTED(GetLoadFlags(nsLoadFlags*))
  HOST_NOT_IMPLEMENTED(SetLoadFlags(nsLoadFlags))
  HOST_NOT_IMPLEMENTED(GetOriginalURI(nsIURI**))
  HOST_NOT_IMPLEMENTED(SetOriginalURI(nsIURI*))
  HOST_NOT_IMPLEMENTED(GetOwner(nsISupports**))
  HOST_NOT_IMPLEMENTED(SetOwner(nsISupports*))
  HOST_NOT_IMPLEMENTED(GetNotificationCallbacks(nsIInterfaceRequestor**))
  HOST_NOT_IMPLEMENTED(SetNotificationCallbacks(nsIInterfaceRequestor*))
  HOST_NOT_IMPLEMENTED(GetSecurityInfo(nsISupports**))
  HOST_NOT_IMPLEMENTED(GetContentType(nsACString&))
  HOST_NOT_IMPLEMENTED(SetContentType(const nsACString&))
  HOST_NOT_IMPLEMENTED(GetContentCharset(nsACString&))
  HOST_NOT_IMPLEMENTED(SetContentCharset(const nsACString&))
  HOST_NOT_IMPLEMENTED(GetContentLength(PRInt32*))
  HOST_NOT_IMPLEMENTED(SetContentLength(PRInt32))
  HOST_NOT_IMPLEMENTED(GetReferrer(nsIURI**))
  HOST_NOT_IMPLEMENTED(SetReferrer(nsIURI*))
  HOST_NOT_IMPLEMENTED(GetRequestHeader(const nsACString&, nsACString&))
  HOST_NOT_IMPLEMENTED(VisitRequestHeaders(nsIHttpHeaderVisitor*))
  HOST_NOT_IMPLEMENTED(GetAllowPipelining(PRBool*))
  HOST_NOT_IMPLEMENTED(SetAllowPipelining(PRBool))
  HOST_NOT_IMPLEMENTED(GetRedirectionLimit(PRUint32*))
  HOST_NOT_IMPLEMENTED(SetRedirectionLimit(PRUint32))
  HOST_NOT_IMPLEMENTED(GetResponseStatusText(nsACString&))
  HOST_NOT_IMPLEMENTED(GetRequestSucceeded(PRBool*))
  HOST_NOT_IMPLEMENTED(GetResponseHeader(const nsACString&, nsACString&))
  HOST_NOT_IMPLEMENTED(SetResponseHeader(const nsACString&, const nsACString&, PRBool))
  HOST_NOT_IMPLEMENTED(VisitResponseHeaders(nsIHttpHeaderVisitor*))
  HOST_NOT_IMPLEMENTED(IsNoStoreResponse(PRBool*))
  HOST_NOT_IMPLEMENTED(IsNoCacheResponse(PRBool*))

 protected:
  void* FindInterface(const nsIID& aIID) override;

 private:
  enum class State { kIdle, kPending, kDone };
  struct Pending;

  HttpChannel() = default;
  ~HttpChannel() override;

  nsresult BuildRequest(HttpRequestParts& aSpec);
  void TakeCookies(const HttpAnswer& aAnswer);
  void OnExchangeDone(HttpAnswer& aAnswer);
  void OnDeadline();
  // Tells the listener the whole story of the request; aBody (may be null)
  // is handed over to the listener's stream.
  void Deliver(std::string* aBody);
  void Forget();

  ComPtr<nsIURI> mURI;
  std::string mSpec;
  std::string mHost;
  std::string mPath;
  PRInt32 mPort = -1;
  bool mSecure = false;
  ComPtr<PrefService> mPrefs;
  std::shared_ptr<CookieJar> mCookieJar;

  std::string mMethod = "GET";
  std::vector<std::pair<std::string, std::string>> mHeaders;
  ComPtr<nsIInputStream> mUploadStream;
  std::string mUploadType;
  PRInt32 mUploadLength = -1;

  State mState = State::kIdle;
  nsresult mStatus = NS_OK;
  PRUint32 mResponseStatus = 0;
  bool mDelivering = false;
  ComPtr<nsIStreamListener> mListener;
  ComPtr<nsISupports> mContext;
  // While a request runs the channel keeps itself alive.
  ComPtr<HttpChannel> mSelf;
  std::shared_ptr<Pending> mPending;
  UINT_PTR mDeadlineTimer = 0;
};
