// The MIME table: its nine extensions in any case, and the last-dot rule.
#include <gtest/gtest.h>

#include <string>

#include "formats/MimeTypes.h"

namespace {

// Feeds file names to GetMimeTypeForFile and compares the returned C string, where null is a
// proper answer for a name without a listed extension.
struct MimeCase {
  const char* name;
  const char* type;  // null: no MIME type
};

const MimeCase kMimeCases[] = {
    {"PHOTO.JPG", "image/jpeg"},
    {"a.jpeg", "image/jpeg"},
    {"photo.jpe", "image/jpeg"},
    {"x.Png", "image/png"},
    {"archive.tar.gif", "image/gif"},
    {"x.bmp", "image/bmp"},
    {"x.TIF", "image/tiff"},
    {"x.tiff", "image/tiff"},
    {"movie.swf", "application/x-shockwave-flash"},
    {".png", "image/png"},
    {"photo.jpg.txt", nullptr},
    {"README", nullptr},
    {"trailing.", nullptr},
    {"x.jpgx", nullptr},
    {"x.jp", nullptr},
    {"C:\\my.pics\\photo", nullptr},  // judged by "pics\photo"
    {"C:\\my.jpg\\photo", nullptr},
    {"", nullptr},
};

TEST(MimeTypesTest, TypeComesFromTheTextAfterTheLastDot) {
  for (const MimeCase& row : kMimeCases) {
    SCOPED_TRACE(row.name);
    const char* type = GetMimeTypeForFile(row.name);
    if (!row.type) {
      // The message is built only when the check fails, and type is not null then.
      EXPECT_EQ(nullptr, type) << type;
    } else {
      ASSERT_NE(nullptr, type);
      EXPECT_STREQ(row.type, type);
    }
  }
}

}  // namespace
