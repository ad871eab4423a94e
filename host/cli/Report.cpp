/*
 * Prints what a command has gathered, as lines of text or as a single JSON object on one line.
 * Both forms go through links, pages, history and values in the same order. They differ in the
 * rest: skipped items appear only in the JSON, and values marked as trailers go to standard error
 * in the text form but are ordinary members in the JSON.
 */
#include "host/cli/Report.h"

#include <cstdio>

std::string JsonQuote(const std::string& aText) {
  std::string out = "\"";
  for (unsigned char c : aText) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          // The escape takes six characters and a terminator, so eight are enough.
          char escaped[8];
          std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
          out += escaped;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

namespace {

// A missing text becomes a bare null, which stays distinct from an empty one, written as two
// quotes.
std::string JsonOptional(const std::optional<std::string>& aText) {
  return aText ? JsonQuote(*aText) : "null";
}

std::string TextOptional(const std::optional<std::string>& aText) {
  return aText ? *aText : "(absent)";
}

// aFormat must return a std::string holding finished JSON, since its result goes into the array
// unquoted.
template <class T, class F>
std::string JsonArray(const std::vector<T>& aItems, F aFormat) {
  std::string out = "[";
  for (size_t i = 0; i < aItems.size(); ++i) out += (i ? ", " : "") + aFormat(aItems[i]);
  return out + "]";
}

}  // namespace

// aQuiet only silences the trailers of the text form; the JSON is the same with or without it.
void Report::Print(bool aJson, bool aQuiet) const {
  if (!aJson) {
    for (const std::string& link : mLinks) std::fputs(link.c_str(), stdout);
    // Links are written as they are, with nothing between them; a line end is added only when the
    // last one contains none.
    if (!mLinks.empty() && mLinks.back().find('\n') == std::string::npos) std::fputs("\n", stdout);
    for (const PageRow& page : mPages) {
      std::printf("%s %s\n", page.post ? "POST" : "GET", page.url.c_str());
      if (page.post)
        for (const auto& field : *page.post)
          std::printf("  %s=%s\n", field.first.c_str(), field.second.c_str());
    }
    for (size_t i = 0; i < mHistory.size(); ++i) {
      const HistoryRow& row = mHistory[i];
      std::printf("%u\tname=%s\timage_link=%s\tthumb_link=%s\tad_link=%s\n",
                  static_cast<unsigned>(i), TextOptional(row.name).c_str(),
                  TextOptional(row.imageLink).c_str(), TextOptional(row.thumbLink).c_str(),
                  TextOptional(row.adLink).c_str());
    }
    for (const auto& value : mValues)
      if (!value.second.trailer)
        std::printf("%s %s\n", value.first.c_str(), value.second.text.c_str());
    // Flushed before anything goes to standard error, so the trailers come after the results when
    // both outputs end in the same place.
    std::fflush(stdout);
    for (const auto& value : mValues)
      if (value.second.trailer && !aQuiet)
        std::fprintf(stderr, "%s %s\n", value.first.c_str(), value.second.text.c_str());
    return;
  }
  std::vector<std::string> members;
  // A set flag makes an empty section appear as []; with neither flag nor entries the member is
  // left out altogether.
  if (mHasLinks || !mLinks.empty())
    members.push_back("\"links\": " + JsonArray(mLinks, JsonQuote));
  if (mHasPages || !mPages.empty())
    members.push_back("\"pages\": " + JsonArray(mPages, [](const PageRow& page) {
      // A page without a post stays null, while a post without fields becomes {}.
      std::string post = "null";
      if (page.post) {
        post = "{";
        for (size_t i = 0; i < page.post->size(); ++i)
          post += (i ? ", " : "") + JsonQuote((*page.post)[i].first) + ": " +
                  JsonQuote((*page.post)[i].second);
        post += "}";
      }
      return "{\"url\": " + JsonQuote(page.url) + ", \"post\": " + post + "}";
    }));
  if (mHasHistory || !mHistory.empty())
    members.push_back("\"history\": " + JsonArray(mHistory, [](const HistoryRow& row) {
      return "{\"name\": " + JsonOptional(row.name) + ", \"image_link\": " +
             JsonOptional(row.imageLink) + ", \"thumb_link\": " + JsonOptional(row.thumbLink) +
             ", \"ad_link\": " + JsonOptional(row.adLink) + "}";
    }));
  if (mHasSkipped || !mSkipped.empty())
    members.push_back("\"skipped\": " + JsonArray(mSkipped, [](const Skipped& skipped) {
      return "{\"item\": " + JsonQuote(skipped.item) + ", \"reason\": " +
             JsonQuote(skipped.reason) + "}";
    }));
  // A value marked as a number is written without quotes, so its text must already be a valid JSON
  // number.
  for (const auto& value : mValues)
    members.push_back(JsonQuote(value.first) + ": " +
                      (value.second.number ? value.second.text : JsonQuote(value.second.text)));
  std::string out = "{";
  for (size_t i = 0; i < members.size(); ++i) out += (i ? ", " : "") + members[i];
  std::printf("%s}\n", out.c_str());
}
