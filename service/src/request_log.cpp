/*
 * Turns a finished request into one line of text and appends it to a file. The line is built
 * before the mutex is taken, so threads wait for each other only during the write and flush, and
 * their lines do not interleave.
 */
#include "request_log.h"

#include "urls.h"

namespace tavlora {
namespace {

constexpr std::size_t kMaxLoggedValue = 4096;

std::string Encode(const std::string& text) {
  // The cut is made on the raw bytes before encoding: a 5000-byte value gives its first 4096
  // bytes, encoded, then "...", so the logged text may exceed 4096.
  if (text.size() > kMaxLoggedValue) return PercentEncode(text.substr(0, kMaxLoggedValue), "=;") + "...";
  return PercentEncode(text, "=;");
}

}  // namespace

std::string FormatLogLine(const LogEntry& e) {
  std::string line = PercentEncode(e.method, "") + " " + PercentEncode(e.url, "") + " " + std::to_string(e.status) +
                     " body=" + std::to_string(e.body_bytes);
  if (!e.fault.empty()) line += " fault=" + Encode(e.fault);
  if (!e.user.empty()) line += " user=" + Encode(e.user);
  for (const auto& p : e.parts) {
    if (p.is_file) {
      line += " file:" + Encode(p.name) + "=" + Encode(p.value) + ";" + std::to_string(p.size) + ";" +
              Encode(p.content_type);
    } else {
      line += " field:" + Encode(p.name) + "=" + Encode(p.value);
    }
  }
  return line;
}

RequestLog::RequestLog(const std::string& path) : path_(path) {
  if (!path_.empty()) out_.open(path_, std::ios::app);
}

void RequestLog::Write(const LogEntry& entry) {
  if (path_.empty()) return;
  std::string line = FormatLogLine(entry) + "\n";
  std::lock_guard<std::mutex> lock(mutex_);
  out_ << line;
  out_.flush();
}

}  // namespace tavlora
