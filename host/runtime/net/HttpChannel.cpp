#include "host/runtime/net/HttpChannel.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "host/runtime/MessageLoop.h"
#include "host/runtime/StringInputStream.h"
#include "host/runtime/net/ExchangeLog.h"
#include "host/runtime/net/IoService.h"
#include "host/runtime/net/NetWorkers.h"

// Shared by the channel and the worker's closures, so it outlives whichever lets go first. The
// worker holds this and not the channel; a null owner tells its late task that nobody waits for
// the answer.
struct HttpChannel::Pending {
  explicit Pending(HttpRequestParts aSpec) : exchange(std::move(aSpec)) {}
  HttpExchange exchange;
  std::mutex mutex;
  HttpAnswer answer;              // guarded by mutex: written by the worker
  HttpChannel* owner = nullptr;   // user-interface thread only
};

namespace {

// Channels with a request in flight (user-interface thread only).
std::vector<HttpChannel*> gRunning;

// How long after its deadline the worker's word may come.
constexpr DWORD kLateWordMs = 2000;

// The first call measures and the second converts. Text that cannot be measured gives an empty
// string.
std::wstring Widen(const std::string& aText) {
  if (aText.empty()) return std::wstring();
  int length = MultiByteToWideChar(CP_ACP, 0, aText.data(), static_cast<int>(aText.size()),
                                   nullptr, 0);
  std::wstring wide(static_cast<size_t>(std::max(length, 0)), L'\0');
  if (length > 0)
    MultiByteToWideChar(CP_ACP, 0, aText.data(), static_cast<int>(aText.size()), &wide[0],
                        length);
  return wide;
}

// Accepts printable ASCII without spaces or separators, the form HTTP asks of methods and header
// names; "X-Test" passes, "X Test" and "X:Test" do not.
bool IsToken(const std::string& aText) {
  if (aText.empty()) return false;
  for (unsigned char c : aText)
    if (c <= 0x20 || c >= 0x7F || std::string("()<>@,;:\\\"/[]?={}").find(c) != std::string::npos)
      return false;
  return true;
}

// Header lines are joined with CR LF in BuildRequest, so a break inside a value would begin a
// header of its own. A NUL is refused as well.
bool HasLineBreak(const std::string& aText) {
  return aText.find_first_of("\r\n") != std::string::npos || aText.find('\0') != std::string::npos;
}

bool SameHeader(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// Copies the parts of the URI once, so the request works from these copies. aResult is set on
// success alone.
nsresult HttpChannel::Create(nsIURI* aURI, PrefService* aPrefs, std::shared_ptr<CookieJar> aJar,
                             ComPtr<HttpChannel>& aResult) {
  ComPtr<HttpChannel> channel(new HttpChannel());
  nsCStringContainer url, scheme, host, path;
  nsresult rv = aURI->GetSpec(url);
  if (NS_SUCCEEDED(rv)) rv = aURI->GetScheme(scheme);
  if (NS_SUCCEEDED(rv)) rv = aURI->GetHost(host);
  if (NS_SUCCEEDED(rv)) rv = aURI->GetPath(path);
  if (NS_SUCCEEDED(rv)) rv = aURI->GetPort(&channel->mPort);
  if (NS_FAILED(rv)) return rv;
  if (host.Str().empty()) return NS_ERROR_MALFORMED_URI;
  channel->mURI = ComPtr<nsIURI>(aURI);
  channel->mSpec = url.Str();
  channel->mSecure = scheme.Str() == "https";
  channel->mHost = host.Str();
  channel->mPath = path.Str().empty() ? "/" : path.Str();
  channel->mPrefs = ComPtr<PrefService>(aPrefs);
  channel->mCookieJar = std::move(aJar);
  aResult = std::move(channel);
  return NS_OK;
}

HttpChannel::~HttpChannel() {
  gRunning.erase(std::remove(gRunning.begin(), gRunning.end(), this), gRunning.end());
}

// nsIChannel and nsIRequest are bases of nsIHttpChannel, so one pointer serves both.
void* HttpChannel::FindInterface(const nsIID& aIID) {
  if (aIID.Equals(nsIChannel::GetIID()) || aIID.Equals(nsIRequest::GetIID()))
    return static_cast<nsIChannel*>(static_cast<nsIHttpChannel*>(this));
  return nullptr;
}

NS_IMETHODIMP HttpChannel::IsPending(PRBool* aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = mState == State::kPending ? PR_TRUE : PR_FALSE;
  return NS_OK;
}

NS_IMETHODIMP HttpChannel::GetStatus(nsresult* aStatus) {
  if (!aStatus) return NS_ERROR_NULL_POINTER;
  *aStatus = mStatus;
  return NS_OK;
}

// Needs a failure code, and does nothing unless a request is pending.
NS_IMETHODIMP HttpChannel::Cancel(nsresult aStatus) {
  if (NS_SUCCEEDED(aStatus)) return NS_ERROR_INVALID_ARG;
  if (mState != State::kPending) return NS_OK;
  // The first failure wins: a later cancel or timeout does not replace the status already set.
  if (NS_SUCCEEDED(mStatus)) mStatus = aStatus;
  mPending->exchange.Cancel();
  // Inside the listener's notifications the rest of them sees the status.
  if (mDelivering) return NS_OK;
  // The worker's late answer is ignored; the listener hears of the end now.
  mPending->owner = nullptr;
  // The end is posted, so the listener is not called from inside Cancel. The task holds a
  // reference to the channel and looks at the state again, as the deadline may have ended the
  // request in between. If posting fails, the listener is told at once.
  ComPtr<HttpChannel> self(this);
  bool posted = MessageLoop::PostTask([self]() {
    if (self->mState == State::kPending) self->Deliver(nullptr);
  });
  if (!posted) Deliver(nullptr);
  return NS_OK;
}

NS_IMETHODIMP HttpChannel::SetRequestMethod(const nsACString& aMethod) {
  if (mState != State::kIdle) return NS_ERROR_IN_PROGRESS;
  std::string method = aMethod.Str();
  if (!IsToken(method)) return NS_ERROR_INVALID_ARG;
  mMethod = method;
  return NS_OK;
}

NS_IMETHODIMP HttpChannel::SetRequestHeader(const nsACString& aHeader, const nsACString& aValue,
                                            PRBool aMerge) {
  if (mState != State::kIdle) return NS_ERROR_IN_PROGRESS;
  std::string name = aHeader.Str();
  std::string value = aValue.Str();
  if (!IsToken(name) || HasLineBreak(value)) return NS_ERROR_INVALID_ARG;
  auto it = std::find_if(mHeaders.begin(), mHeaders.end(),
                         [&](const auto& aEntry) { return SameHeader(aEntry.first, name); });
  // An empty value removes the header. Otherwise merging "b" into "a" gives "a, b", and without
  // aMerge "b" takes its place; the name keeps its first spelling.
  if (value.empty()) {
    if (it != mHeaders.end()) mHeaders.erase(it);
  } else if (it == mHeaders.end()) {
    mHeaders.emplace_back(name, value);
  } else if (aMerge) {
    it->second += ", " + value;
  } else {
    it->second = value;
  }
  return NS_OK;
}

NS_IMETHODIMP HttpChannel::GetResponseStatus(PRUint32* aStatus) {
  if (!aStatus) return NS_ERROR_NULL_POINTER;
  // 0 means that no HTTP status has come, either because the request has not ended or because it
  // failed before an answer.
  if (mResponseStatus == 0) return NS_ERROR_NOT_AVAILABLE;
  *aStatus = mResponseStatus;
  return NS_OK;
}

NS_IMETHODIMP HttpChannel::SetUploadStream(nsIInputStream* aStream,
                                           const nsACString& aContentType,
                                           PRInt32 aContentLength) {
  // A negative aContentLength is kept as it is and makes BuildRequest ask the stream for its
  // length. A null stream takes the body away but leaves the method alone.
  if (mState != State::kIdle) return NS_ERROR_IN_PROGRESS;
  std::string type = aContentType.Str();
  if (HasLineBreak(type)) return NS_ERROR_INVALID_ARG;
  mUploadStream = ComPtr<nsIInputStream>(aStream);
  mUploadType = type;
  mUploadLength = aContentLength;
  // As the platform does: a body makes the request a PUT until told otherwise.
  if (aStream) mMethod = "PUT";
  return NS_OK;
}

// Fills aSpec from the channel's settings without changing the state, so after a failure here the
// channel is still idle and can be opened again.
nsresult HttpChannel::BuildRequest(HttpRequestParts& aSpec) {
  aSpec.host = Widen(mHost);
  aSpec.secure = mSecure;
  aSpec.port = static_cast<INTERNET_PORT>(
      mPort != -1 ? mPort : mSecure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT);
  aSpec.method = Widen(mMethod);
  // The fragment is not sent: "/a?b#c" becomes "/a?b". Without a "#" find gives npos and the whole
  // path is taken.
  aSpec.pathAndQuery = Widen(mPath.substr(0, mPath.find('#')));
  aSpec.proxy = ProxyFromPreferences(mPrefs.Get());
  aSpec.deadlineMs = ExchangeDeadlineFromPreferences(mPrefs.Get());

  std::string headers;
  bool typeGiven = false;
  for (const auto& header : mHeaders) {
    headers += header.first + ": " + header.second + "\r\n";
    // A Content-Type set by SetRequestHeader, in whatever case, wins over the upload's type, so
    // that the header is not sent twice.
    typeGiven = typeGiven || SameHeader(header.first, "Content-Type");
  }
  if (mUploadStream && !mUploadType.empty() && !typeGiven)
    headers += "Content-Type: " + mUploadType + "\r\n";
  // Cookies are looked up when the request is opened, so those set after Create are still
  // included.
  std::string cookies = mCookieJar->HeaderFor(mHost, mPath);
  if (!cookies.empty()) headers += "Cookie: " + cookies + "\r\n";
  aSpec.headers = Widen(headers);

  // The exchange reads the body from the stream as it sends it.
  if (mUploadStream) {
    PRUint32 length = 0;
    if (mUploadLength >= 0) {
      length = static_cast<PRUint32>(mUploadLength);
    } else {
      nsresult rv = mUploadStream->Available(&length);
      if (NS_FAILED(rv)) return rv;
    }
    aSpec.bodyStream = mUploadStream;
    aSpec.bodyLength = length;
  }
  return NS_OK;
}

void HttpChannel::TakeCookies(const HttpAnswer& aAnswer) {
  mCookieJar->SetFromHeaders(mHost, mPath, aAnswer.setCookies);
}

NS_IMETHODIMP HttpChannel::Open(nsIInputStream** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  if (mState != State::kIdle) return NS_ERROR_ALREADY_OPENED;
  HttpRequestParts parts;
  nsresult rv = BuildRequest(parts);
  if (NS_FAILED(rv)) return rv;
  // Set before the blocking call: the channel serves one request, and a failed exchange uses it up
  // too.
  mState = State::kDone;
  HttpExchange exchange(std::move(parts));
  HttpAnswer answer = exchange.Perform();
  mResponseStatus = answer.httpStatus;
  TakeCookies(answer);
  // The log copies the body, so it must be told before the body is moved into the stream below.
  ExchangeLog::Tell(mSpec, answer.status, answer.httpStatus, &answer.body);
  if (NS_FAILED(answer.status)) {
    mStatus = answer.status;
    return mStatus;
  }
  *aResult = ComPtr<nsIInputStream>(new StringInputStream(std::move(answer.body))).Take();
  return NS_OK;
}

NS_IMETHODIMP HttpChannel::AsyncOpen(nsIStreamListener* aListener, nsISupports* aContext) {
  if (!aListener) return NS_ERROR_NULL_POINTER;
  if (mState == State::kPending) return NS_ERROR_IN_PROGRESS;
  if (mState != State::kIdle) return NS_ERROR_ALREADY_OPENED;
  HttpRequestParts parts;
  nsresult rv = BuildRequest(parts);
  if (NS_FAILED(rv)) return rv;
  // Read now, because parts is moved into the Pending on the next step and the timer still needs
  // the value: a deadline of 30000 ms starts a timer of 32000 ms.
  const DWORD deadlineMs = parts.deadlineMs;

  auto pending = std::make_shared<Pending>(std::move(parts));
  // Set before the worker starts, so that its task finds the channel however soon the exchange
  // ends.
  pending->owner = this;
  bool started = NetWorkers::Start([pending]() {
    HttpAnswer answer = pending->exchange.Perform();
    {
      std::lock_guard<std::mutex> lock(pending->mutex);
      pending->answer = std::move(answer);
    }
    MessageLoop::PostTask([pending]() {
      // Null once a cancel, the deadline or AbandonAll has ended the request; the answer is then
      // dropped, and its cookies with it.
      if (!pending->owner) return;
      HttpAnswer result;
      {
        std::lock_guard<std::mutex> lock(pending->mutex);
        result = std::move(pending->answer);
      }
      pending->owner->OnExchangeDone(result);
    });
  });
  // Nothing has been stored in the channel yet, so it stays idle and the listener is not called.
  if (!started) return NS_ERROR_OUT_OF_MEMORY;

  // Filling the fields after the start works because the worker's task runs on this same
  // user-interface thread, and so not before AsyncOpen has returned to the message loop.
  mPending = std::move(pending);
  mListener = ComPtr<nsIStreamListener>(aListener);
  mContext = ComPtr<nsISupports>(aContext);
  mState = State::kPending;
  // A deliberate cycle: the channel lives on even if the caller lets go. Deliver and AbandonAll
  // break it by moving mSelf out.
  mSelf = ComPtr<HttpChannel>(this);
  gRunning.push_back(this);
  // The worker ends the exchange at its deadline; should its word never
  // come, the channel ends it a little later by itself.
  mDeadlineTimer = MessageLoop::StartTimer(deadlineMs + kLateWordMs, [this] { OnDeadline(); });
  return NS_OK;
}

void HttpChannel::OnDeadline() {
  // While a listener call is running, Deliver is already ending the request, so a timer that fires
  // then must not start a second round.
  if (mState != State::kPending || mDelivering) return;
  if (NS_SUCCEEDED(mStatus)) mStatus = NS_ERROR_NET_TIMEOUT;
  mPending->exchange.Cancel();
  // Cuts the worker off first, so that an answer arriving after the timeout does not reach the
  // listener a second time.
  mPending->owner = nullptr;
  Deliver(nullptr);
}

void HttpChannel::OnExchangeDone(HttpAnswer& aAnswer) {
  if (mState != State::kPending) return;
  mPending->owner = nullptr;
  mResponseStatus = aAnswer.httpStatus;
  // Cookies and the HTTP status are kept even when the exchange failed later, for instance while
  // its body was being read.
  TakeCookies(aAnswer);
  if (NS_FAILED(aAnswer.status) && NS_SUCCEEDED(mStatus)) mStatus = aAnswer.status;
  Deliver(NS_SUCCEEDED(aAnswer.status) ? &aAnswer.body : nullptr);
}

// Runs once per request. A null aBody leaves out OnDataAvailable, while OnStartRequest and
// OnStopRequest come in each case.
void HttpChannel::Deliver(std::string* aBody) {
  // The last reference may be the channel's own: keep it to the end.
  ComPtr<HttpChannel> self = std::move(mSelf);
  ComPtr<nsIStreamListener> listener = std::move(mListener);
  ComPtr<nsISupports> context = std::move(mContext);
  nsIRequest* request = static_cast<nsIHttpChannel*>(this);
  // Comes before the notifications, as the body is moved into the listener's stream further down.
  ExchangeLog::Tell(mSpec, mStatus, mResponseStatus, aBody);

  // From here Cancel just records its status and OnDeadline does nothing. The state stays pending,
  // so mPending is still there for a Cancel from inside the listener.
  mDelivering = true;
  nsresult rv = listener->OnStartRequest(request, context.Get());
  // A refused start skips the data and becomes the status given to OnStopRequest, unless an
  // earlier failure is already set.
  if (NS_FAILED(rv) && NS_SUCCEEDED(mStatus)) mStatus = rv;
  if (NS_SUCCEEDED(mStatus) && aBody && !aBody->empty()) {
    // Taken before the move below, which leaves the string without its content.
    const PRUint32 size = static_cast<PRUint32>(aBody->size());
    ComPtr<nsIInputStream> stream(new StringInputStream(std::move(*aBody)));
    rv = listener->OnDataAvailable(request, context.Get(), stream.Get(), 0, size);
    // A listener that refuses the data cancels the request with its answer.
    if (NS_FAILED(rv) && NS_SUCCEEDED(mStatus)) mStatus = rv;
  }
  mDelivering = false;
  // Must precede OnStopRequest, so that a listener asking in that call finds the channel no longer
  // pending and a Cancel there has no effect.
  Forget();
  listener->OnStopRequest(request, context.Get(), mStatus);
}

// Leaves mSelf, mListener and mContext to its callers, which hold a reference of their own while
// it runs.
void HttpChannel::Forget() {
  // The timer's callback holds a bare pointer to the channel, so it must be stopped before the
  // last reference can go.
  MessageLoop::StopTimer(mDeadlineTimer);
  mDeadlineTimer = 0;
  mState = State::kDone;
  // The worker may still hold the Pending after reset(), so clearing owner is what keeps its task
  // away from this channel.
  if (mPending) mPending->owner = nullptr;
  mPending.reset();
  gRunning.erase(std::remove(gRunning.begin(), gRunning.end(), this), gRunning.end());
}

void HttpChannel::AbandonAll() {
  std::vector<HttpChannel*> running;
  // Forget erases from gRunning, which would upset a loop over that list; the swapped copy stays
  // unchanged.
  running.swap(gRunning);
  for (HttpChannel* channel : running) {
    // Takes over the channel's reference to itself, which may be the last one, and keeps the
    // channel alive to the end of this pass.
    ComPtr<HttpChannel> self = std::move(channel->mSelf);
    if (channel->mPending) channel->mPending->exchange.Cancel();
    if (NS_SUCCEEDED(channel->mStatus)) channel->mStatus = NS_BINDING_ABORTED;
    channel->Forget();
    channel->mListener.Reset();
    channel->mContext.Reset();
  }
}
