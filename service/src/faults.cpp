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

}  // namespace

std::optional<Fault> ParseFaultMode(const std::string& text) {
  std::string mode = text;
  Fault fault;
  auto at = mode.find('@');
  if (at != std::string::npos) {
    auto count = ParseCount(mode.substr(at + 1), 1000000);
    if (!count || *count == 0) return std::nullopt;
    fault.remaining = *count;
    mode.erase(at);
  }
  if (mode == "notxml") {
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
  return fault;
}

std::optional<std::pair<std::string, Fault>> ParseFaultRule(const std::string& rule) {
  auto eq = rule.find('=');
  if (eq == std::string::npos || eq == 0 || rule[0] != '/') return std::nullopt;
  auto fault = ParseFaultMode(rule.substr(eq + 1));
  if (!fault) return std::nullopt;
  return std::make_pair(rule.substr(0, eq), *fault);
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

void FaultTable::Set(const std::string& path, const Fault& fault) {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_[path] = fault;
}

void FaultTable::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_.clear();
}

std::optional<Fault> FaultTable::Take(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = faults_.find(path);
  if (it == faults_.end()) return std::nullopt;
  Fault fault = it->second;
  if (it->second.remaining > 0 && --it->second.remaining == 0) faults_.erase(it);
  return fault;
}

std::vector<std::string> FaultTable::Describe() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> lines;
  for (const auto& [path, fault] : faults_) {
    std::string line = path + " " + FaultName(fault);
    if (fault.remaining > 0) line += "@" + std::to_string(fault.remaining);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace tavlora
