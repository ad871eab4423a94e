// Slideshows: made by the creation request, filled by the import page.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "store_journal.h"

namespace tavlora {

struct Slideshow {
  std::string server;    // "img<N>": the host that holds it
  std::string code;
  // The key that allows the import: given out once, by Create; the show
  // itself keeps only its digest.
  std::string auth_key;
  std::string key_digest;  // SHA-256 of the key, hex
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
  // Records every later change in `journal` (the caller keeps it), before
  // the change is made.
  void Attach(StoreJournal* journal) { journal_ = journal; }
  // A new show with its key; nullopt when the journal did not take it.
  std::optional<Slideshow> Create();
  std::optional<Slideshow> Find(const std::string& id) const;
  // Whether `auth_key` is the key of the show.
  static bool KeyMatches(const Slideshow& show, const std::string& auth_key);
  // Stores the import's content when id and key match; nullopt otherwise,
  // and also (with `error` set) when the journal did not take it.
  std::optional<Slideshow> Import(const std::string& id, const std::string& auth_key, const Slideshow& content,
                                  std::string& error);
  // False when the journal did not take it.
  bool Clear();

  // Takes the show a journal record holds (or forgets all shows, for a
  // record of Clear); false when the record is none of the shows'.
  bool Replay(const JournalRecord& record);
  // Records that say what the shows are now.
  std::vector<JournalRecord> Records() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Slideshow> shows_;  // by id
  std::mt19937_64 random_;
  unsigned next_server_ = 0;
  StoreJournal* journal_ = nullptr;
};

}  // namespace tavlora
