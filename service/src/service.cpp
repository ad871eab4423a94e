#include "service.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include "connection.h"
#include "store_restore.h"

namespace tavlora {

Service::Service(const Settings& settings) : state_(settings) {}

Service::~Service() { Stop(); }

bool Service::Start(std::string& error) {
  if (thread_.joinable()) {
    error = "already started";
    return false;
  }
  // A client that goes away mid-answer must not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  if (!state_.store.ok()) {
    error = "cannot use the store folder " + (state_.settings.store_dir.empty() ? "(temporary)" : state_.settings.store_dir);
    return false;
  }
  if (!RestoreStore(state_, state_.store_note, error)) return false;
  if (!state_.log.ok()) {
    error = "cannot open the log file " + state_.settings.log_file;
    return false;
  }
  for (const auto& rule : state_.settings.faults) {
    auto parsed = ParseFaultRule(rule);
    if (!parsed) {
      error = "bad fault rule " + rule;
      return false;
    }
    state_.faults.Set(parsed->first, parsed->second);
  }
  router_ = InstallRoutes(server_, state_);
  server_.set_read_timeout(30);
  server_.set_write_timeout(30);
  server_.set_keep_alive_timeout(5);
  SendWithoutDelay(server_);
  ListenAlone(server_);
  int port = state_.settings.port;
  if (port == 0) {
    port = server_.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
      error = "cannot bind 127.0.0.1 to a free port";
      return false;
    }
  } else if (!server_.bind_to_port("127.0.0.1", port)) {
    // Saved first, because building the message may change errno.
    const int reason = errno;
    error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " +
            (reason == EADDRINUSE ? std::string("the port is in use by another process") : std::strerror(reason));
    return false;
  }
  state_.port = port;
  // listen_after_bind blocks until Stop, hence the separate thread.
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  return true;
}

void Service::Stop() {
  if (thread_.joinable()) {
    server_.stop();
    thread_.join();
  }
}

}  // namespace tavlora
