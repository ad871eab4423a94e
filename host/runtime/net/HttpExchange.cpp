#include "host/runtime/net/HttpExchange.h"

#include "host/runtime/net/WinHttpHandle.h"

namespace {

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

}  // namespace

namespace {

constexpr int kResolveTimeoutMs = 10000;
constexpr int kConnectTimeoutMs = 15000;
constexpr int kSendTimeoutMs = 60000;
constexpr int kReceiveTimeoutMs = 60000;

}  // namespace

HttpAnswer HttpExchange::Perform() {
  WinHttpHandle session(mSpec.proxy.empty()
                            ? WinHttpOpen(L"TavloraHost/1.0", WINHTTP_ACCESS_TYPE_NO_PROXY,
                                          WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0)
                            : WinHttpOpen(L"TavloraHost/1.0", WINHTTP_ACCESS_TYPE_NAMED_PROXY,
                                          mSpec.proxy.c_str(), WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return Fail();
  // No exchange waits for ever on a peer that neither answers nor closes.
  WinHttpSetTimeouts(session.Get(), kResolveTimeoutMs, kConnectTimeoutMs, kSendTimeoutMs,
                     kReceiveTimeoutMs);
  WinHttpHandle connection(WinHttpConnect(session.Get(), mSpec.host.c_str(), mSpec.port, 0));
  if (!connection) return Fail();
  WinHttpHandle requestHandle(WinHttpOpenRequest(
      connection.Get(), mSpec.method.c_str(), mSpec.pathAndQuery.c_str(), nullptr,
      WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, mSpec.secure ? WINHTTP_FLAG_SECURE : 0));
  if (!requestHandle || mCancelled) return Fail();
  HINTERNET request = requestHandle.Get();

  // Cookies are the host's cookie jar's business, not WinHTTP's. Each
  // exchange has a connection of its own: a kept-alive one that the server
  // has closed meanwhile would otherwise be reused, and Wine's WinHTTP can
  // wait on it for good.
  DWORD features = WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_KEEP_ALIVE;
  WinHttpSetOption(request, WINHTTP_OPTION_DISABLE_FEATURE, &features, sizeof(features));

  DWORD bodyLength = static_cast<DWORD>(mSpec.body.size());
  if (!WinHttpSendRequest(request,
                          mSpec.headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS
                                                : mSpec.headers.c_str(),
                          mSpec.headers.empty() ? 0 : static_cast<DWORD>(-1),
                          bodyLength ? const_cast<char*>(mSpec.body.data()) : nullptr,
                          bodyLength, bodyLength, 0))
    return Fail();
  if (mCancelled || !WinHttpReceiveResponse(request, nullptr)) return Fail();

  HttpAnswer answer;
  DWORD size = sizeof(answer.httpStatus);
  WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                      WINHTTP_HEADER_NAME_BY_INDEX, &answer.httpStatus, &size,
                      WINHTTP_NO_HEADER_INDEX);
  answer.setCookies = SetCookieHeaders(request);
  char buffer[16384];
  while (!mCancelled) {
    DWORD read = 0;
    if (!WinHttpReadData(request, buffer, sizeof(buffer), &read)) return Fail();
    if (read == 0) break;
    answer.body.append(buffer, read);
  }
  if (mCancelled) return Fail();
  return answer;
}

HttpAnswer HttpExchange::Fail() const {
  HttpAnswer answer;
  DWORD error = GetLastError();
  answer.status = mCancelled ? NS_BINDING_ABORTED : StatusForError(error);
  return answer;
}
