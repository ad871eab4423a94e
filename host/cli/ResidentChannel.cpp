/*
 * Takes commands from loopback clients and hands them, one at a time, to the thread that runs the
 * message loop. Open publishes the port and token and starts the acceptor thread, which reads a
 * whole request and leaves it as a Connection in mPending. Next picks that up, and Finished lets
 * the acceptor hand over another, so the two calls must alternate. mLock guards mPending, mRunning
 * and mClosing; mReady wakes Next, mIdle wakes the acceptor.
 */
#define _CRT_RAND_S
#include "host/cli/ResidentChannel.h"

#include <ws2tcpip.h>

#include <cstdio>
#include <cstdlib>

#include "host/cli/ChannelFrames.h"
#include "host/runtime/MessageLoop.h"

namespace channel {
namespace {

// A request is a few kilobytes, sent at once: a client that takes longer is
// not one of ours.
constexpr DWORD kRequestTimeoutMs = 5000;

// Eight draws of 32 bits give 64 hex digits, lowest four bits first: 0x1234abcd becomes
// "dcba4321". Empty when a draw fails, which Open takes as a failure.
std::string RandomToken() {
  static const char kHex[] = "0123456789abcdef";
  std::string token;
  for (int i = 0; i < 8; ++i) {
    unsigned int value = 0;
    if (rand_s(&value) != 0) return std::string();
    for (int shift = 0; shift < 32; shift += 4) token.push_back(kHex[(value >> shift) & 15]);
  }
  return token;
}

// Compares without stopping at the first difference.
bool SameToken(const std::string& aGiven, const std::string& aToken) {
  if (aGiven.size() != aToken.size() || aToken.empty()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < aToken.size(); ++i) difference |= aGiven[i] ^ aToken[i];
  return difference == 0;
}

// send may take only part of the bytes, so the rest is offered again. After false, part of a frame
// may already be out.
bool SendAll(SOCKET aSocket, const std::string& aBytes) {
  size_t sent = 0;
  while (sent < aBytes.size()) {
    const int n = ::send(aSocket, aBytes.data() + sent, static_cast<int>(aBytes.size() - sent), 0);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// The next frame from aSocket; nothing when it closed, failed, timed out
// or sent what no client of ours sends.
std::optional<Frame> ReceiveFrame(SOCKET aSocket, FrameReader& aReader) {
  for (;;) {
    // One recv can bring several frames, so buffered ones go first; the caller keeps aReader
    // between calls or would lose those bytes.
    if (std::optional<Frame> frame = aReader.Next()) return frame;
    if (aReader.broken()) return std::nullopt;
    char buffer[4096];
    const int n = ::recv(aSocket, buffer, sizeof buffer, 0);
    if (n <= 0) return std::nullopt;
    aReader.Append(buffer, static_cast<size_t>(n));
  }
}

// Whether the client of aSocket, which sends nothing while it waits, has
// gone or cancelled meanwhile.
bool ClientLeft(SOCKET aSocket) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(aSocket, &readable);
  timeval now{0, 0};
  // The zero timeout only polls. Readable means the stream's end or a frame such as kCancel, and a
  // select error (-1) counts as gone too.
  return ::select(0, &readable, nullptr, nullptr, &now) != 0;
}

bool WriteChannelFile(const std::wstring& aPath, const std::string& aText) {
  const std::wstring partial = aPath + L".partial";
  win::ScopedHandle file(CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  const bool complete =
      WriteFile(file.Get(), aText.data(), static_cast<DWORD>(aText.size()), &written, nullptr) &&
      written == aText.size();
  // Opened without sharing, so the rename would fail while this handle is still open.
  file.Reset();
  return complete && MoveFileExW(partial.c_str(), aPath.c_str(), MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

Connection::Connection(ScopedSocket aSocket, Request aRequest)
    : mSocket(std::move(aSocket)), mRequest(std::move(aRequest)) {}

Connection::~Connection() { Close(); }

void Connection::Send(char aKind, const std::string& aPayload) {
  std::lock_guard<std::mutex> hold(mSendLock);
  if (mSendFailed || !mSocket) return;
  // A failed send can stop inside a frame; anything sent after it would be read as the rest of
  // that frame.
  if (!SendAll(mSocket.Get(), EncodeFrame(aKind, aPayload))) mSendFailed = true;
}

void Connection::WatchForCancel(std::function<void()> aOnCancel) {
  // Zero means no limit. The socket still has ReadRequest's five seconds, and a longer command
  // would otherwise look cancelled.
  const DWORD forever = 0;
  ::setsockopt(mSocket.Get(), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&forever),
               sizeof forever);
  const SOCKET socket = mSocket.Get();
  mWatch = std::thread([socket, onCancel = std::move(aOnCancel)] {
    // Nothing but kCancel comes from a client once its command runs: any
    // frame, the end of the stream or a failure all mean the same.
    FrameReader reader;
    ReceiveFrame(socket, reader);
    onCancel();
  });
}

void Connection::Close() {
  if (!mSocket) return;
  {
    // The shutdown ends the watch's blocked recv, so the join returns; aOnCancel therefore also
    // runs after a command that ended normally. The socket is closed only after the join, as the
    // watch uses its raw handle.
    std::lock_guard<std::mutex> hold(mSendLock);
    ::shutdown(mSocket.Get(), SD_BOTH);
  }
  if (mWatch.joinable()) mWatch.join();
  mSocket.Reset();
}

Listener::~Listener() {
  {
    std::lock_guard<std::mutex> hold(mLock);
    // Set before the socket closes, so that Accept takes the failed accept as the end and does not
    // try again.
    mClosing = true;
  }
  mIdle.notify_all();
  mSocket.Reset();  // ends the acceptor's accept
  if (mAcceptor.joinable()) mAcceptor.join();
  mPending.reset();
  WSACleanup();
}

bool Listener::Open(const std::wstring& aChannelFile) {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
    std::fprintf(stderr, "tavlora: no sockets\n");
    return false;
  }
  mToken = RandomToken();
  mReady.Reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  mSocket.Reset(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one, which getsockname then reads back into address.
  address.sin_port = 0;
  int length = sizeof address;
  if (mToken.empty() || !mReady || !mSocket ||
      ::bind(mSocket.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(mSocket.Get(), 4) != 0 ||
      ::getsockname(mSocket.Get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::fprintf(stderr, "tavlora: the channel cannot listen (%d)\n", WSAGetLastError());
    return false;
  }
  const std::string line = std::to_string(ntohs(address.sin_port)) + " " + mToken + "\n";
  // Written once the socket listens: a client that reads the file at once can connect, and waits
  // in the backlog until the acceptor runs.
  if (!WriteChannelFile(aChannelFile, line)) {
    std::fprintf(stderr, "tavlora: the channel file cannot be written\n");
    return false;
  }
  mAcceptor = std::thread([this] { Accept(); });
  return true;
}

std::optional<Request> Listener::ReadRequest(SOCKET aSocket) {
  ::setsockopt(aSocket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&kRequestTimeoutMs),
               sizeof kRequestTimeoutMs);
  // Serves the token and the rest alike, since both may arrive in one recv.
  FrameReader reader;
  std::optional<Frame> frame = ReceiveFrame(aSocket, reader);
  if (!frame || frame->kind != kToken || !SameToken(frame->payload, mToken)) return std::nullopt;
  Request request;
  while ((frame = ReceiveFrame(aSocket, reader))) {
    switch (frame->kind) {
      case kDirectory: request.directory = frame->payload; break;
      case kVariable: request.variables.push_back(frame->payload); break;
      case kArgument: request.arguments.push_back(frame->payload); break;
      case kGo: return request;
      default: return std::nullopt;  // cancelled before it started, or not ours
    }
  }
  return std::nullopt;
}

void Listener::Accept() {
  for (;;) {
    ScopedSocket client(::accept(mSocket.Get(), nullptr, nullptr));
    if (!client) {
      std::lock_guard<std::mutex> hold(mLock);
      if (mClosing) return;
      continue;
    }
    std::optional<Request> request = ReadRequest(client.Get());
    if (!request) continue;
    std::unique_lock<std::mutex> hold(mLock);
    if (mRunning) {
      SendAll(client.Get(), EncodeFrame(kBusy, std::string()));
      // The wait lets go of mLock so that Finished can take it. Meanwhile no other client is
      // accepted.
      mIdle.wait(hold, [this] { return !mRunning || mClosing; });
    }
    if (mClosing) return;
    // A client that gave up waiting, or was interrupted, has no command.
    if (ClientLeft(client.Get())) continue;
    // Set at the hand-over, before Next takes the connection, so a second request cannot replace
    // mPending.
    mRunning = true;
    mPending = std::make_unique<Connection>(std::move(client), std::move(*request));
    SetEvent(mReady.Get());
  }
}

std::unique_ptr<Connection> Listener::Next() {
  for (;;) {
    const HANDLE ready = mReady.Get();
    const DWORD woke = MsgWaitForMultipleObjects(1, &ready, FALSE, INFINITE, QS_ALLINPUT);
    if (woke == WAIT_OBJECT_0) {
      std::lock_guard<std::mutex> hold(mLock);
      if (mPending) return std::move(mPending);
    } else if (woke == WAIT_OBJECT_0 + 1) {
      // Windows and timers of this thread stay served while no command runs.
      MessageLoop::RunPending();
    } else {
      // A failed wait gives null, on which RunResidentHost leaves its loop.
      return nullptr;
    }
  }
}

void Listener::Finished() {
  {
    std::lock_guard<std::mutex> hold(mLock);
    mRunning = false;
  }
  mIdle.notify_all();
}

}  // namespace channel
