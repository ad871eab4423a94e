#include "connection.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace tavlora {
namespace {

struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};

std::vector<int> OpenDescriptors() {
  std::vector<int> fds;
  std::unique_ptr<DIR, DirCloser> dir(::opendir("/proc/self/fd"));
  if (!dir) return fds;
  // The entries "." and ".." fail the number test. The list also holds the descriptor of this
  // directory stream, which is closed again on return; callers must expect stale numbers.
  while (dirent* entry = ::readdir(dir.get())) {
    char* end = nullptr;
    long fd = std::strtol(entry->d_name, &end, 10);
    if (end != entry->d_name && *end == '\0') fds.push_back(static_cast<int>(fd));
  }
  return fds;
}

}  // namespace

void SendWithoutDelay(httplib::Server& server) { server.set_tcp_nodelay(true); }

void ListenAlone(httplib::Server& server) {
  server.set_socket_options([](int sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
}

bool ShutDownConnection(const std::string& peer_addr, int peer_port, int local_port) {
  in_addr want{};
  if (::inet_pton(AF_INET, peer_addr.c_str(), &want) != 1) return false;
  for (int fd : OpenDescriptors()) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
    sockaddr_in local{}, peer{};
    // The length is both input and output of these calls, so it is set anew before the second one.
    socklen_t len = sizeof local;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) != 0 || local.sin_family != AF_INET) continue;
    len = sizeof peer;
    // Fails for a socket without a peer, which passes over the listening socket on the same local
    // port.
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0) continue;
    if (ntohs(local.sin_port) == local_port && ntohs(peer.sin_port) == peer_port &&
        peer.sin_addr.s_addr == want.s_addr) {
      ::shutdown(fd, SHUT_RDWR);
      return true;
    }
  }
  return false;
}

}  // namespace tavlora
