/*
 * Splits raw header text into name and value pairs, looks one up by name, and separates a post
 * data stream into header text and body. The header text that SplitPostData returns can go
 * straight into ParseHeaderLines, whose lines FindHeader then searches.
 */
#include "host/runtime/dom/HeaderBlock.h"

#include <windows.h>

namespace {

std::string Trim(const std::string& aText) {
  size_t first = aText.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  size_t last = aText.find_last_not_of(" \t");
  return aText.substr(first, last - first + 1);
}

}  // namespace

std::vector<HeaderLine> ParseHeaderLines(const std::string& aText) {
  std::vector<HeaderLine> lines;
  size_t start = 0;
  while (start < aText.size()) {
    size_t end = aText.find('\n', start);
    if (end == std::string::npos) end = aText.size();
    std::string line = aText.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t colon = line.find(':');
    // A line that starts with a colon has no name and is dropped. The first colon splits, so
    // "Host: a:80" keeps "a:80" as its value.
    if (colon != std::string::npos && colon > 0)
      lines.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    start = end + 1;
  }
  return lines;
}

std::string SplitPostData(const std::string& aPostData, std::string& aBody) {
  if (aPostData.compare(0, 2, "\r\n") == 0) {
    aBody = aPostData.substr(2);
    return std::string();
  }
  size_t end = aPostData.find("\r\n\r\n");
  if (end == std::string::npos) {
    aBody = aPostData;
    return std::string();
  }
  aBody = aPostData.substr(end + 4);
  // Keeps the last header line's CR LF: "A: b\r\n\r\nxy" has end 4, giving "A: b\r\n" and the body
  // "xy" from 8.
  return aPostData.substr(0, end + 2);
}

const std::string* FindHeader(const std::vector<HeaderLine>& aLines, const char* aName) {
  for (const HeaderLine& line : aLines) {
    // The pointer is into aLines and lives no longer than it.
    if (lstrcmpiA(line.first.c_str(), aName) == 0) return &line.second;
  }
  return nullptr;
}
