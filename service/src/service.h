// The stand-in service: its state and its HTTP server on 127.0.0.1.
#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

#include "routes.h"
#include "settings.h"

namespace tavlora {

class Service {
 public:
  explicit Service(const Settings& settings);
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  // Binds 127.0.0.1 (the given port or a free one) and serves on a thread
  // of its own. False with a reason when the service cannot start.
  bool Start(std::string& error);
  // Stops serving and waits for the server thread; safe to call twice.
  void Stop();

  int port() const { return state_.port; }
  ServiceState& state() { return state_; }

 private:
  ServiceState state_;
  httplib::Server server_;
  std::shared_ptr<Router> router_;
  std::thread thread_;
};

}  // namespace tavlora
