// The resident host's side of the profile's channel: a listening socket on
// 127.0.0.1 whose port and random token lie in a file of the profile's
// private folder. A client that does not send the token first is dropped.
// One command at a time: a client that comes while a command still ends
// (its own client gone) hears kBusy, and its command starts after.
#pragma once

#include <winsock2.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "win/ScopedHandle.h"
#include "win/ScopedSocket.h"

namespace channel {

using win::ScopedSocket;

// What a client asked for.
struct Request {
  std::string directory;               // its working directory (Unix path)
  std::vector<std::string> variables;  // NAME=VALUE
  std::vector<std::string> arguments;
};

// One command's connection, on the user-interface thread.
class Connection {
 public:
  Connection(ScopedSocket aSocket, Request aRequest);
  ~Connection();  // stops the watch and closes the socket
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const Request& request() const { return mRequest; }
  // Sends one frame; from any thread. A client gone makes it a no-op.
  void Send(char aKind, const std::string& aPayload);
  // Calls aOnCancel (once, on a thread of its own) when the client cancels
  // or goes away, until Close.
  void WatchForCancel(std::function<void()> aOnCancel);
  // Ends the exchange: no more frames, the watch stopped.
  void Close();

 private:
  ScopedSocket mSocket;
  Request mRequest;
  std::mutex mSendLock;
  bool mSendFailed = false;
  std::thread mWatch;
};

class Listener {
 public:
  Listener() = default;
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  // Listens on a free port of 127.0.0.1 and writes "PORT TOKEN" to
  // aChannelFile (through a file beside it renamed over it, so a reader
  // never sees half of it). False with the reason on stderr.
  bool Open(const std::wstring& aChannelFile);
  // The next command's connection, once its client has sent the whole
  // request; the caller calls Finished when the command has ended.
  std::unique_ptr<Connection> Next();
  void Finished();

 private:
  void Accept();
  std::optional<Request> ReadRequest(SOCKET aSocket);

  ScopedSocket mSocket;
  std::string mToken;
  std::thread mAcceptor;
  win::ScopedHandle mReady;  // set when mPending holds a connection
  std::mutex mLock;
  std::condition_variable mIdle;
  bool mRunning = false;  // a command runs, from Next to Finished
  bool mClosing = false;
  std::unique_ptr<Connection> mPending;
};

}  // namespace channel
