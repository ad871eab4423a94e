/*
 * Parses fault scripts, names them again as text, applies some faults to finished answers and
 * keeps the current script of each path. Text goes from rule to script to step, and one bad step
 * rejects the whole. FaultTable::Take then hands out one step's fault per request and counts the
 * script down under a mutex shared by all its methods. The two mode tables serve both parsing and
 * naming, so the text from Describe uses the same mode names that the parser reads.
 */
#include "faults.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace tavlora {
namespace {

// The limit of nine digits keeps the number below 10^9, so it fits a long and an int on the usual
// platforms before max is compared. Zero passes; callers that cannot use it test for it
// themselves.
std::optional<int> ParseCount(const std::string& text, int max) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > max) return std::nullopt;
  return static_cast<int>(value);
}

// The modes that take a number after a colon, with their largest value.
struct SizedMode {
  const char* name;
  FaultKind kind;
  int max;
};
// ParseFaultStep and FaultName both search this table. A new sized kind without an entry here
// would be named as a delay.
const SizedMode kSizedModes[] = {
    {"huge", FaultKind::kHuge, 100 * 1024 * 1024},
    {"deep", FaultKind::kDeep, 1000000},
    {"links", FaultKind::kManyLinks, 1000000},
    {"longlink", FaultKind::kLongLink, 16 * 1024 * 1024},
    {"cookies", FaultKind::kCookies, 100000},
};

// The modes without an argument.
struct PlainMode {
  const char* name;
  FaultKind kind;
};
const PlainMode kPlainModes[] = {
    {"notxml", FaultKind::kNotXml},
    {"empty", FaultKind::kEmpty},
    {"noimage", FaultKind::kNoImage},
    {"thumbcaps", FaultKind::kThumbCaps},
    {"drop", FaultKind::kDrop},
    {"500", FaultKind::kStatus500},
    {"quotelink", FaultKind::kQuoteLink},
    {"anglelink", FaultKind::kAngleLink},
    {"scriptlink", FaultKind::kScriptLink},
    {"foreigncookies", FaultKind::kForeignCookies},
};

// A step without a limit has a negative count and gets no @ part.
std::string StepName(const FaultStep& step) {
  std::string name = step.fault ? FaultName(*step.fault) : "ok";
  if (step.requests > 0) name += "@" + std::to_string(step.requests);
  return name;
}

}  // namespace

std::optional<FaultStep> ParseFaultStep(const std::string& text) {
  std::string mode = text;
  FaultStep step;
  auto at = mode.find('@');
  // The count is cut off first, so the mode tests below see the bare mode. "huge:2048@3" gives
  // requests 3, kind kHuge and size 2048.
  if (at != std::string::npos) {
    auto count = ParseCount(mode.substr(at + 1), 1000000);
    if (!count || *count == 0) return std::nullopt;
    step.requests = *count;
    mode.erase(at);
  }
  if (mode == "ok") return step;
  Fault fault;
  bool known = false;
  for (const PlainMode& plain : kPlainModes) {
    if (mode == plain.name) {
      fault.kind = plain.kind;
      known = true;
    }
  }
  for (const SizedMode& sized : kSizedModes) {
    // The colon belongs to the prefix, so a sized mode without its number matches nothing and ends
    // as unknown.
    const std::string prefix = std::string(sized.name) + ":";
    if (mode.rfind(prefix, 0) != 0) continue;
    auto size = ParseCount(mode.substr(prefix.size()), sized.max);
    if (!size || *size == 0) return std::nullopt;
    fault.kind = sized.kind;
    fault.size = static_cast<std::size_t>(*size);
    known = true;
  }
  if (mode.rfind("delay:", 0) == 0 || mode.rfind("trickle:", 0) == 0) {
    // The first letter tells the two apart; 8 and 6 are the lengths of "trickle:" and "delay:".
    // Unlike the sized modes, both accept 0.
    const bool trickle = mode[0] == 't';
    auto ms = ParseCount(mode.substr(trickle ? 8 : 6), trickle ? 60000 : 600000);
    if (!ms) return std::nullopt;
    fault.kind = trickle ? FaultKind::kTrickle : FaultKind::kDelay;
    fault.delay_ms = *ms;
    known = true;
  }
  if (!known) return std::nullopt;
  step.fault = fault;
  return step;
}

