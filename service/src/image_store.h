// The images that the service hosts: bytes and thumbnails on disk under
// names the store makes up, the facts about each image in memory and, for
// a lasting store, in the folder's journal.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "image_format.h"
#include "store_journal.h"
#include "thumbnailer.h"

namespace tavlora {

// What the request says about an upload.
struct UploadMeta {
  std::string original_name;  // file name as sent, or the last segment of a URL
  std::string declared_type;  // the part's Content-Type
  std::string owner;          // signed-in user, empty when anonymous
  bool is_public = true;
  std::string tags;
  std::string optsize;        // requested size when "optimage" was set
  bool remove_size_bar = false;
  std::string source_url;     // for transloads
};

struct StoredImage {
  std::uint64_t seq = 0;
  std::string code;       // [a-z0-9]{10}, unique
  int server = 1;         // image server number: host img<server>.<domain>
  std::string name;       // URL-safe name, last segment of the image link
  std::string mime;
  std::uint64_t size = 0;
  std::optional<PixelSize> pixels;
  bool has_thumb = false;
  std::string thumb_name;
  std::string thumb_mime;
  UploadMeta meta;
};

// Links of a stored image.
std::string ImageLink(const StoredImage& image, const std::string& domain);
std::string ThumbLink(const StoredImage& image, const std::string& domain);
std::string ImagePageLink(const StoredImage& image, const std::string& domain);
std::string DonePageLink(const StoredImage& image, const std::string& domain);
// The last three path segments of the image link: "i/<code>/<name>".
std::string ShortLink(const StoredImage& image);

// A URL-safe file name made from a sent name: no folders, only letters,
// digits, '.', '-' and '_' and the percent-encoded bytes of non-ASCII
// characters, at most 80 characters; "image" plus the extension of
// `fallback_ext` when nothing is left.
std::string SafeFileName(const std::string& sent, const std::string& fallback_ext);

class ImageStore {
 public:
  // `root` empty: a new temporary folder, removed again on destruction.
  ImageStore(const std::string& root, Thumbnailer thumbnailer);
  ~ImageStore();
  ImageStore(const ImageStore&) = delete;
  ImageStore& operator=(const ImageStore&) = delete;

  bool ok() const { return !root_.empty(); }
  const std::string& root() const { return root_; }
  // Whether the folder is a temporary one of this process.
  bool temporary() const { return owns_root_; }

  // Records every later change in `journal` (the caller keeps it), before
  // the change is made: a change the journal does not take is not made.
  void Attach(StoreJournal* journal) { journal_ = journal; }
  // Takes the image a journal record names (or forgets all images, for a
  // record of Clear); false when the record is none of the store's.
  bool Replay(const JournalRecord& record);
  // After the replay: removes files left half written, forgets the images
  // whose files are gone and counts the image files that no image owns.
  // Returns what it found, for the service's log; empty when all is well.
  std::string CheckFiles();
  // Every image, in upload order.
  std::vector<StoredImage> All() const;

  // Stores the bytes and makes the thumbnail. nullopt (with a reason) when
  // the file cannot be written.
  std::optional<StoredImage> Add(const std::string& bytes, const UploadMeta& meta, std::string& error);

  std::optional<StoredImage> Find(const std::string& code) const;
  // Resolves "i/<code>/<name>" (the short link); the name must match.
  std::optional<StoredImage> FindByShortLink(const std::string& short_link) const;
  std::optional<std::string> ReadImage(const std::string& code) const;
  std::optional<std::string> ReadThumb(const std::string& code) const;
  // Removes every image; false when the journal did not take it.
  bool Clear();

 private:
  std::string ImagePath(const std::string& code) const;
  std::string ThumbPath(const std::string& code) const;
  std::string NewCodeLocked();

  std::string root_;
  bool owns_root_ = false;
  Thumbnailer thumbnailer_;
  StoreJournal* journal_ = nullptr;
  // Held from a change's journal record to the change in memory, so that
  // the journal has the changes in the order they were made; lookups need
  // only mutex_ and never wait for the disk.
  std::mutex change_mutex_;
  mutable std::mutex mutex_;
  std::map<std::string, StoredImage> images_;
  std::uint64_t next_seq_ = 1;
  std::mt19937_64 random_;
};

// The journal record that holds an image.
JournalRecord ImageRecord(const StoredImage& image);

// Reads a whole file; nullopt when it cannot be opened.
std::optional<std::string> ReadFileBytes(const std::string& path);

}  // namespace tavlora
