// The queue record's bytes: the layout written, and records read back from
// bytes that a crashed writer or another program may have left.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "uploader/QueueFile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Joins the parts in order, so a row can spell a record field by field; an empty part adds
// nothing.
Bytes Concat(std::initializer_list<Bytes> aParts) {
  Bytes all;
  for (const Bytes& part : aParts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Item and tags are a four-byte count of characters, low byte first, then two bytes each: "ab" is
// 2,0,0,0,'a',0,'b',0. The public and resize bytes follow. Only with resize on come a four-byte
// length and one byte per character of the size. The size-bar byte is last.
TEST(QueueFileTest, RecordsAreWrittenByteForByte) {
  struct Case {
    const char* name;
    QueueRecord record;
    Bytes bytes;
  } cases[] = {
      {"resize off: the size-bar byte follows the resize byte",
       {"ab", "x", true, false, "640x480", true},
       {2, 0, 0, 0, 'a', 0, 'b', 0, 1, 0, 0, 0, 'x', 0, 1, 0, 1}},
      {"resize on: length and text of the size",
       {"u", "t", false, true, "1x2", false},
       {1, 0, 0, 0, 'u', 0, 1, 0, 0, 0, 't', 0, 0, 1, 3, 0, 0, 0, '1', 'x', '2', 0}},
      {"empty texts are four zero bytes",
       {"", "", true, true, "resample", false},
       {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 8, 0, 0, 0, 'r', 'e', 's', 'a', 'm', 'p', 'l', 'e', 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.bytes, EncodeQueueRecord(c.record));
    const std::optional<QueueRecord> back = DecodeQueueRecord(c.bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(c.record.item, back->item);
    EXPECT_EQ(c.record.tags, back->tags);
    EXPECT_EQ(c.record.isPublic, back->isPublic);
    EXPECT_EQ(c.record.resizeOn, back->resizeOn);
    // With resize off the size is not written at all, so "640x480" comes back as an empty text.
    EXPECT_EQ(c.record.resizeOn ? c.record.resizeSpec : "", back->resizeSpec);
    EXPECT_EQ(c.record.removeSizeBar, back->removeSizeBar);
  }
}

// A count is checked against the bytes left before it is used: tags of 2 characters need 4 bytes,
// and 3 are too few. Of the 200-byte size only 127 are kept, but all 200 are passed over, so the 1
// behind them is read as the size-bar byte.
TEST(QueueFileTest, BytesFromOutsideAreReadWithinTheirLength) {
  const Bytes item = {1, 0, 0, 0, 'u', 0};
  const Bytes tags = {1, 0, 0, 0, 't', 0};
  struct Case {
    const char* name;
    Bytes bytes;
    bool complete;  // all switches present
    std::string item, tags, size;
    bool removeSizeBar;
  } cases[] = {
      {"a resize text of 200 bytes keeps 127 and the next byte is read in place",
       Concat({item, tags, {1, 1, 200, 0, 0, 0}, Bytes(200, 'r'), {1}}), true, "u", "t",
       std::string(127, 'r'), true},
      {"an item length far past the end gives an empty item and no allocation",
       Concat({{0xF0, 0xFF, 0xFF, 0xFF}, tags, {1, 0, 0}}), false, "", "", "", false},
      {"an odd count of bytes left for the tags", Concat({item, {2, 0, 0, 0, 'x', 0, 'y'}}), false,
       "u", "", "", false},
      {"tags of length 0", Concat({item, {0, 0, 0, 0}, {1, 0, 0}}), true, "u", "", "", false},
      {"cut before the size-bar byte", Concat({item, tags, {1, 0}}), false, "u", "t", "", false},
      {"no bytes at all", {}, false, "", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<QueueRecord> record = DecodeQueueRecord(c.bytes);
    ASSERT_EQ(c.complete, record.has_value());
    // An incomplete record gives no value, so there are no fields to compare.
    if (!record) continue;
    EXPECT_EQ(c.item, record->item);
    EXPECT_EQ(c.tags, record->tags);
    EXPECT_EQ(c.size, record->resizeSpec);
    EXPECT_EQ(c.removeSizeBar, record->removeSizeBar);
  }
}

}  // namespace
