// The upload item record: the short link, the name from a path, and the
// rule that an absent text stays absent through copies.
#include <gtest/gtest.h>

#include <string>

#include "formats/ImageInfo.h"

namespace {

// Checks a record of optional texts: how the short link and the name are derived, and that absent
// and empty remain different through copying and clearing. Show renders absent as <absent> and an
// empty text as a pair of quotes, so one string comparison tells them apart. The two table tests
// put a stale value in the field first, which proves that a setter also resets it when there is
// nothing to derive.
std::string Show(const CImageInfo::Text& aText) {
  if (!aText) return "<absent>";
  return "\"" + std::string(aText->begin(), aText->end()) + "\"";
}

TEST(ImageInfoTest, ShortLinkIsTheTextAfterTheThirdSlashFromTheEnd) {
  struct Case {
    const wchar_t* link;
    const wchar_t* shortLink;  // null: absent
  };
  const Case cases[] = {
      {L"scheme://img/12/34/file.jpg", L"12/34/file.jpg"},
      {L"scheme://host/dir/file.jpg", L"host/dir/file.jpg"},
      {L"scheme://host/file.jpg", L"/host/file.jpg"},
      {L"http://i.tavlora.test/a/b/c/d.png", L"b/c/d.png"},
      {L"a/b/c/", L"b/c/"},
      {L"//a/b", L"/a/b"},
      {L"/a/b", nullptr},
      {L"a/b", nullptr},
      {L"//x", nullptr},
      {L"no-slash", nullptr},
      {L"", nullptr},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(std::wstring(L"link ") + row.link);
    CImageInfo record;
    record.shortLink = L"stale";
    record.SetImageLink(row.link);
    EXPECT_EQ(Show(TextFrom(row.shortLink)), Show(record.shortLink));
    EXPECT_EQ(Show(TextFrom(row.link)), Show(record.imageLink));
  }
  CImageInfo record;
  record.SetImageLink(L"scheme://host/dir/file.jpg");
  // A null link clears both the link and the short link derived from the previous one.
  record.SetImageLink(nullptr);
  EXPECT_EQ("<absent>", Show(record.imageLink));
  EXPECT_EQ("<absent>", Show(record.shortLink));
}

TEST(ImageInfoTest, NameIsThePathAfterItsLastBackslash) {
  struct Case {
    const wchar_t* path;
    const wchar_t* name;
  };
  // A forward slash does not separate, so a URL is kept whole. A path ending in a backslash gives
  // an empty name, a null path an absent one.
  const Case cases[] = {
      {L"C:\\pictures\\holiday\\sea.jpg", L"sea.jpg"},
      {L"sea.jpg", L"sea.jpg"},
      {L"C:\\dir\\", L""},
      {L"http://host/dir/sea.jpg", L"http://host/dir/sea.jpg"},
      {L"", L""},
      {nullptr, nullptr},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.path ? row.path : L"(null)");
    CImageInfo record;
    record.name = L"stale";
    record.SetNameFromPath(row.path);
    EXPECT_EQ(Show(TextFrom(row.name)), Show(record.name));
  }
}

TEST(ImageInfoTest, CopiesKeepAbsentAndEmptyApart) {
  CImageInfo record;
  record.SetNameFromPath(L"C:\\a.jpg");
  record.SetImageLink(L"http://img/1/2/a.jpg");
  record.adLink = L"";
  // thumbLink and donePage stay absent

  CImageInfo copy(record);
  EXPECT_EQ("\"a.jpg\"", Show(copy.name));
  EXPECT_EQ("\"1/2/a.jpg\"", Show(copy.shortLink));
  EXPECT_EQ("\"\"", Show(copy.adLink));
  EXPECT_EQ("<absent>", Show(copy.thumbLink));
  EXPECT_EQ("<absent>", Show(copy.donePage));

  // The copy owns its texts.
  record.adLink = L"changed";
  EXPECT_EQ("\"\"", Show(copy.adLink));

  CImageInfo assigned;
  assigned.thumbLink = L"old";
  // Assignment must carry absence over too, or "old" would survive.
  assigned = copy;
  EXPECT_EQ("<absent>", Show(assigned.thumbLink));
  assigned = *&assigned;  // self-assignment changes nothing
  EXPECT_EQ("\"a.jpg\"", Show(assigned.name));
  assigned.name = assigned.name;
  EXPECT_EQ("\"a.jpg\"", Show(assigned.name));

  assigned.ClearLinks();
  // The name is in this list because ClearLinks resets it along with the links.
  for (const CImageInfo::Text* text : {&assigned.name, &assigned.imageLink, &assigned.shortLink,
                                       &assigned.adLink, &assigned.thumbLink, &assigned.donePage})
    EXPECT_EQ("<absent>", Show(*text));
}

}  // namespace
