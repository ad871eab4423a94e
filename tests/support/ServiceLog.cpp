/*
 * Splits one log line at white space into a method, a URL and the marked form fields after them,
 * which the lookups then read in log order.
 */
#include "tests/support/ServiceLog.h"

#include <sstream>

std::string LoggedRequest::Field(const std::string& aName) const {
  for (const auto& field : fields)
    if (field.first == aName) return field.second;
  return "(none)";
}

std::string LoggedRequest::Names() const {
  std::string names;
  for (const auto& field : fields) names += (names.empty() ? "" : ",") + field.first;
  return names;
}

LoggedRequest ParseLoggedRequest(const std::string& aLine) {
  std::istringstream words(aLine);
  LoggedRequest request;
  words >> request.method >> request.url;
  for (std::string word; words >> word;) {
    const bool field = word.rfind("field:", 0) == 0;
    const bool file = word.rfind("file:", 0) == 0;
    if (!field && !file) continue;
    const std::string rest = word.substr(field ? 6 : 5);
    // "file:pic=a.png;12;image/png" gives the pair pic, a.png. Without a '=' the npos + 1 wraps to
    // 0, so the whole rest becomes both name and value.
    const size_t equals = rest.find('=');
    std::string value = rest.substr(equals + 1);
    if (file) value = value.substr(0, value.find(';'));  // "NAME;SIZE;TYPE"
    request.fields.emplace_back(rest.substr(0, equals), value);
  }
  return request;
}
