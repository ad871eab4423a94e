#include "image_store.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tavlora {

namespace fs = std::filesystem;

namespace {

constexpr const char* kImageRecord = "image";
constexpr const char* kClearRecord = "images-cleared";

bool IsCode(const std::string& text) {
  if (text.size() != 10) return false;
  for (char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

std::optional<std::uint64_t> ParseCount(const std::string& text) {
  if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return std::stoull(text);
}

const char* YesNo(bool value) { return value ? "yes" : "no"; }

// nullopt for a record that does not describe an image this store can hold.
std::optional<StoredImage> ImageFromRecord(const JournalRecord& r) {
  StoredImage image;
  auto seq = ParseCount(r.Get("seq"));
  auto server = ParseCount(r.Get("server"));
  auto size = ParseCount(r.Get("size"));
  image.code = r.Get("code");
  image.name = r.Get("name");
  // The code names the image's files: nothing else may reach the folder.
  if (!seq || *seq == 0 || !server || *server < 1 || *server > 9 || !size || !IsCode(image.code) ||
      image.name.empty()) {
    return std::nullopt;
  }
  image.seq = *seq;
  image.server = static_cast<int>(*server);
  image.size = *size;
  image.mime = r.Get("mime");
  auto width = ParseCount(r.Get("width"));
  auto height = ParseCount(r.Get("height"));
  if (width && height && *width <= 1u << 30 && *height <= 1u << 30) {
    image.pixels = PixelSize{static_cast<int>(*width), static_cast<int>(*height)};
  }
  image.thumb_name = r.Get("thumb_name");
  image.thumb_mime = r.Get("thumb_mime");
  image.has_thumb = !image.thumb_name.empty();
  UploadMeta& m = image.meta;
  m.original_name = r.Get("original_name");
  m.declared_type = r.Get("declared_type");
  m.owner = r.Get("owner");
  m.is_public = r.Get("public") != "no";
  m.tags = r.Get("tags");
  m.optsize = r.Get("optsize");
  m.remove_size_bar = r.Get("rembar") == "yes";
  m.source_url = r.Get("source_url");
  return image;
}

}  // namespace

JournalRecord ImageRecord(const StoredImage& image) {
  JournalRecord r{kImageRecord, {}};
  r.Add("seq", std::to_string(image.seq)).Add("code", image.code).Add("server", std::to_string(image.server));
  r.Add("name", image.name).Add("mime", image.mime).Add("size", std::to_string(image.size));
  if (image.pixels) {
    r.Add("width", std::to_string(image.pixels->width)).Add("height", std::to_string(image.pixels->height));
  }
  if (image.has_thumb) r.Add("thumb_name", image.thumb_name).Add("thumb_mime", image.thumb_mime);
  const UploadMeta& m = image.meta;
  r.Add("original_name", m.original_name).Add("declared_type", m.declared_type).Add("owner", m.owner);
  r.Add("public", YesNo(m.is_public)).Add("tags", m.tags).Add("optsize", m.optsize);
  r.Add("rembar", YesNo(m.remove_size_bar)).Add("source_url", m.source_url);
  return r;
}

std::string ImageLink(const StoredImage& image, const std::string& domain) {
  return "http://img" + std::to_string(image.server) + "." + domain + "/i/" + image.code + "/" + image.name;
}

std::string ThumbLink(const StoredImage& image, const std::string& domain) {
  return "http://img" + std::to_string(image.server) + "." + domain + "/t/" + image.code + "/" + image.thumb_name;
}

std::string ImagePageLink(const StoredImage& image, const std::string& domain) {
  return "http://www." + domain + "/image.php?id=" + image.code;
}

std::string DonePageLink(const StoredImage& image, const std::string& domain) {
  return "http://www." + domain + "/done.php?id=" + image.code;
}

std::string ShortLink(const StoredImage& image) { return "i/" + image.code + "/" + image.name; }

// Builds the name from units rather than characters so that shortening removes a percent escape
// whole. For example, "C:\pics\my  cat!.jpg" loses its folders and becomes "my_cat_.jpg".
std::string SafeFileName(const std::string& sent, const std::string& fallback_ext) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string base = sent;
  auto cut = base.find_last_of("/\\");
  if (cut != std::string::npos) base = base.substr(cut + 1);
  // The name's units: a letter, digit, '.', '-' or '_' as it is; one '_'
  // for a run of other ASCII characters; each byte of a non-ASCII character
  // percent-encoded, so that such a name keeps its stem.
  std::vector<std::string> units;
  for (char c : base) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      // The high four bits pick the first digit and the low four the second, so byte 0xC3 becomes
      // the single unit "%C3".
      units.push_back({'%', kHex[byte >> 4], kHex[byte & 15]});
      continue;
    }
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                c == '-' || c == '_';
    if (!keep && !units.empty() && units.back() == "_") continue;
    units.push_back(keep ? std::string(1, c) : "_");
  }
  // The size test stops the loop at a percent escape, which is three characters long.
  auto drop_leading = [&units](const char* which) {
    while (!units.empty() && units.front().size() == 1 && std::string(which).find(units.front()[0]) != std::string::npos)
      units.erase(units.begin());
  };
  drop_leading("._");
  // At most 80 characters, the end (with the extension) kept.
  std::size_t length = 0;
  for (const auto& unit : units) length += unit.size();
  // Units leave whole from the front, so the result can end below the limit: 81 characters with
  // "%C3" in front become 78.
  while (length > 80) {
    length -= units.front().size();
    units.erase(units.begin());
  }
  // Shortening can bring a dot to the front again.
  drop_leading(".");
  std::string out;
  for (const auto& unit : units) out += unit;
  // A name such as "---" passes the steps above without a letter or digit; with fallback_ext "png"
  // it becomes "image.png".
  if (out.empty() || out.find_first_not_of("._-") == std::string::npos) {
    out = "image";
    if (!fallback_ext.empty()) out += "." + fallback_ext;
  }
  return out;
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Errors are not thrown from the folder calls but leave root_ empty, which ok() reports and Add
// checks before it does anything else.
ImageStore::ImageStore(const std::string& root, Thumbnailer thumbnailer)
    : thumbnailer_(std::move(thumbnailer)), random_(std::random_device{}()) {
  std::error_code ec;
  if (root.empty()) {
    std::string pattern = (fs::temp_directory_path(ec) / "tavlora-store-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) {
      // mkdtemp has put the real folder name into pattern in place. Ownership is set just here, so
      // the destructor leaves a folder given by the caller alone.
      root_ = pattern;
      owns_root_ = true;
    }
  } else {
    fs::create_directories(root, ec);
    // The absolute path keeps the store in place if the working directory changes later.
    if (fs::is_directory(root, ec)) root_ = fs::absolute(root, ec).string();
  }
}

