// The header lines and post data of page loads, split as a browser sends them.
#include <gtest/gtest.h>

#include "host/runtime/dom/HeaderBlock.h"

namespace {

// Checks how post data is cut into header lines and body, and how header text becomes name and
// value pairs. SplitPostData returns the header part and writes the rest to its second argument;
// ParseHeaderLines builds the list that FindHeader searches.
TEST(HeaderBlockTest, PostDataIsSplitIntoHeaderLinesAndBody) {
  struct Case {
    const char* what;
    std::string postData;
    std::string headers;
    std::string body;
  } cases[] = {
      {"leading CR LF: all body", "\r\n--B\r\nx: y\r\n\r\nv", "", "--B\r\nx: y\r\n\r\nv"},
      {"only CR LF", "\r\n", "", ""},
      {"own header block", "Content-Type: text/plain\r\n\r\nbody", "Content-Type: text/plain\r\n",
       "body"},
      {"no empty line", "a=1&b=2", "", "a=1&b=2"},
      {"empty", "", "", ""},
      {"binary body", std::string("\r\n\0\xff\r\n", 6), "", std::string("\0\xff\r\n", 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Stale text shows that body is overwritten even when the result is empty.
    std::string body = "old";
    EXPECT_EQ(c.headers, SplitPostData(c.postData, body));
    EXPECT_EQ(c.body, body);
  }
}

// Three of five lines survive: "junk line" has no colon and ": no name" has nothing before it.
// X-Last counts although it ends in a bare LF.
TEST(HeaderBlockTest, HeaderLinesAreTrimmedAndLinesWithoutNameSkipped) {
  std::vector<HeaderLine> lines = ParseHeaderLines(
      "Content-type: multipart/form-data, boundary=B-O\r\nContent-length:  12 \r\n"
      "junk line\r\n: no name\r\nX-Last:v\n");
  ASSERT_EQ(3u, lines.size());
  EXPECT_EQ("Content-type", lines[0].first);
  EXPECT_EQ("multipart/form-data, boundary=B-O", lines[0].second);
  EXPECT_EQ("12", lines[1].second);
  EXPECT_EQ("X-Last", lines[2].first);
  EXPECT_EQ("v", lines[2].second);

  // The lookup ignores case and gives null for an absent name.
  const std::string* type = FindHeader(lines, "CONTENT-TYPE");
  ASSERT_NE(nullptr, type);
  EXPECT_EQ("multipart/form-data, boundary=B-O", *type);
  EXPECT_EQ(nullptr, FindHeader(lines, "Referer"));
}

}  // namespace
