#include "host/runtime/net/HttpExchange.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "host/runtime/net/SendProgress.h"
#include "win/WinHttpHandle.h"

namespace {

// WinHTTP's own limits; the exchange's deadline is the host's and comes first.
constexpr int kResolveTimeoutMs = 10000;
constexpr int kConnectTimeoutMs = 15000;
constexpr int kSendTimeoutMs = 60000;
constexpr int kReceiveTimeoutMs = 60000;
constexpr DWORD kReadChunk = 16384;
// The most of the body one WinHttpWriteData hands over.
constexpr DWORD kWriteChunk = 1 << 20;
// A stream without segments of its own is read through a buffer this size.
constexpr DWORD kCopyChunk = 1 << 16;

nsresult StatusForError(DWORD aError) {
  switch (aError) {
    case ERROR_WINHTTP_CANNOT_CONNECT:
      return NS_ERROR_CONNECTION_REFUSED;
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
      return NS_ERROR_UNKNOWN_HOST;
    case ERROR_WINHTTP_TIMEOUT:
      return NS_ERROR_NET_TIMEOUT;
    case ERROR_WINHTTP_CONNECTION_ERROR:
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
      return NS_ERROR_NET_RESET;
    case ERROR_WINHTTP_OPERATION_CANCELLED:
      return NS_BINDING_ABORTED;
    case ERROR_WINHTTP_INVALID_URL:
    case ERROR_WINHTTP_UNRECOGNIZED_SCHEME:
      return NS_ERROR_MALFORMED_URI;
    default:
      return NS_ERROR_FAILURE;
  }
}

// Header values are bytes; WinHTTP widens them one by one.
std::string Narrow(const wchar_t* aText, size_t aLength) {
  std::string text;
  text.reserve(aLength);
  for (size_t i = 0; i < aLength; ++i)
    text += static_cast<char>(aText[i] < 0x100 ? aText[i] : '?');
  return text;
}

std::vector<std::string> SetCookieHeaders(HINTERNET aRequest) {
  std::vector<std::string> values;
  for (DWORD index = 0;;) {
    DWORD current = index;
    DWORD size = 0;
    WinHttpQueryHeaders(aRequest, WINHTTP_QUERY_SET_COOKIE, WINHTTP_HEADER_NAME_BY_INDEX,
                        WINHTTP_NO_OUTPUT_BUFFER, &size, &current);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) break;
    std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
    current = index;
    if (!WinHttpQueryHeaders(aRequest, WINHTTP_QUERY_SET_COOKIE, WINHTTP_HEADER_NAME_BY_INDEX,
                             &value[0], &size, &current))
      break;
    values.push_back(Narrow(value.c_str(), size / sizeof(wchar_t)));
    if (current == index) break;
    index = current;
  }
  return values;
}

HttpAnswer Failed(nsresult aStatus) {
  HttpAnswer answer;
  answer.status = aStatus;
  return answer;
}

}  // namespace

// One asynchronous WinHTTP step at a time: the step's completion, and the
// buffers WinHTTP reads from or writes into, which must stay valid until it
// lets the request go (even when the exchange has given up on it). The
// thread that performs the exchange sleeps on a condition variable, which
// WinHTTP's thread and a cancel wake without a kernel object of their own.
struct HttpExchange::Steps {
  SRWLOCK lock = SRWLOCK_INIT;
  CONDITION_VARIABLE changed = CONDITION_VARIABLE_INIT;
  bool done = false;       // guarded by lock, as are the rest of the step
  bool cancelled = false;
  DWORD error = 0;
  DWORD bytes = 0;
  std::wstring headers;
  // The body's stream: WinHTTP may still be sending from its bytes after
  // the exchange has given up, so it lives as long as the steps.
  ComPtr<nsIInputStream> bodyStream;
  std::vector<char> copyBuffer;
  std::vector<char> readBuffer;