ImageStore::~ImageStore() {
  if (owns_root_) {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
}

std::string ImageStore::ImagePath(const std::string& code) const { return root_ + "/" + code + ".image"; }
std::string ImageStore::ThumbPath(const std::string& code) const { return root_ + "/" + code + ".thumb"; }

std::string ImageStore::NewCodeLocked() {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (;;) {
    std::string code;
    for (int i = 0; i < 10; ++i) code.push_back(kChars[random_() % 36]);
    // Files that no image owns (of an older store) are never overwritten.
    std::error_code ec;
    if (images_.count(code) == 0 && !fs::exists(ImagePath(code), ec)) return code;
  }
}

std::optional<StoredImage> ImageStore::Add(const std::string& bytes, const UploadMeta& meta, std::string& error) {
  if (!ok()) {
    error = "the image store folder is not available";
    return std::nullopt;
  }
  StoredImage image;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    image.seq = next_seq_++;
    image.code = NewCodeLocked();
    // Reserve the code while the files are written.
    images_[image.code] = StoredImage{};
  }
  image.server = static_cast<int>(1 + (image.seq - 1) % 9);
  image.size = bytes.size();
  image.meta = meta;
  auto format = SniffImage(bytes);
  if (format) {
    image.mime = format->mime;
  } else if (!MimeForFileName(meta.original_name).empty()) {
    image.mime = MimeForFileName(meta.original_name);
  } else {
    image.mime = "application/octet-stream";
  }
  image.name = SafeFileName(meta.original_name, format ? format->extension : "");
  image.pixels = ReadPixelSize(bytes);

  const std::string path = ImagePath(image.code);
  bool written = false;
  {
    std::ofstream out(path + ".part", std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    written = static_cast<bool>(out);
  }
  std::error_code ec;
  if (written) fs::rename(path + ".part", path, ec);
  if (!written || ec) {
    fs::remove(path + ".part", ec);
    std::lock_guard<std::mutex> lock(mutex_);
    images_.erase(image.code);
    error = "cannot write the image file";
    return std::nullopt;
  }

  bool wanted = !image.pixels || thumbnailer_.Wants(image.pixels->width, image.pixels->height);
  if (format && wanted) {
    if (auto thumb = thumbnailer_.Make(path, *format, ThumbPath(image.code))) {
      image.has_thumb = true;
      image.thumb_mime = thumb->mime;
      auto dot = image.name.rfind('.');
      std::string stem = dot == std::string::npos ? image.name : image.name.substr(0, dot);
      image.thumb_name = stem + "." + thumb->extension;
    }
  }
  std::lock_guard<std::mutex> change(change_mutex_);
  const bool recorded = !journal_ || journal_->Append(ImageRecord(image));
  std::lock_guard<std::mutex> lock(mutex_);
  if (!recorded) {
    fs::remove(path, ec);
    fs::remove(ThumbPath(image.code), ec);
    images_.erase(image.code);
    error = "cannot write the store index";
    return std::nullopt;
  }
  images_[image.code] = image;
  return image;
}

std::optional<StoredImage> ImageStore::Find(const std::string& code) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = images_.find(code);
  if (it == images_.end() || it->second.seq == 0) return std::nullopt;
  return it->second;
}

