// Fetching an image by URL for the transload endpoint. Only three kinds of
// source are ever read: the service's own store, the optional static
// folder (for other service-domain URLs) and servers on 127.0.0.1. No
// other address is ever contacted.
#pragma once

#include <optional>
#include <string>

#include "image_store.h"
#include "settings.h"

namespace tavlora {

struct FetchResult {
  bool ok = false;
  std::string bytes;
  std::string name;          // last path segment of the URL
  std::string content_type;  // as the source declared it, may be empty
  std::string refusal;       // why nothing was fetched, when !ok
};

// The bytes of the file below the static folder that a decoded URL path
// names ("/pics/logo.bmp"): plain names only (no "..", ".", empty segments
// or back-slashes), a regular file no larger than the body limit. nullopt
// for anything else, and without a static folder.
std::optional<std::string> ReadStaticFile(const Settings& settings, const std::string& path);

class Transloader {
 public:
  Transloader(const Settings& settings, const ImageStore& store) : settings_(settings), store_(store) {}
  FetchResult Fetch(const std::string& url) const;

 private:
  FetchResult FromService(const std::string& host, const std::string& path) const;
  FetchResult FromLocalServer(int port, const std::string& target) const;

  const Settings& settings_;
  const ImageStore& store_;
};

}  // namespace tavlora