  void Finish(DWORD aError, DWORD aBytes) {
    AcquireSRWLockExclusive(&lock);
    done = true;
    error = aError;
    bytes = aBytes;
    ReleaseSRWLockExclusive(&lock);
    WakeAllConditionVariable(&changed);
  }
  void Cancel() {
    AcquireSRWLockExclusive(&lock);
    cancelled = true;
    ReleaseSRWLockExclusive(&lock);
    WakeAllConditionVariable(&changed);
  }
  bool IsCancelled() {
    AcquireSRWLockShared(&lock);
    const bool result = cancelled;
    ReleaseSRWLockShared(&lock);
    return result;
  }
};

namespace {

using StepsHolder = std::shared_ptr<HttpExchange::Steps>;

// WinHTTP's callback for the request; the context is a StepsHolder that
// WinHTTP owns until it closes the request.
void CALLBACK OnRequestStatus(HINTERNET, DWORD_PTR aContext, DWORD aStatus, LPVOID aInfo,
                              DWORD aInfoLength) {
  auto* holder = reinterpret_cast<StepsHolder*>(aContext);
  if (!holder) return;
  switch (aStatus) {
    case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING:
      delete holder;
      return;
    case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
    case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
      (*holder)->Finish(0, 0);
      return;
    case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
      (*holder)->Finish(0, aInfoLength);
      return;
    case WINHTTP_CALLBACK_STATUS_WRITE_COMPLETE:
      (*holder)->Finish(0, aInfo ? *static_cast<DWORD*>(aInfo) : 0);
      return;
    case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR: {
      DWORD error = static_cast<WINHTTP_ASYNC_RESULT*>(aInfo)->dwError;
      (*holder)->Finish(error ? error : ERROR_WINHTTP_INTERNAL_ERROR, 0);
      return;
    }
    default:
      return;
  }
}

constexpr DWORD kCallbackEvents =
    WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES;

// Waits for the step WinHTTP is running and takes its result; the cancel
// and the deadline end the wait first.
nsresult Await(HttpExchange::Steps& aSteps, DWORD aStart, DWORD aDeadlineMs,
               DWORD* aBytes = nullptr) {
  AcquireSRWLockExclusive(&aSteps.lock);
  nsresult rv = NS_OK;
  for (;;) {
    if (aSteps.cancelled) {
      rv = NS_BINDING_ABORTED;
      break;
    }
    if (aSteps.done) {
      aSteps.done = false;
      if (aSteps.error) rv = StatusForError(aSteps.error);
      else if (aBytes) *aBytes = aSteps.bytes;
      break;
    }
    const DWORD elapsed = GetTickCount() - aStart;
    if (elapsed >= aDeadlineMs ||
        (!SleepConditionVariableSRW(&aSteps.changed, &aSteps.lock, aDeadlineMs - elapsed, 0) &&
         GetLastError() != ERROR_TIMEOUT)) {
      rv = NS_ERROR_NET_TIMEOUT;
      break;
    }
  }
  ReleaseSRWLockExclusive(&aSteps.lock);
  return rv;
}

// The sessions of the process, one per proxy (empty: none). A session only
// holds settings; it is opened once, not per exchange.
std::mutex gSessionsMutex;
std::map<std::wstring, win::WinHttpHandle> gSessions;

HINTERNET SessionFor(const std::wstring& aProxy) {
  std::lock_guard<std::mutex> lock(gSessionsMutex);
  win::WinHttpHandle& session = gSessions[aProxy];
  if (!session) {
    session = win::WinHttpHandle(WinHttpOpen(
        L"TavloraHost/1.0",
        aProxy.empty() ? WINHTTP_ACCESS_TYPE_NO_PROXY : WINHTTP_ACCESS_TYPE_NAMED_PROXY,
        aProxy.empty() ? WINHTTP_NO_PROXY_NAME : aProxy.c_str(), WINHTTP_NO_PROXY_BYPASS,
        WINHTTP_FLAG_ASYNC));
    if (session)
      WinHttpSetTimeouts(session.Get(), kResolveTimeoutMs, kConnectTimeoutMs, kSendTimeoutMs,
                         kReceiveTimeoutMs);
  }
  return session.Get();
}

// Hands the body to WinHTTP a chunk at a time, each write awaited before
// the next.
struct BodySender {
  HINTERNET request;
  HttpExchange::Steps* steps;
  DWORD start;
  DWORD deadlineMs;
  nsresult status = NS_OK;
  DWORD taken = 0;  // of the whole body, told to SendProgress

