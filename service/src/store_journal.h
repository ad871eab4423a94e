// The index of a store folder: a journal of records, one line each, that
// says what the folder holds. Each change is appended as one record and
// flushed to disk before it is answered; a line that was cut short or
// damaged (a kill, a full disk) ends the journal where it begins, so a
// store always loads with every record that was written whole.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavlora {

// One change: a kind ("image", "show", ...) and its named values, in order;
// a name may repeat (the slides of a show).
struct JournalRecord {
  std::string kind;
  std::vector<std::pair<std::string, std::string>> fields;

  JournalRecord& Add(const std::string& name, const std::string& value);
  // The first value of that name; empty when there is none.
  std::string Get(const std::string& name) const;
  std::vector<std::string> GetAll(const std::string& name) const;
};

// "CRC kind name=value ...": values percent-encoded, CRC the CRC-32 of the
// text after it, as 8 hex digits. Without the line end.
std::string FormatJournalLine(const JournalRecord& record);
// nullopt for a line that is not a whole, undamaged record.
std::optional<JournalRecord> ParseJournalLine(const std::string& line);

// What Open read from the journal.
struct JournalContents {
  std::vector<JournalRecord> records;  // the records that were written whole
  std::size_t dropped_bytes = 0;       // length of the damaged tail, if any
};

class StoreJournal {
 public:
  // The name of the journal in its folder.
  static constexpr const char* kFileName = "store.index";

  StoreJournal() = default;
  ~StoreJournal();
  StoreJournal(const StoreJournal&) = delete;
  StoreJournal& operator=(const StoreJournal&) = delete;

  // Takes the folder for this process (one service per store) and reads
  // its journal; a folder without one reads as empty. False with a reason
  // when the folder is held by another process or cannot be read.
  bool Open(const std::string& folder, JournalContents& contents, std::string& error);
  // Replaces the journal by these records, atomically: a new file in the
  // same folder, flushed, renamed over the old one. Appends go to it after.
  bool Rewrite(const std::vector<JournalRecord>& records, std::string& error);
  // Appends one record and flushes it to disk. A journal that was never
  // opened (a temporary store) takes every record and keeps none.
  bool Append(const JournalRecord& record);

  bool is_open() const { return fd_ >= 0; }

 private:
  std::string Path() const;

  std::mutex mutex_;
  std::string folder_;
  int lock_fd_ = -1;  // the folder's lock, held while the service runs
  int fd_ = -1;       // the journal, opened for appending
};

}  // namespace tavlora
