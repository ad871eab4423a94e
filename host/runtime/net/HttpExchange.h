// One HTTP exchange over WinHTTP: sends a request and reads the whole answer.
// Perform blocks; Cancel may be called from any other thread meanwhile and
// makes Perform give up at its next step (a WinHTTP call already waiting for
// the server ends on its own: its handle is never closed under it).
#pragma once

#include <windows.h>
#include <winhttp.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/nscore.h"

struct HttpRequestParts {
  std::wstring host;
  INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
  bool secure = false;
  std::wstring method = L"GET";
  std::wstring pathAndQuery = L"/";
  // "Name: value\r\n" lines.
  std::wstring headers;
  std::string body;
  // "host:port" of an HTTP proxy; empty to connect directly.
  std::wstring proxy;
};

struct HttpAnswer {
  // A failure code when no answer could be read (NS_BINDING_ABORTED after a cancel).
  nsresult status = NS_OK;
  DWORD httpStatus = 0;
  std::vector<std::string> setCookies;
  std::string body;
};

class HttpExchange {
 public:
  explicit HttpExchange(HttpRequestParts aSpec) : mSpec(std::move(aSpec)) {}
  HttpExchange(const HttpExchange&) = delete;
  HttpExchange& operator=(const HttpExchange&) = delete;

  HttpAnswer Perform();
  void Cancel() { mCancelled = true; }

 private:
  HttpAnswer Fail() const;

  HttpRequestParts mSpec;
  std::atomic<bool> mCancelled{false};
};
