// Fault injection: per request path, a way to answer wrongly, optionally for
// the next K requests only.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tavlora {

enum class FaultKind {
  kNotXml,     // a text/html page instead of the XML answer
  kEmpty,      // 200 with an empty body
  kNoImage,    // the XML answer without image_link
  kThumbCaps,  // thumb_exists "Yes" instead of "yes"
  kDelay,      // wait delay_ms, then answer normally
  kDrop,       // close the connection without any answer
  kStatus500,  // HTTP 500 with a short text
};

struct Fault {
  FaultKind kind = FaultKind::kNotXml;
  int delay_ms = 0;
  // Requests left that this fault applies to; negative: every request.
  int remaining = -1;
};

// Parses MODE[@K]: notxml, empty, noimage, thumbcaps, delay:MS, drop, 500.
// Returns nullopt for an unknown mode or a bad number.
std::optional<Fault> ParseFaultMode(const std::string& mode);
// Parses PATH=MODE[@K]; PATH must start with "/".
std::optional<std::pair<std::string, Fault>> ParseFaultRule(const std::string& rule);
std::string FaultName(const Fault& fault);

class FaultTable {
 public:
  void Set(const std::string& path, const Fault& fault);
  void Clear();
  // The fault for this path, if any; counts down a limited one and removes
  // it once used up.
  std::optional<Fault> Take(const std::string& path);
  // "PATH MODE[@K]" lines, sorted by path.
  std::vector<std::string> Describe() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Fault> faults_;
};

}  // namespace tavlora
