/*
 * Turns records into checksummed lines of text and back, and keeps them in one file inside a
 * locked folder. The calls go in order: Open takes the lock and reads the records up to the first
 * bad line, Rewrite puts a fresh file in place and opens it for appending, and Append then adds to
 * it. Append fails between Open and Rewrite, but succeeds without writing when the folder was
 * never opened. One mutex keeps the three from overlapping.
 */
#include "store_journal.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "urls.h"

namespace tavlora {
namespace {

std::uint32_t Crc32(const std::string& text) {
  std::uint32_t crc = 0xffffffffu;
  for (char c : text) {
    // A plain char may be signed; without the cast a byte of 0x80 or more would be sign-extended
    // and change the upper 24 bits too.
    crc ^= static_cast<unsigned char>(c);
    // 0u - (crc & 1u) is all ones when the lowest bit is set and zero otherwise, so the polynomial
    // is mixed in just for a set bit, without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string Hex8(std::uint32_t value) {
  char text[9];
  // Leading zeros are kept, because ParseJournalLine expects the space at index 8.
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

// Names that pass hold no space, "=" or line end, the characters that separate the parts of a
// line.
bool IsName(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
  }
  return true;
}

// write may take fewer bytes than asked, so the loop goes on from `done`. An interrupted call is
// repeated; a result of zero counts as failure, which keeps the loop from spinning.
bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::optional<std::string> ReadAll(int fd) {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    // Zero is the end of the file, so an empty file gives an empty string and not nullopt.
    if (n == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

JournalRecord& JournalRecord::Add(const std::string& name, const std::string& value) {
  // The name is not checked here, but ParseJournalLine refuses the whole line if it fails IsName.
  fields.emplace_back(name, value);
  return *this;
}

std::string JournalRecord::Get(const std::string& name) const {
  for (const auto& [key, value] : fields) {
    if (key == name) return value;
  }
  // A missing name and an empty value look the same to the caller.
  return {};
}

std::vector<std::string> JournalRecord::GetAll(const std::string& name) const {
  std::vector<std::string> values;
  for (const auto& [key, value] : fields) {
    if (key == name) values.push_back(value);
  }
  return values;
}

std::string FormatJournalLine(const JournalRecord& record) {
  std::string text = record.kind;
  // Values must come back from PercentEncode without raw spaces or line ends, since the parser
  // splits at them.
  for (const auto& [name, value] : record.fields) text += " " + name + "=" + PercentEncode(value, "=");
  return Hex8(Crc32(text)) + " " + text;
}

std::optional<JournalRecord> ParseJournalLine(const std::string& line) {
  // The shortest line has 8 digits, a space and a kind of one character, 10 in all.
  if (line.size() < 10 || line[8] != ' ') return std::nullopt;
  const std::string text = line.substr(9);
  if (line.compare(0, 8, Hex8(Crc32(text))) != 0) return std::nullopt;
  JournalRecord record;
  std::size_t pos = 0;
  bool first = true;
  // With "<=" a trailing space yields an empty last word, which is refused. For "show a=b", 8
  // long, pos goes from 0 to 5 to 9 and the loop ends.
  while (pos <= text.size()) {
    auto end = text.find(' ', pos);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(pos, end - pos);
    pos = end + 1;
    if (first) {
      if (!IsName(word)) return std::nullopt;
      record.kind = word;
      first = false;
      continue;
    }
    const auto eq = word.find('=');
    if (eq == std::string::npos || !IsName(word.substr(0, eq))) return std::nullopt;
    record.Add(word.substr(0, eq), PercentDecode(word.substr(eq + 1)));
  }
  return record;
}

StoreJournal::~StoreJournal() {
  // The journal is closed before the folder's lock is given up, so the next holder does not
  // overlap with this descriptor.
  if (fd_ >= 0) ::close(fd_);
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

std::string StoreJournal::Path() const { return folder_ + "/" + kFileName; }

bool StoreJournal::Open(const std::string& folder, JournalContents& contents, std::string& error) {
  std::lock_guard<std::mutex> lock(mutex_);
  folder_ = folder;
  // The lock is on the folder because Rewrite replaces the journal file, and a lock on the old
  // file would not cover the new one. O_CLOEXEC keeps a program started by the service from
  // inheriting the lock.
  lock_fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock_fd_ < 0) {
    error = SystemError("cannot open the store folder " + folder);
    return false;
  }
  if (::flock(lock_fd_, LOCK_EX | LOCK_NB) != 0) {
    error = errno == EWOULDBLOCK ? "the store folder " + folder + " is in use by another service"
                                 : SystemError("cannot lock the store folder " + folder);
    ::close(lock_fd_);
    lock_fd_ = -1;
    return false;
  }
  const int in = ::open(Path().c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0 && errno != ENOENT) {
    error = SystemError("cannot read " + Path());
    return false;
  }
  // Only a missing file gets here: the store is new, and Rewrite creates the journal.
  if (in < 0) return true;
  auto bytes = ReadAll(in);
  ::close(in);
  if (!bytes) {
    error = SystemError("cannot read " + Path());
    return false;
  }
  std::size_t pos = 0;
  while (pos < bytes->size()) {
    const auto end = bytes->find('\n', pos);
    if (end == std::string::npos) break;  // the last line was cut short
    auto record = ParseJournalLine(bytes->substr(pos, end - pos));
    // pos stays at the start of the bad line, so that line and whatever follows it count as
    // dropped. In a file of 100 bytes whose bad line starts at 88, dropped_bytes is 12.
    if (!record) break;
    contents.records.push_back(std::move(*record));
    pos = end + 1;
  }
  contents.dropped_bytes = bytes->size() - pos;
  return true;
}

bool StoreJournal::Rewrite(const std::vector<JournalRecord>& records, std::string& error) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (lock_fd_ < 0) {
    error = "the store folder is not open";
    return false;
  }
  std::string bytes;
  for (const auto& record : records) bytes += FormatJournalLine(record) + "\n";
  const std::string temporary = Path() + ".new";
  // O_TRUNC empties a temporary file that a killed run may have left behind.
  const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    error = SystemError("cannot write " + temporary);
    return false;
  }
  // The content must be on disk before the rename; otherwise a crash could leave the journal's
  // name on an incomplete file.
  const bool written = WriteAll(out, bytes) && ::fsync(out) == 0;
  // The reason is taken before close and unlink, which may set errno anew.
  if (!written) error = SystemError("cannot write " + temporary);
  ::close(out);
  if (!written || ::rename(temporary.c_str(), Path().c_str()) != 0) {
    if (written) error = SystemError("cannot replace " + Path());
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself is on disk once the folder is.
  ::fsync(lock_fd_);
  const int appender = ::open(Path().c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (appender < 0) {
    error = SystemError("cannot open " + Path());
    return false;
  }
  // The old descriptor still refers to the replaced file, and records appended there would not be
  // found at the next start.
  if (fd_ >= 0) ::close(fd_);
  fd_ = appender;
  return true;
}

bool StoreJournal::Append(const JournalRecord& record) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (lock_fd_ < 0) return true;
  if (fd_ < 0) return false;
  // One write per record: a kill leaves at most this line cut short. A
  // write that fails is taken back, so that later records still load.
  const off_t end = ::lseek(fd_, 0, SEEK_END);
  // The line end goes out with the record, because Open takes a line without one as cut short.
  // Success is reported only after the flush.
  if (WriteAll(fd_, FormatJournalLine(record) + "\n") && ::fdatasync(fd_) == 0) return true;
  if (end >= 0 && ::ftruncate(fd_, end) != 0) {
    // Nothing more to do: the next start drops the damaged end.
  }
  return false;
}

}  // namespace tavlora
