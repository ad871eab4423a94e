// What a command found, printed as text lines or as one JSON document.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

struct HistoryRow {
  std::optional<std::string> name, imageLink, thumbLink, adLink;
};

struct PageRow {
  std::string url;
  // The posted form's fields in order; absent for a plain load.
  std::optional<std::vector<std::pair<std::string, std::string>>> post;
};

class Report {
 public:
  void AddLink(const std::string& aText) { mLinks.push_back(aText); }
  void AddPage(PageRow aPage) { mPages.push_back(std::move(aPage)); }
  void AddHistory(HistoryRow aRow) { mHistory.push_back(std::move(aRow)); }
  void AddSkipped(const std::string& aItem) { mSkipped.push_back(aItem); }
  void Set(const std::string& aKey, const std::string& aValue) { mValues[aKey] = {aValue, false}; }
  // A value that JSON writes as a number.
  void SetNumber(const std::string& aKey, long aValue) {
    mValues[aKey] = {std::to_string(aValue), true};
  }

  bool HasLinks() const { return !mLinks.empty(); }

  // Text: links one per line, pages with their fields, history rows, values.
  // JSON: {"links": [...], "pages": [...], "history": [...], "skipped": [...]}
  // with only the keys that were filled (or declared with Declare...).
  void Print(bool aJson) const;
  void DeclareLinks() { mHasLinks = true; }
  void DeclarePages() { mHasPages = true; }
  void DeclareHistory() { mHasHistory = true; }
  void DeclareSkipped() { mHasSkipped = true; }

 private:
  std::vector<std::string> mLinks;
  std::vector<PageRow> mPages;
  std::vector<HistoryRow> mHistory;
  std::vector<std::string> mSkipped;
  struct Value {
    std::string text;
    bool number;
  };
  std::map<std::string, Value> mValues;
  bool mHasLinks = false, mHasPages = false, mHasHistory = false, mHasSkipped = false;
};

std::string JsonQuote(const std::string& aText);
