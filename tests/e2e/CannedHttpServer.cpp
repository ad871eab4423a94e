/*
 * Plays a fixed list of HTTP answers to clients over a loopback socket. The constructor sets up
 * the listener and then starts a thread on Serve, which passes each accepted connection to
 * Exchange and closes it before taking the next. Exchange picks the answer by the number of
 * requests recorded so far, so the order of arrival decides who gets which. The records are shared
 * with the caller's thread under mMutex, and each is stored before its answer is sent, so a client
 * that has its answer can already find its request there.
 */
#include "tests/e2e/CannedHttpServer.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// The value of header aName (lower case) in aHead, or empty.
std::string HeaderValue(const std::string& aHead, const std::string& aName) {
  std::string lower = aHead;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The line break in front ties the name to the start of a header line. Lower-casing keeps the
  // length, so positions found here also fit aHead.
  const size_t at = lower.find("\r\n" + aName + ":");
  if (at == std::string::npos) return std::string();
  const size_t start = at + aName.size() + 3;
  const size_t end = aHead.find("\r\n", start);
  std::string value = aHead.substr(start, end - start);
  // A value of spaces alone finds npos and is erased whole.
  value.erase(0, value.find_first_not_of(' '));
  return value;
}

}  // namespace

CannedHttpServer::CannedHttpServer(std::vector<std::string> aAnswers)
    : mAnswers(std::move(aAnswers)), mListener(INVALID_SOCKET) {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
  mListener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (mListener == INVALID_SOCKET) return;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname reads back below.
  address.sin_port = 0;
  int length = sizeof(address);
  if (bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(mListener, 4) != 0 ||
      getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    closesocket(mListener);
    mListener = INVALID_SOCKET;
    return;
  }
  mPort = ntohs(address.sin_port);
  mThread = std::thread([this] { Serve(); });
}

CannedHttpServer::~CannedHttpServer() {
  // The thread has to end before the listener is closed, since Serve still waits on that socket.
  mStop = true;
  if (mThread.joinable()) mThread.join();
  if (mListener != INVALID_SOCKET) closesocket(mListener);
  WSACleanup();
}

void CannedHttpServer::Serve() {
  while (!mStop) {
    // Looks for the stop between waits for a connection.
    fd_set waiting;
    // Rebuilt on each turn, because select leaves only the ready sockets in the set.
    FD_ZERO(&waiting);
    FD_SET(mListener, &waiting);
    timeval pause = {0, 50 * 1000};
    if (select(0, &waiting, nullptr, nullptr, &pause) <= 0) continue;
    SOCKET connection = accept(mListener, nullptr, nullptr);
    if (connection == INVALID_SOCKET) continue;
    Exchange(connection);
    shutdown(connection, SD_SEND);
    closesocket(connection);
  }
}

void CannedHttpServer::Exchange(std::uintptr_t aConnection) {
  std::string received;
  char buffer[4096];
  size_t headEnd = std::string::npos;
  while ((headEnd = received.find("\r\n\r\n")) == std::string::npos) {
    const int got = recv(aConnection, buffer, sizeof(buffer), 0);
    // A client that leaves before its head is complete is not recorded and uses up no answer.
    if (got <= 0) return;
    received.append(buffer, static_cast<size_t>(got));
  }
  const std::string head = received.substr(0, headEnd + 2);
  // Without the header this is 0, and no body is waited for.
  const size_t bodyLength = std::strtoul(HeaderValue(head, "content-length").c_str(), nullptr, 10);
  std::string body = received.substr(headEnd + 4);
  while (body.size() < bodyLength) {
    const int got = recv(aConnection, buffer, sizeof(buffer), 0);
    // A body cut short is still recorded and answered.
    if (got <= 0) break;
    body.append(buffer, static_cast<size_t>(got));
  }
  std::string answer;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    // With two answers in the list, the third request has index 2 and gets the 404.
    const size_t index = mRequests.size();
    mRequests.emplace_back(head.substr(0, head.find("\r\n")), body);
    answer = index < mAnswers.size()
                 ? mAnswers[index]
                 : "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  }
  // One send may take only part of the answer, so the rest is offered again.
  for (size_t sent = 0; sent < answer.size();) {
    const int put =
        send(aConnection, answer.data() + sent, static_cast<int>(answer.size() - sent), 0);
    if (put <= 0) return;
    sent += static_cast<size_t>(put);
  }
}

std::vector<std::string> CannedHttpServer::RequestLines() const {
  std::lock_guard<std::mutex> lock(mMutex);
  std::vector<std::string> lines;
  for (const auto& request : mRequests) lines.push_back(request.first);
  return lines;
}

std::string CannedHttpServer::RequestBody(size_t aIndex) const {
  std::lock_guard<std::mutex> lock(mMutex);
  return aIndex < mRequests.size() ? mRequests[aIndex].second : std::string();
}

std::string CannedHttpServer::Answer(const std::string& aContentType, const std::string& aBody) {
  return "HTTP/1.1 200 OK\r\nContent-Type: " + aContentType +
         "\r\nContent-Length: " + std::to_string(aBody.size()) + "\r\nConnection: close\r\n\r\n" +
         aBody;
}
