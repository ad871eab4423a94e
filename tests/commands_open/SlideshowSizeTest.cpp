// The slideshow size that the slideshow commands start on, from the resize
// setting and its switch.
#include <gtest/gtest.h>

#include "commands/SlideshowSize.h"

namespace {

TEST(SlideshowSizeTest, EachSettingMapsToItsSlideshowSize) {
  struct Case {
    bool enabled;
    PRInt32 resize;
    int32_t size;
  };
  const Case cases[] = {
      {true, 1, 0}, {true, 2, 0},  {true, 3, 0},   {true, 4, 2},  {true, 5, 2},
      {true, 6, 2}, {true, 7, 2},  {true, 8, 2},   {true, 9, 1},  {true, 0, 1},
      {true, 10, 1}, {true, -1, 1}, {false, 4, 1}, {false, 1, 1},
  };
  for (const Case& row : cases)
    EXPECT_EQ(row.size, SlideshowSizeForSetting(row.enabled, row.resize))
        << "resize " << row.resize << (row.enabled ? " on" : " off");
}

}  // namespace