  // Sends aCount bytes at aData; the count WinHTTP took, 0 after a failure.
  DWORD Send(const char* aData, DWORD aCount) {
    if (!WinHttpWriteData(request, aData, aCount, nullptr)) {
      status = steps->IsCancelled() ? NS_BINDING_ABORTED : StatusForError(GetLastError());
      return 0;
    }
    DWORD written = 0;
    status = Await(*steps, start, deadlineMs, &written);
    if (NS_SUCCEEDED(status) && written == 0) status = NS_ERROR_NET_RESET;
    if (NS_FAILED(status)) return 0;
    taken += written;
    SendProgress::Advanced(taken);
    return written;
  }
};

// The stream's writer: sends from the stream's own bytes.
nsresult __stdcall SendSegment(nsIInputStream*, void* aClosure, const char* aFromSegment,
                               PRUint32, PRUint32 aCount, PRUint32* aWriteCount) {
  auto& sender = *static_cast<BodySender*>(aClosure);
  *aWriteCount = sender.Send(aFromSegment, std::min<DWORD>(aCount, kWriteChunk));
  return NS_SUCCEEDED(sender.status) ? NS_OK : sender.status;
}

// Sends aLength bytes of aStream; a failure status when the stream ends
// short, fails or the exchange does.
nsresult SendBody(nsIInputStream* aStream, DWORD aLength, BodySender& aSender) {
  HttpExchange::Steps& steps = *aSender.steps;
  bool segments = true;
  for (DWORD sent = 0; sent < aLength;) {
    const DWORD wanted = aLength - sent;
    PRUint32 taken = 0;
    if (segments) {
      const nsresult rv = aStream->ReadSegments(SendSegment, &aSender, wanted, &taken);
      if (rv == NS_ERROR_NOT_IMPLEMENTED) {
        segments = false;
        continue;
      }
      if (NS_FAILED(aSender.status)) return aSender.status;
      if (NS_FAILED(rv)) return rv;
    } else {
      if (steps.copyBuffer.empty()) steps.copyBuffer.resize(kCopyChunk);
      PRUint32 read = 0;
      const nsresult rv =
          aStream->Read(steps.copyBuffer.data(), std::min(wanted, kCopyChunk), &read);
      if (NS_FAILED(rv)) return rv;
      for (DWORD at = 0; at < read;) {
        const DWORD written = aSender.Send(steps.copyBuffer.data() + at, read - at);
        if (NS_FAILED(aSender.status)) return aSender.status;
        at += written;
      }
      taken = read;
    }
    // The request promised aLength bytes: a stream that has no more cannot
    // keep that promise.
    if (taken == 0) return NS_BASE_STREAM_CLOSED;
    sent += taken;
  }
  return NS_OK;
}

}  // namespace

void HttpExchange::CloseSessions() {
  std::lock_guard<std::mutex> lock(gSessionsMutex);
  gSessions.clear();
}

HttpExchange::HttpExchange(HttpRequestParts aRequest)
    : mRequest(std::move(aRequest)), mSteps(std::make_shared<Steps>()) {}

HttpExchange::~HttpExchange() = default;

void HttpExchange::Cancel() { mSteps->Cancel(); }

