// One HTTP exchange over WinHTTP: sends a request and reads the whole answer.
// WinHTTP runs in its asynchronous mode, so that the thread that performs
// the exchange never sits inside a WinHTTP call: it waits for the next step
// with a deadline of its own and for a cancel. At either it closes the
// exchange's handles itself and returns at once. (Under Wine a WinHTTP call
// on a peer that never answers waits for good, whatever the timeouts set.)
// Exchanges share one WinHTTP session per proxy; each has a connection of
// its own.
#pragma once

#include <windows.h>
#include <winhttp.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ComPtr.h"
#include "platform/nsIInputStream.h"
#include "platform/nscore.h"

struct HttpRequestParts {
  std::wstring host;
  INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
  bool secure = false;
  std::wstring method = L"GET";
  std::wstring pathAndQuery = L"/";
  // "Name: value\r\n" lines.
  std::wstring headers;
  // The body: bodyLength bytes (its Content-Length) taken from bodyStream
  // while they are sent, straight from the stream's own segments where it
  // offers them. The thread that performs the exchange is the stream's only
  // reader meanwhile. A stream that ends short fails the exchange.
  ComPtr<nsIInputStream> bodyStream;
  DWORD bodyLength = 0;
  // "host:port" of an HTTP proxy; empty to connect directly.
  std::wstring proxy;
  // The whole exchange, from the first step to the last byte of the answer.
  DWORD deadlineMs = 90000;
};

struct HttpAnswer {
  // A failure code when no answer could be read: NS_BINDING_ABORTED after a
  // cancel, NS_ERROR_NET_TIMEOUT after the deadline.
  nsresult status = NS_OK;
  DWORD httpStatus = 0;
  std::vector<std::string> setCookies;
  std::string body;
};

class HttpExchange {
 public:
  explicit HttpExchange(HttpRequestParts aRequest);
  ~HttpExchange();
  HttpExchange(const HttpExchange&) = delete;
  HttpExchange& operator=(const HttpExchange&) = delete;

  // Blocks the calling thread until the answer is read, the exchange fails,
  // the deadline passes or Cancel is called. Once per exchange.
  HttpAnswer Perform();
  // Callable from any thread, before, during or after Perform.
  void Cancel();

  // Closes the shared sessions (at shutdown, once no exchange runs); the
  // next exchange opens a new one.
  static void CloseSessions();

  // What WinHTTP's callback shares with Perform; it outlives the exchange
  // while WinHTTP still holds the request.
  struct Steps;

 private:
  HttpRequestParts mRequest;
  std::shared_ptr<Steps> mSteps;
};
