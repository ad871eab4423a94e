// The record of one tagged item in its queue file, and its byte layout:
// little-endian 32-bit lengths, UTF-16LE texts without terminator, and the
// one-byte switches, the resize text present only when resizing is on.
//
//   item length, item, tags length, tags, public, resize on,
//   [resize length, resize text], remove size bar
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct QueueRecord {
  std::string item;  // file URL or web URL, in the thread's ANSI code page
  std::string tags;
  bool isPublic = true;
  bool resizeOn = false;
  std::string resizeSpec;  // sent as "optsize"; at most 127 characters
  bool removeSizeBar = false;
};

// The bytes of aRecord. Raises std::bad_alloc when a text cannot be
// converted.
std::vector<std::uint8_t> EncodeQueueRecord(const QueueRecord& aRecord);

// What a queue file's bytes hold, read field after field as the queue
// reader takes them: the texts, and each option only when the bytes reach
// it, so that a record cut short still gives its item and tags, and the
// options it holds.
struct QueueRecordFields {
  std::string item;
  std::string tags;
  std::optional<bool> isPublic;
  std::optional<bool> resizeOn;
  std::optional<std::string> resizeSpec;  // read only when resizeOn is there and set
  std::optional<bool> removeSizeBar;
};

// The fields of aBytes. A text whose length is 0, runs past the end of the
// bytes or cannot be converted is empty; a resize text longer than 127
// bytes keeps its first 127, one cut short keeps what is there.
QueueRecordFields ReadQueueRecordFields(const std::vector<std::uint8_t>& aBytes);

// The whole record held by aBytes, as ReadQueueRecordFields reads it.
// Nothing when a switch lies past the end (the record was cut short).
std::optional<QueueRecord> DecodeQueueRecord(const std::vector<std::uint8_t>& aBytes);

// Writes aRecord to aPath, created anew and held without sharing while it
// is written; false when it cannot be.
bool WriteQueueFile(const std::string& aPath, const QueueRecord& aRecord);

// Reads the file at aPath, opened for shared reading. While it cannot be
// opened (its writer holds it) it is tried again every 100 ms, aAttempts
// times in all. Nothing when it never opens or cannot be read.
std::optional<std::vector<std::uint8_t>> ReadQueueFile(const std::string& aPath, int aAttempts);