std::optional<FaultScript> ParseFaultScript(const std::string& text) {
  FaultScript script;
  for (size_t start = 0;;) {
    const size_t comma = text.find(',', start);
    // An empty piece is an unknown mode, so an empty text, a doubled comma or a trailing comma
    // rejects the script. A parsed script therefore has at least one step.
    auto step = ParseFaultStep(text.substr(start, comma == std::string::npos ? comma : comma - start));
    if (!step) return std::nullopt;
    // A step for every later request would leave the steps after it unused.
    if (!script.empty() && script.back().requests < 0) return std::nullopt;
    script.push_back(*step);
    if (comma == std::string::npos) return script;
    start = comma + 1;
  }
}

std::optional<std::pair<std::string, FaultScript>> ParseFaultRule(const std::string& rule) {
  // The path ends at the first equals sign and so cannot contain one itself.
  auto eq = rule.find('=');
  if (eq == std::string::npos || eq == 0 || rule[0] != '/') return std::nullopt;
  auto script = ParseFaultScript(rule.substr(eq + 1));
  if (!script) return std::nullopt;
  return std::make_pair(rule.substr(0, eq), *script);
}

std::string FaultName(const Fault& fault) {
  for (const PlainMode& plain : kPlainModes) {
    if (plain.kind == fault.kind) return plain.name;
  }
  for (const SizedMode& sized : kSizedModes) {
    if (sized.kind == fault.kind) return std::string(sized.name) + ":" + std::to_string(fault.size);
  }
  if (fault.kind == FaultKind::kTrickle) return "trickle:" + std::to_string(fault.delay_ms);
  // What is in neither table and is not a trickle is taken to be a delay.
  return "delay:" + std::to_string(fault.delay_ms);
}

void ApplyToAnswer(const Fault& fault, const std::string& domain, httplib::Response& res) {
  switch (fault.kind) {
    case FaultKind::kCookies:
      for (std::size_t i = 0; i < fault.size; ++i) {
        // The headers are a multimap, so each emplace adds another Set-Cookie line instead of
        // replacing the last. Size 2 gives crumb0=0 and crumb1=1.
        res.headers.emplace("Set-Cookie", "crumb" + std::to_string(i) + "=" + std::to_string(i) + "; Path=/");
      }
      break;
    case FaultKind::kForeignCookies:
      // Each names another site; the last one also wears the service's name
      // as the start of a foreign domain, and the sign-in cookie's name.
      res.headers.emplace("Set-Cookie", "tracker=1; Path=/; Domain=.example.test");
      res.headers.emplace("Set-Cookie", "vazizive_foreign=1; Path=/; Domain=other.test");
      res.headers.emplace("Set-Cookie", "vazizive=intruder; Path=/; Domain=." + domain + ".evil.test");
      break;
    case FaultKind::kTrickle: {
      // The body leaves one byte at a time; a reader that goes away ends it.
      auto body = std::make_shared<std::string>(std::move(res.body));
      res.body.clear();
      const std::string type = res.get_header_value("Content-Type");
      // set_content_provider adds a Content-Type itself; leaving the old one would send the header
      // twice.
      res.headers.erase("Content-Type");
      const auto pause = std::chrono::milliseconds(fault.delay_ms);
      res.set_content_provider(body->size(), type,
                               [body, pause](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 // The library calls this again with a growing offset until the
                                 // full length is sent. Each call sleeps and writes one byte, so
                                 // 200 bytes at trickle:50 take about 10 seconds. Returning false
                                 // ends the transfer.
                                 std::this_thread::sleep_for(pause);
                                 return sink.is_writable() && sink.write(body->data() + offset, 1);
                               });
      break;
    }
    default:
      break;
  }
}

void FaultTable::Set(const std::string& path, const FaultScript& script) {
  std::lock_guard<std::mutex> lock(mutex_);
  scripts_[path] = script;
}

void FaultTable::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  scripts_.clear();
}

// Looking up and counting down happen under one lock, so two requests at once cannot use the same
// turn. With "500@2,ok" the first two calls return the 500 fault and later ones nullopt, since an
// ok step carries no fault.
std::optional<Fault> FaultTable::Take(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = scripts_.find(path);
  if (it == scripts_.end() || it->second.empty()) return std::nullopt;
  FaultScript& script = it->second;
  // Copied before the step may be erased below.
  const std::optional<Fault> fault = script.front().fault;
  // A negative count is never lowered, so such a step stays in front until Set or Clear.
  if (script.front().requests > 0 && --script.front().requests == 0) {
    script.erase(script.begin());
    // This also destroys the vector that script refers to; neither may be used afterwards.
    if (script.empty()) scripts_.erase(it);
  }
  return fault;
}

std::vector<std::string> FaultTable::Describe() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> lines;
  for (const auto& [path, script] : scripts_) {
    std::string line = path + " ";
    for (size_t i = 0; i < script.size(); ++i) line += (i ? "," : "") + StepName(script[i]);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace tavlora
