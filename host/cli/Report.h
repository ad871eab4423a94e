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
  // An item that was not done and why ("interrupted").
  void AddSkipped(const std::string& aItem, const std::string& aReason) {
    mSkipped.push_back({aItem, aReason});
  }
  void Set(const std::string& aKey, const std::string& aValue) { mValues[aKey] = {aValue, false}; }
  // A value that JSON writes as a number, or as true or false.
  void SetNumber(const std::string& aKey, long long aValue) {
    mValues[aKey] = {std::to_string(aValue), true};
  }
  void SetBool(const std::string& aKey, bool aValue) {
    mValues[aKey] = {aValue ? "true" : "false", true};
  }
  // A value that the text goes on with on stderr, after the results, so
  // that stdout holds the results alone ("history 2"); -q leaves it out.
  // JSON has it as a number among the others.
  void SetTrailerNumber(const std::string& aKey, long long aValue) {
    SetNumber(aKey, aValue);
    mValues[aKey].trailer = true;
  }

  bool HasLinks() const { return !mLinks.empty(); }

  // Text: links one per line, pages with their fields, history rows, values.
  // JSON: {"links": [...], "pages": [...], "history": [...], "skipped":
  // [{"item": ..., "reason": ...}]} with only the keys that were filled (or
  // declared with Declare...).
  void Print(bool aJson, bool aQuiet = false) const;
  void DeclareLinks() { mHasLinks = true; }
  void DeclarePages() { mHasPages = true; }
  void DeclareHistory() { mHasHistory = true; }
  void DeclareSkipped() { mHasSkipped = true; }

 private:
  std::vector<std::string> mLinks;
  std::vector<PageRow> mPages;
  std::vector<HistoryRow> mHistory;
  struct Skipped {
    std::string item, reason;
  };
  std::vector<Skipped> mSkipped;
  struct Value {
    std::string text;
    bool number;  // written as it is in JSON: a number, true or false
    bool trailer = false;
  };
  std::map<std::string, Value> mValues;
  bool mHasLinks = false, mHasPages = false, mHasHistory = false, mHasSkipped = false;
};

std::string JsonQuote(const std::string& aText);
