// Slideshows: made by the creation request, filled by the import page.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace tavlora {

struct Slideshow {
  std::string server;    // "img<N>": the host that holds it
  std::string code;
  std::string auth_key;
  bool created = false;  // set by the import with create=yes
  std::vector<std::string> slides;  // short links, in order
  bool is_public = true;
  std::string size;
  std::string effect;
  std::string background;

  std::string id() const { return server + "/" + code; }
};

class Slideshows {
 public:
  Slideshows();
  Slideshow Create();
  std::optional<Slideshow> Find(const std::string& id) const;
  // Stores the import's content when id and key match; nullopt otherwise.
  std::optional<Slideshow> Import(const std::string& id, const std::string& auth_key, const Slideshow& content);
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Slideshow> shows_;  // by id
  std::mt19937_64 random_;
  unsigned next_server_ = 0;
};

}  // namespace tavlora
