// An HTTP server on 127.0.0.1 with canned answers, for the exchanges whose
// exact answer is the point: each connection gets one request read and the
// next answer of the list (a 404 once the list is used up), then it is
// closed. One connection at a time, on a thread of its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CannedHttpServer {
 public:
  // aAnswers: whole HTTP answers, status line to body.
  explicit CannedHttpServer(std::vector<std::string> aAnswers);
  // Stops listening and waits for the thread.
  ~CannedHttpServer();
  CannedHttpServer(const CannedHttpServer&) = delete;
  CannedHttpServer& operator=(const CannedHttpServer&) = delete;

  // 0 when the server could not listen.
  int port() const { return mPort; }
  // The request lines so far ("POST http://www.tavlora.test:80/x HTTP/1.1").
  std::vector<std::string> RequestLines() const;
  // The body of request aIndex.
  std::string RequestBody(size_t aIndex) const;

  // A 200 answer with aBody of aContentType.
  static std::string Answer(const std::string& aContentType, const std::string& aBody);

 private:
  void Serve();
  void Exchange(std::uintptr_t aConnection);

  std::vector<std::string> mAnswers;
  std::uintptr_t mListener;  // a SOCKET
  std::atomic<bool> mStop{false};
  int mPort = 0;
  mutable std::mutex mMutex;
  std::vector<std::pair<std::string, std::string>> mRequests;  // request line, body
  std::thread mThread;
};
