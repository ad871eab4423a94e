/*
 * Keeps the slideshows in a map behind one mutex and hands out copies, so callers read results
 * without the lock and change a stored show only through Import.
 */
#include "slideshows.h"

namespace tavlora {
namespace {

std::string RandomText(std::mt19937_64& random, int length, const char* chars, unsigned count) {
  std::string out;
  for (int i = 0; i < length; ++i) out.push_back(chars[random() % count]);
  return out;
}

}  // namespace

Slideshows::Slideshows() : random_(std::random_device{}()) {}

Slideshow Slideshows::Create() {
  std::lock_guard<std::mutex> lock(mutex_);
  Slideshow show;
  for (;;) {
    // Servers take turns: counter 0 gives img1, 8 gives img9, 9 gives img1 again. The counter
    // moves on only after a free id is found, so a clash retries with a new code on the same
    // server.
    show.server = "img" + std::to_string(1 + next_server_ % 9);
    show.code = RandomText(random_, 8, "abcdefghijklmnopqrstuvwxyz0123456789", 36);
    if (shows_.count(show.id()) == 0) break;
  }
  ++next_server_;
  show.auth_key = RandomText(random_, 24, "0123456789abcdef", 16);
  shows_[show.id()] = show;
  return show;
}

std::optional<Slideshow> Slideshows::Find(const std::string& id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = shows_.find(id);
  if (it == shows_.end()) return std::nullopt;
  return it->second;
}

std::optional<Slideshow> Slideshows::Import(const std::string& id, const std::string& auth_key,
                                            const Slideshow& content) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = shows_.find(id);
  if (it == shows_.end() || auth_key.empty() || it->second.auth_key != auth_key) return std::nullopt;
  Slideshow& show = it->second;
  // A repeated import replaces the slides and options; id and key stay.
  show.created = true;
  show.slides = content.slides;
  show.is_public = content.is_public;
  show.size = content.size;
  show.effect = content.effect;
  show.background = content.background;
  return show;
}

void Slideshows::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  // The server counter runs on: after three shows and a clear, the next is on img4.
  shows_.clear();
}

}  // namespace tavlora