HttpAnswer HttpExchange::Perform() {
  const DWORD start = GetTickCount();
  Steps& steps = *mSteps;
  // A failed call: the cancel explains it when there was one.
  auto fail = [&steps](DWORD aError) {
    return Failed(steps.IsCancelled() ? NS_BINDING_ABORTED : StatusForError(aError));
  };
  if (steps.IsCancelled()) return Failed(NS_BINDING_ABORTED);

  HINTERNET session = SessionFor(mRequest.proxy);
  if (!session) return fail(GetLastError());
  win::WinHttpHandle connection(
      WinHttpConnect(session, mRequest.host.c_str(), mRequest.port, 0));
  if (!connection) return fail(GetLastError());
  // Declared last: closed first, which cancels whatever step still runs.
  win::WinHttpHandle request(WinHttpOpenRequest(
      connection.Get(), mRequest.method.c_str(), mRequest.pathAndQuery.c_str(), nullptr,
      WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, mRequest.secure ? WINHTTP_FLAG_SECURE : 0));
  if (!request) return fail(GetLastError());

  // Cookies are the host's cookie jar's business, not WinHTTP's. Each
  // exchange has a connection of its own: a kept-alive one that the server
  // has closed meanwhile would otherwise be reused, and Wine's WinHTTP can
  // wait on it for good.
  DWORD features = WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_KEEP_ALIVE;
  WinHttpSetOption(request.Get(), WINHTTP_OPTION_DISABLE_FEATURE, &features, sizeof(features));

  // From here on WinHTTP shares the steps until it closes the request.
  auto holder = std::make_unique<StepsHolder>(mSteps);
  DWORD_PTR context = reinterpret_cast<DWORD_PTR>(holder.get());
  if (!WinHttpSetOption(request.Get(), WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof(context)) ||
      WinHttpSetStatusCallback(request.Get(), OnRequestStatus, kCallbackEvents, 0) ==
          WINHTTP_INVALID_STATUS_CALLBACK)
    return fail(GetLastError());
  holder.release();  // the request's HANDLE_CLOSING deletes it

  steps.headers = mRequest.headers;
  steps.bodyStream = std::move(mRequest.bodyStream);
  const DWORD bodyLength = steps.bodyStream ? mRequest.bodyLength : 0;
  if (!WinHttpSendRequest(request.Get(),
                          steps.headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS
                                                : steps.headers.c_str(),
                          steps.headers.empty() ? 0 : static_cast<DWORD>(-1),
                          WINHTTP_NO_REQUEST_DATA, 0, bodyLength, context))
    return fail(GetLastError());
  nsresult rv = Await(steps, start, mRequest.deadlineMs);
  if (NS_FAILED(rv)) return Failed(rv);
  if (bodyLength) {
    BodySender sender{request.Get(), &steps, start, mRequest.deadlineMs};
    SendProgress::Began(bodyLength);
    rv = SendBody(steps.bodyStream.Get(), bodyLength, sender);
    SendProgress::Ended();
    if (NS_FAILED(rv)) return Failed(rv);
  }
  if (!WinHttpReceiveResponse(request.Get(), nullptr)) return fail(GetLastError());
  rv = Await(steps, start, mRequest.deadlineMs);
  if (NS_FAILED(rv)) return Failed(rv);

  HttpAnswer answer;
  DWORD size = sizeof(answer.httpStatus);
  WinHttpQueryHeaders(request.Get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                      WINHTTP_HEADER_NAME_BY_INDEX, &answer.httpStatus, &size,
                      WINHTTP_NO_HEADER_INDEX);
  answer.setCookies = SetCookieHeaders(request.Get());
  steps.readBuffer.resize(kReadChunk);
  for (;;) {
    if (!WinHttpReadData(request.Get(), steps.readBuffer.data(), kReadChunk, nullptr))
      return fail(GetLastError());
    DWORD read = 0;
    rv = Await(steps, start, mRequest.deadlineMs, &read);
    if (NS_FAILED(rv)) return Failed(rv);
    if (read == 0) break;
    answer.body.append(steps.readBuffer.data(), read);
  }
  return answer;
}
