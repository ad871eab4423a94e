/*
 * Keeps the slideshows in a map by id, under one mutex, and has each change accepted by the
 * journal, when one is attached, before the map changes. Create hands out a random key once and
 * stores its digest; Import hashes the key it is given and compares digests before it replaces a
 * show's content. At a restart Replay rebuilds the map from journal records, and Records gives
 * back one full record per show for a fresh journal. Replay itself appends nothing.
 */
#include "slideshows.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

namespace tavlora {
namespace {

// These kinds are written to disk and matched by Replay; a renamed kind would leave the records
// already in a journal unrecognised.
constexpr const char* kShowRecord = "show";
constexpr const char* kClearRecord = "shows-cleared";

// `count` must be above zero and no larger than the number of characters in `chars`. A length of
// zero or less gives an empty text.
std::string RandomText(std::mt19937_64& random, int length, const char* chars, unsigned count) {
  std::string out;
  for (int i = 0; i < length; ++i) out.push_back(chars[random() % count]);
  return out;
}

std::string Hex(const unsigned char* bytes, std::size_t count) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    // High half first, so the byte 0x3f becomes "3f": 0x3f >> 4 is 3 and 0x3f & 15 is 15.
    out.push_back(kHex[bytes[i] >> 4]);
    out.push_back(kHex[bytes[i] & 15]);
  }
  return out;
}

// A key nobody can guess from the ids and keys given out before.
std::optional<std::string> NewKey() {
  unsigned char bytes[12];
  // RAND_bytes reports success only with 1; with any other result the buffer must not become a
  // key. The 12 bytes give 24 hex digits.
  if (RAND_bytes(bytes, sizeof bytes) != 1) return std::nullopt;
  return Hex(bytes, sizeof bytes);
}

// Hashes the key's text as it was handed out, not the bytes behind its hex digits. The result has
// 64 digits.
std::string Digest(const std::string& key) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(key.data()), key.size(), digest);
  return Hex(digest, sizeof digest);
}

// The field names here must match those Replay reads. The key itself is left out, so the journal
// holds only its digest.
JournalRecord ShowRecord(const Slideshow& show) {
  JournalRecord r{kShowRecord, {}};
  r.Add("server", show.server).Add("code", show.code).Add("key_digest", show.key_digest);
  r.Add("created", show.created ? "yes" : "no");
  for (const auto& slide : show.slides) r.Add("slide", slide);
  r.Add("public", show.is_public ? "yes" : "no").Add("size", show.size).Add("effect", show.effect);
  r.Add("background", show.background);
  return r;
}

}  // namespace

Slideshows::Slideshows() : random_(std::random_device{}()) {}

std::optional<Slideshow> Slideshows::Create() {
  auto key = NewKey();
  if (!key) return std::nullopt;
  std::lock_guard<std::mutex> lock(mutex_);
  Slideshow show;
  for (;;) {
    // The servers take turns: a counter of 0 gives img1, 8 gives img9 and 9 gives img1 again. A
    // retry after a taken id keeps the server and draws a new code.
    show.server = "img" + std::to_string(1 + next_server_ % 9);
    show.code = RandomText(random_, 8, "abcdefghijklmnopqrstuvwxyz0123456789", 36);
    if (shows_.count(show.id()) == 0) break;
  }
  show.key_digest = Digest(*key);
  // A refused record returns before the counter and the map change, so the next call tries the
  // same server.
  if (journal_ && !journal_->Append(ShowRecord(show))) return std::nullopt;
  ++next_server_;
  shows_[show.id()] = show;
  // Set after the map took its copy, so the key is only in the returned show.
  show.auth_key = *key;
  return show;
}

std::optional<Slideshow> Slideshows::Find(const std::string& id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = shows_.find(id);
  if (it == shows_.end()) return std::nullopt;
  return it->second;
}

bool Slideshows::KeyMatches(const Slideshow& show, const std::string& auth_key) {
  const std::string digest = Digest(auth_key);
  // CRYPTO_memcmp takes the same time wherever the digests differ, but needs equal lengths, hence
  // the size check before it. An empty key never matches.
  return !auth_key.empty() && digest.size() == show.key_digest.size() &&
         CRYPTO_memcmp(digest.data(), show.key_digest.data(), digest.size()) == 0;
}

std::optional<Slideshow> Slideshows::Import(const std::string& id, const std::string& auth_key,
                                            const Slideshow& content, std::string& error) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = shows_.find(id);
  // An unknown id and a wrong key look the same to the caller; `error` stays untouched, which
  // tells both from a failed journal.
  if (it == shows_.end() || !KeyMatches(it->second, auth_key)) return std::nullopt;
  // The change is made on a copy, so a refused record leaves the stored show as it was. Server,
  // code and digest stay; the slides are replaced, not added to.
  Slideshow show = it->second;
  show.created = true;
  show.slides = content.slides;
  show.is_public = content.is_public;
  show.size = content.size;
  show.effect = content.effect;
  show.background = content.background;
  if (journal_ && !journal_->Append(ShowRecord(show))) {
    error = "cannot write the store index";
    return std::nullopt;
  }
  it->second = show;
  return show;
}

bool Slideshows::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (journal_ && !journal_->Append(JournalRecord{kClearRecord, {}})) return false;
  shows_.clear();
  return true;
}

bool Slideshows::Replay(const JournalRecord& record) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (record.kind == kClearRecord) {
    shows_.clear();
    return true;
  }
  if (record.kind != kShowRecord) return false;
  Slideshow show;
  show.server = record.Get("server");
  show.code = record.Get("code");
  show.key_digest = record.Get("key_digest");
  // A show without its identity is skipped, but the record still counts as one of the shows'.
  if (show.server.empty() || show.code.empty() || show.key_digest.empty()) return true;
  show.created = record.Get("created") == "yes";
  show.slides = record.GetAll("slide");
  // A record without this field gives a public show, while one without "created" gives a show not
  // yet created.
  show.is_public = record.Get("public") != "no";
  show.size = record.Get("size");
  show.effect = record.Get("effect");
  show.background = record.Get("background");
  // A show made before the restart keeps its server; the next ones go on
  // from where the made ones end.
  if (shows_.count(show.id()) == 0) ++next_server_;
  // Each record holds the whole show, so for a repeated id the last one wins.
  shows_[show.id()] = std::move(show);
  return true;
}

std::vector<JournalRecord> Slideshows::Records() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<JournalRecord> records;
  for (const auto& [id, show] : shows_) records.push_back(ShowRecord(show));
  return records;
}

}  // namespace tavlora
