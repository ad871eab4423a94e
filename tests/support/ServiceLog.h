// One request of the stand-in service's log, read back: its URL and its
// form fields in order, file parts as their file name, values as the log
// escapes them ("red,%20car").
#pragma once

#include <string>
#include <utility>
#include <vector>

struct LoggedRequest {
  std::string method;
  std::string url;
  std::vector<std::pair<std::string, std::string>> fields;
  // The value of the first field aName; "(none)" when there is none.
  std::string Field(const std::string& aName) const;
  // The field names in order, comma-separated ("xml,fileupload").
  std::string Names() const;
};

LoggedRequest ParseLoggedRequest(const std::string& aLine);
