// How the command-line host writes names, counts and result codes for a
// person: one line per name, whatever the name holds.
#include <gtest/gtest.h>

#include "host/cli/ShownName.h"

namespace {

TEST(ShownNameTest, QuotesOnlyNamesWithControlCharacters) {
  const struct {
    std::string name, shown;
  } kCases[] = {
      {"photo.png", "photo.png"},
      {"my photo's.png", "my photo's.png"},
      {"/tmp/caf\xC3\xA9.png", "/tmp/caf\xC3\xA9.png"},
      {"a\nb", "'a'$'\\n''b'"},
      {"\nb", "$'\\n''b'"},
      {"a\n", "'a'$'\\n'"},
      {"it's\t.png", "'it'\\''s'$'\\t''.png'"},
      {"a\r\n\x1b\x01\x7f", "'a'$'\\r\\n\\e\\001\\177'"},
      {"", ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ShownName(c.name), c.shown) << c.name;
    EXPECT_EQ(ShownName(c.name).find('\n'), std::string::npos) << c.name;
  }
}

TEST(ShownNameTest, ResultCodesInWordsAndByName) {
  EXPECT_EQ(ResultText(0x80070057ul, false), "an illegal value");
  EXPECT_EQ(ResultText(0x80070057ul, true), "an illegal value (NS_ERROR_ILLEGAL_VALUE 0x80070057)");
  EXPECT_EQ(ResultText(0x804B000Dul, true),
            "connection refused (NS_ERROR_CONNECTION_REFUSED 0x804b000d)");
  EXPECT_EQ(ResultCode(0x80004005ul), "NS_ERROR_FAILURE 0x80004005");
  // A code outside the table is its number, with or without -v.
  EXPECT_EQ(ResultText(0x80001234ul, false), "result 0x80001234");
  EXPECT_EQ(ResultText(0x80001234ul, true), "result 0x80001234");
}

TEST(ShownNameTest, CountsTakeTheSingularForOne) {
  EXPECT_EQ(Counted(0, "picture"), "0 pictures");
  EXPECT_EQ(Counted(1, "picture"), "1 picture");
  EXPECT_EQ(Counted(2, "file"), "2 files");
}

}  // namespace