std::optional<StoredImage> ImageStore::FindByShortLink(const std::string& short_link) const {
  if (short_link.compare(0, 2, "i/") != 0) return std::nullopt;
  auto slash = short_link.find('/', 2);
  if (slash == std::string::npos) return std::nullopt;
  // In "i/abc1234567/x.jpg" the second slash is at 12, so the code is the 10 characters from 2 and
  // the name starts at 13.
  auto image = Find(short_link.substr(2, slash - 2));
  if (!image || image->name != short_link.substr(slash + 1)) return std::nullopt;
  return image;
}

std::optional<std::string> ImageStore::ReadImage(const std::string& code) const {
  // The lock is released before the file is read, so a Clear in between can still lead to nullopt.
  if (!Find(code)) return std::nullopt;
  return ReadFileBytes(ImagePath(code));
}

std::optional<std::string> ImageStore::ReadThumb(const std::string& code) const {
  auto image = Find(code);
  if (!image || !image->has_thumb) return std::nullopt;
  return ReadFileBytes(ThumbPath(code));
}

bool ImageStore::Clear() {
  std::lock_guard<std::mutex> change(change_mutex_);
  if (journal_ && !journal_->Append(JournalRecord{kClearRecord, {}})) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& [code, image] : images_) {
    if (image.seq == 0) continue;  // still being written
    std::error_code ec;
    fs::remove(ImagePath(code), ec);
    fs::remove(ThumbPath(code), ec);
  }
  for (auto it = images_.begin(); it != images_.end();) {
    it = it->second.seq == 0 ? std::next(it) : images_.erase(it);
  }
  return true;
}

bool ImageStore::Replay(const JournalRecord& record) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (record.kind == kClearRecord) {
    images_.clear();
    return true;
  }
  if (record.kind != kImageRecord) return false;
  // A record that makes no sense is skipped, the rest of the journal kept.
  if (auto image = ImageFromRecord(record)) {
    next_seq_ = std::max(next_seq_, image->seq + 1);
    images_[image->code] = std::move(*image);
  }
  return true;
}

std::string ImageStore::CheckFiles() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::error_code ec;
  std::vector<std::string> gone;
  for (auto& [code, image] : images_) {
    auto size = fs::file_size(ImagePath(code), ec);
    if (ec || size != image.size) {
      gone.push_back(code);
    } else if (image.has_thumb && !fs::is_regular_file(ThumbPath(code), ec)) {
      image.has_thumb = false;
    }
  }
  for (const auto& code : gone) images_.erase(code);
  std::size_t unknown = 0;
  // Only the store's own names: the folder may hold other files too.
  auto is_store_file = [](const std::string& name) {
    return name.size() == 16 && IsCode(name.substr(0, 10)) &&
           (name.compare(10, 6, ".image") == 0 || name.compare(10, 6, ".thumb") == 0);
  };
  for (fs::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() == 21 && name.compare(16, 5, ".part") == 0 && is_store_file(name.substr(0, 16))) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);  // a write that a previous run did not finish
    } else if (is_store_file(name) && name.compare(10, 6, ".image") == 0 && images_.count(name.substr(0, 10)) == 0) {
      ++unknown;
    }
  }
  std::string note;
  if (!gone.empty()) note += std::to_string(gone.size()) + " image(s) of the index have lost their file and are not served";
  if (unknown > 0) {
    if (!note.empty()) note += "; ";
    note += std::to_string(unknown) + " image file(s) are in no index record (made by an older service or cut short) "
            "and are not served; they are left in place";
  }
  return note;
}

std::vector<StoredImage> ImageStore::All() const {
  std::vector<StoredImage> all;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [code, image] : images_) {
      if (image.seq != 0) all.push_back(image);
    }
  }
  std::sort(all.begin(), all.end(), [](const StoredImage& a, const StoredImage& b) { return a.seq < b.seq; });
  return all;
}

}  // namespace tavlora
