// Run-time settings of the stand-in service, filled from the command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavlora {

struct Settings {
  static constexpr std::uint64_t kDefaultMaxBody = 160ull * 1024 * 1024;

  // 0: pick a free port.
  int port = 0;
  // When set, the chosen port is written there (decimal, one line).
  std::string port_file;
  // Service domain; every host of the service is this domain or a label
  // in front of it (www., reg., blog., img<N>.).
  std::string domain = "tavlora.test";
  // Where uploads are kept. Empty: a fresh temporary folder, removed again
  // when the service stops.
  std::string store_dir;
  // Optional folder of files served for service-domain URLs that are not
  // stored images (used by transload of such URLs).
  std::string static_dir;
  // Request log, one line per request. Empty: no log.
  std::string log_file;
  // Largest accepted request body in bytes; larger bodies get 413.
  std::uint64_t max_body = kDefaultMaxBody;
  // Fault rules "PATH=MODE" as given on the command line.
  std::vector<std::string> faults;
  // Program that makes thumbnails (ImageMagick's convert or magick).
  std::string convert_program = "convert";
  // Longest side of a thumbnail in pixels.
  int thumb_size = 150;
  // When false, a picture that already fits in a thumbnail gets none (its
  // links then show it whole); by default every picture gets one.
  bool thumbs_of_small = true;
  // When true, every endpoint answers on every host of the domain; by
  // default each endpoint answers only on its own kind of host.
  bool any_host = false;
};

}  // namespace tavlora
