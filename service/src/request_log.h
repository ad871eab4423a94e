// The request log: one line per request, flushed at once, for tests of the
// components that talk to the service.
//
// Line format (tokens separated by one space; names, values and file names
// percent-encoded: bytes up to 0x20, from 0x7F, '%', '=' and ';'):
//   METHOD URL STATUS body=BYTES [fault=MODE] [user=NAME]
//       field:NAME=VALUE ...  file:NAME=FILENAME;SIZE;CONTENT-TYPE ...
// URL is the absolute URL with the host the request was meant for. Parts
// are listed in body order; urlencoded or query fields as field: tokens.
#pragma once

#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace tavlora {

struct LoggedPart {
  std::string name;
  bool is_file = false;
  std::string value;  // the text of a field, the file name of a file part
  std::uint64_t size = 0;
  std::string content_type;
};

struct LogEntry {
  std::string method;
  std::string url;
  int status = 0;
  std::uint64_t body_bytes = 0;
  std::string fault;
  std::string user;
  std::vector<LoggedPart> parts;
};

std::string FormatLogLine(const LogEntry& entry);

class RequestLog {
 public:
  // An empty path makes a log that writes nothing.
  explicit RequestLog(const std::string& path);
  bool ok() const { return path_.empty() || static_cast<bool>(out_); }
  void Write(const LogEntry& entry);

 private:
  std::string path_;
  std::mutex mutex_;
  std::ofstream out_;
};

}  // namespace tavlora
