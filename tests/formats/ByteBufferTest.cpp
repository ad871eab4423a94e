// The growth rule of the body buffer: the need plus one step, copies only on
// growth, the block kept across Clear and Truncate.
#include <gtest/gtest.h>

#include <string>

#include "formats/ByteBuffer.h"

namespace {

TEST(ByteBufferTest, GrowsToTheNeedPlusTheStep) {
  CByteBuffer buffer;
  EXPECT_EQ(4096u, buffer.step());
  EXPECT_EQ(0u, buffer.capacity());
  buffer.AppendText("abc");
  EXPECT_EQ(3u, buffer.length());
  EXPECT_EQ(3u + 4096u, buffer.capacity());
  const unsigned char* block = buffer.data();
  buffer.Append(std::string(4096, 'x').data(), 4096);  // still fits
  EXPECT_EQ(block, buffer.data());
  buffer.AppendText("y");  // 4100 bytes: grows
  EXPECT_EQ(4100u + 4096u, buffer.capacity());
  EXPECT_EQ("abcx", std::string(reinterpret_cast<const char*>(buffer.data()), 4));

  CByteBuffer stepped(10, 5);
  EXPECT_EQ(15u, stepped.capacity());
  CByteBuffer negative(0, -3);
  EXPECT_EQ(4096u, negative.step());
}

TEST(ByteBufferTest, NullAndEmptyAppendsAddNothingAndClearKeepsTheBlock) {
  CByteBuffer buffer;
  buffer.Append(nullptr, 5);
  buffer.Append("x", 0);
  buffer.AppendText(nullptr);
  buffer.AppendText("");
  EXPECT_EQ(0u, buffer.length());
  EXPECT_EQ(0u, buffer.capacity());
  buffer.AppendText("hello");
  const std::size_t capacity = buffer.capacity();
  buffer.Truncate(2);
  EXPECT_EQ("he", std::string(reinterpret_cast<const char*>(buffer.data()), buffer.length()));
  buffer.Clear();
  EXPECT_EQ(0u, buffer.length());
  EXPECT_EQ(capacity, buffer.capacity());
}

}  // namespace
