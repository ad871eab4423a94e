// Fault injection: per request path, a script of answers. Each step of the
// script answers the next K requests of the path, or every later one: with
// a fault, or normally ("ok"). A script that has run out answers normally.
#pragma once

#include <httplib.h>

#include <cstddef>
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
  // Hostile answers: a readable answer made to hurt its reader.
  kHuge,         // huge:BYTES, the answer padded to BYTES
  kDeep,         // deep:N, the links inside N nested elements
  kManyLinks,    // links:N, N image_link elements
  kLongLink,     // longlink:BYTES, image and thumbnail links of BYTES characters
  kQuoteLink,    // quotelink, links that close their attribute
  kAngleLink,    // anglelink, links that close their element and open a script
  kScriptLink,   // scriptlink, javascript: links
  kTrickle,      // trickle:MS, the answer one byte every MS milliseconds
  kCookies,      // cookies:N, N Set-Cookie headers with the answer
  kForeignCookies,  // foreigncookies, cookies for other domains with the answer
};

struct Fault {
  FaultKind kind = FaultKind::kNotXml;
  int delay_ms = 0;       // delay, trickle
  std::size_t size = 0;   // huge, deep, links, longlink, cookies
};

struct FaultStep {
  std::optional<Fault> fault;  // none: the normal answer
  // Requests this step answers; negative: every request from then on.
  int requests = -1;
};

using FaultScript = std::vector<FaultStep>;

// Parses MODE[@K]: ok, notxml, empty, noimage, thumbcaps, delay:MS, drop, 500,
// huge:BYTES, deep:N, links:N, longlink:BYTES, quotelink, anglelink,
// scriptlink, trickle:MS, cookies:N, foreigncookies.
// Returns nullopt for an unknown mode or a bad number.
std::optional<FaultStep> ParseFaultStep(const std::string& text);
// Parses STEP[,STEP]...; every step but the last needs its @K.
std::optional<FaultScript> ParseFaultScript(const std::string& text);
// Parses PATH=SCRIPT; PATH must start with "/".
std::optional<std::pair<std::string, FaultScript>> ParseFaultRule(const std::string& rule);
std::string FaultName(const Fault& fault);

// What a fault does to an answer that its handler has made: the headers it
// adds (cookies) or the pace at which the body goes out (trickle). Other
// faults leave the answer as it is.
void ApplyToAnswer(const Fault& fault, const std::string& domain, httplib::Response& res);

class FaultTable {
 public:
  // Replaces the script of this path.
  void Set(const std::string& path, const FaultScript& script);
  void Clear();
  // The fault for the next request of this path, if any; moves the path's
  // script on by one request and removes it once it has run out.
  std::optional<Fault> Take(const std::string& path);
  // "PATH STEP[,STEP]..." lines with the requests left, sorted by path.
  std::vector<std::string> Describe() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, FaultScript> scripts_;
};

}  // namespace tavlora
