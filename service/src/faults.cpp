#include "faults.h"

#include <cstdlib>

namespace tavlora {
namespace {

std::optional<int> ParseCount(const std::string& text, int max) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > max) return std::nullopt;
  return static_cast<int>(value);
}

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
  if (at != std::string::npos) {
    auto count = ParseCount(mode.substr(at + 1), 1000000);
    if (!count || *count == 0) return std::nullopt;
    step.requests = *count;
    mode.erase(at);
  }
  Fault fault;
  if (mode == "ok") {
    return step;
  } else if (mode == "notxml") {
    fault.kind = FaultKind::kNotXml;
  } else if (mode == "empty") {
    fault.kind = FaultKind::kEmpty;
  } else if (mode == "noimage") {
    fault.kind = FaultKind::kNoImage;
  } else if (mode == "thumbcaps") {
    fault.kind = FaultKind::kThumbCaps;
  } else if (mode == "drop") {
    fault.kind = FaultKind::kDrop;
  } else if (mode == "500") {
    fault.kind = FaultKind::kStatus500;
  } else if (mode.rfind("delay:", 0) == 0) {
    auto ms = ParseCount(mode.substr(6), 600000);
    if (!ms) return std::nullopt;
    fault.kind = FaultKind::kDelay;
    fault.delay_ms = *ms;
  } else {
    return std::nullopt;
  }
  step.fault = fault;
  return step;
}

std::optional<FaultScript> ParseFaultScript(const std::string& text) {
  FaultScript script;
  for (size_t start = 0;;) {
    const size_t comma = text.find(',', start);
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
  auto eq = rule.find('=');
  if (eq == std::string::npos || eq == 0 || rule[0] != '/') return std::nullopt;
  auto script = ParseFaultScript(rule.substr(eq + 1));
  if (!script) return std::nullopt;
  return std::make_pair(rule.substr(0, eq), *script);
}

std::string FaultName(const Fault& fault) {
  std::string name;
  switch (fault.kind) {
    case FaultKind::kNotXml: name = "notxml"; break;
    case FaultKind::kEmpty: name = "empty"; break;
    case FaultKind::kNoImage: name = "noimage"; break;
    case FaultKind::kThumbCaps: name = "thumbcaps"; break;
    case FaultKind::kDelay: name = "delay:" + std::to_string(fault.delay_ms); break;
    case FaultKind::kDrop: name = "drop"; break;
    case FaultKind::kStatus500: name = "500"; break;
  }
  return name;
}

void FaultTable::Set(const std::string& path, const FaultScript& script) {
  std::lock_guard<std::mutex> lock(mutex_);
  scripts_[path] = script;
}

void FaultTable::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  scripts_.clear();
}

std::optional<Fault> FaultTable::Take(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = scripts_.find(path);
  if (it == scripts_.end() || it->second.empty()) return std::nullopt;
  FaultScript& script = it->second;
  const std::optional<Fault> fault = script.front().fault;
  if (script.front().requests > 0 && --script.front().requests == 0) {
    script.erase(script.begin());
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
