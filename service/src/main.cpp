// tavlora-service: the stand-in image-hosting service on 127.0.0.1.
#include <signal.h>

#include <cstdio>
#include <fstream>
#include <iostream>

#include "command_line.h"
#include "service.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  tavlora::CommandLine cl = tavlora::ParseCommandLine(args);
  if (cl.help) {
    std::cout << tavlora::UsageText();
    return 0;
  }
  // Exit status 2 marks a bad command line; a service that cannot start, or a port file that
  // cannot be written, ends with 1.
  if (!cl.ok) {
    std::cerr << "tavlora-service: " << cl.error << "\n" << tavlora::UsageText();
    return 2;
  }

  // SIGTERM and SIGINT are taken by sigwait below; block them before any
  // thread starts so that every thread inherits the mask.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  tavlora::Service service(cl.settings);
  std::string error;
  if (!service.Start(error)) {
    std::cerr << "tavlora-service: " << error << "\n";
    return 1;
  }
  // Written only once Start has bound the port, so with port 0 the file holds the port really
  // chosen. A failed open leaves the stream in a failed state, so the check after the write
  // catches that too.
  if (!cl.settings.port_file.empty()) {
    std::ofstream out(cl.settings.port_file, std::ios::trunc);
    out << service.port() << "\n";
    if (!out) {
      std::cerr << "tavlora-service: cannot write " << cl.settings.port_file << "\n";
      return 1;
    }
  }
  std::cout << "listening 127.0.0.1:" << service.port() << std::endl;
  std::cerr << "tavlora-service: store " << service.state().store.root() << ", domain "
            << cl.settings.domain << "\n";
  if (!service.state().store_note.empty()) {
    std::cerr << "tavlora-service: " << service.state().store_note << "\n";
  }

  int signal_number = 0;
  // The main thread sleeps here while the server thread works. Since sigwait returns normally,
  // Stop runs as ordinary code and may join a thread, which a signal handler must not do.
  sigwait(&stop_signals, &signal_number);
  service.Stop();
  std::cerr << "tavlora-service: stopped by signal " << signal_number << "\n";
  return 0;
}
