// Paste text from the module's link templates: every style and flag, the
// settings that choose them, and records with absent links.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/ModuleResources.h"
#include "formats/ImageInfo.h"
#include "formats/LinkFormat.h"

namespace {

// Builds image records from literal links, turns them into paste text with FormatLink and compares
// the whole result with a literal string. The template test pins the raw strings from which the
// later expectations are spelled, the style table walks through styles and flags, and the settings
// test checks how stored numbers become those flags before it passes one result on to FormatLink.
// ReplaceLinkPlaceholders is also run directly on a string, where link text goes in unescaped,
// unlike in FormatLink. A null literal stands for an absent link throughout.
CImageInfo Item(const wchar_t* aAd, const wchar_t* aImage, const wchar_t* aThumb) {
  CImageInfo info;
  info.adLink = TextFrom(aAd);
  info.imageLink = TextFrom(aImage);
  info.thumbLink = TextFrom(aThumb);
  return info;
}

TEST(LinkFormatTest, TemplatesAreStoredExactly) {
  // The texts work in pairs: 170 around 171 for HTML, 176 around 177 for upper-case code, 178
  // around 179 for lower-case code. The outer text of a pair holds %img%, where the inner one
  // goes, and the inner one holds %select%, where the chosen image or thumbnail link goes.
  const struct {
    UINT id;
    const wchar_t* text;
  } templates[] = {
      {170, L"<a href=\"%ad_link%\" target=\"_blank\">%img%</a>"},
      {171, L"<img src=\"%select%\" border=\"0\" alt=\"Image Uploaded by Tavlora Toolbar\" "
            L"title=\"Image Uploaded by Tavlora Toolbar\" />"},
      {176, L"[URL=%ad_link%]%img%[/URL]"},
      {177, L"[IMG]%select%[/IMG]"},
      {178, L"[url=%ad_link%]%img%[/url]"},
      {179, L"[img=%select%]"},
  };
  for (const auto& row : templates) {
    SCOPED_TRACE(row.id);
    EXPECT_EQ(row.text, LoadModuleStringW(row.id));
  }
}

// The three flags stand in the order in which FormatLink takes them. A null link is absent, which
// is not the same as a present but empty one.
struct FormatCase {
  bool thumbnails, html, upperCase;
  const wchar_t* ad;
  const wchar_t* image;
  const wchar_t* thumb;
  const wchar_t* expected;
};

// The pieces are joined by literal concatenation at compile time, so src has to be a wide string
// literal and cannot be a variable. IMG_HTML(L"T") is template 171 with T in the place of
// %select%.
#define IMG_HTML(src)                                                       \
  L"<img src=\"" src L"\" border=\"0\" alt=\"Image Uploaded by Tavlora Toolbar\" " \
  L"title=\"Image Uploaded by Tavlora Toolbar\" />"

const FormatCase kFormatCases[] = {
    {true, false, true, L"P", L"I", L"T", L"[URL=P][IMG]T[/IMG][/URL]"},
    {false, false, true, L"P", L"I", L"T", L"[URL=P][IMG]I[/IMG][/URL]"},
    {true, false, false, L"P", L"I", L"T", L"[url=P][img=T][/url]"},
    {false, false, false, L"P", L"I", L"T", L"[url=P][img=I][/url]"},
    {true, true, false, L"P", L"I", L"T",
     L"<a href=\"P\" target=\"_blank\">" IMG_HTML(L"T") L"</a>"},
    {false, true, false, L"P", L"I", L"T",
     L"<a href=\"P\" target=\"_blank\">" IMG_HTML(L"I") L"</a>"},
    // html wins over upper case
    {true, true, true, L"P", L"I", L"T",
     L"<a href=\"P\" target=\"_blank\">" IMG_HTML(L"T") L"</a>"},
    // no thumbnail: the image link whatever the flag
    {true, false, true, L"P", L"I", nullptr, L"[URL=P][IMG]I[/IMG][/URL]"},
    {true, false, false, L"P", L"I", nullptr, L"[url=P][img=I][/url]"},
    // absent ad link
    {true, true, false, nullptr, L"I", nullptr,
     L"<a href=\"\" target=\"_blank\">" IMG_HTML(L"I") L"</a>"},
    {true, false, true, nullptr, L"I", L"T", L"[URL=][IMG]T[/IMG][/URL]"},
    // no links at all: the bare templates
    {true, false, false, nullptr, nullptr, nullptr, L"[url=][img=][/url]"},
};

TEST(LinkFormatTest, EveryStyleAndFlag) {
  for (const FormatCase& row : kFormatCases) {
    SCOPED_TRACE(::testing::Message() << "thumbnails " << row.thumbnails << " html " << row.html
                                      << " upper " << row.upperCase);
    const CImageInfo info = Item(row.ad, row.image, row.thumb);
    // The three flags are plain bools passed by position, so a swapped pair would still compile.
    // Rows that differ in a single flag are what tells them apart.
    EXPECT_EQ(row.expected, FormatLink(info, row.thumbnails, row.html, row.upperCase));
  }
}

// An imageOptions of 1 or none turns thumbnails on, while 0 and 2 turn them off. A linkStyle of 0
// or none selects html and 1 selects upper case; 2, 5 and -1 give neither, which FormatLink
// renders as lower-case code.
TEST(LinkFormatTest, SettingsChooseTheFlags) {
  const struct {
    std::optional<int> imageOptions, linkStyle;
    bool thumbnails, html, upperCase;
  } cases[] = {
      {1, 0, true, true, false},
      {0, 0, false, true, false},
      {std::nullopt, std::nullopt, true, true, false},
      {2, 1, false, false, true},
      {1, 2, true, false, false},
      {1, 5, true, false, false},
      {1, -1, true, false, false},
  };
  for (const auto& row : cases) {
    // No row uses -99, so in a failure message it means an absent setting.
    SCOPED_TRACE(::testing::Message() << "imageOptions " << row.imageOptions.value_or(-99)
                                      << " linkStyle " << row.linkStyle.value_or(-99));
    const CLinkFlags flags = LinkFlagsFromSettings(row.imageOptions, row.linkStyle);
    EXPECT_EQ(row.thumbnails, flags.thumbnails);
    EXPECT_EQ(row.html, flags.html);
    EXPECT_EQ(row.upperCase, flags.upperCase);
  }
  // linkStyle 2 with imageOptions 0 on an item with a thumbnail.
  const CImageInfo info = Item(L"P", L"I", L"T");
  EXPECT_EQ(L"[url=P][img=I][/url]", FormatLink(info, LinkFlagsFromSettings(0, 2)));
}

TEST(LinkFormatTest, PlaceholdersAreReplacedEverywhereInTheirOrder) {
  CImageInfo info = Item(L"AD", L"http://h/1/2/i.jpg", nullptr);
  // Item leaves the short link unset. Made here, it is the text after the third slash from the end
  // of the image link: 1/2/i.jpg.
  info.MakeShortLink();
  // The doubled %link% shows that each occurrence is replaced. Without a thumbnail, %thumb% and
  // %select% both fall back to the image link. %unknown% and %img% come out unchanged, so this
  // function does not fill the place of the inner template.
  std::wstring text = L"%link% %link% %ad_link% %short_link% %thumb% %select% %unknown% %img%";
  ReplaceLinkPlaceholders(info, text, true);
  EXPECT_EQ(L"http://h/1/2/i.jpg http://h/1/2/i.jpg AD 1/2/i.jpg http://h/1/2/i.jpg "
            L"http://h/1/2/i.jpg %unknown% %img%",
            text);

  // Inserted text is not scanned again by the same placeholder, but a later
  // placeholder is replaced inside it.
  CImageInfo tricky = Item(L"[%ad_link%]", L"%ad_link%", nullptr);
  // The %link% pass gives %ad_link%|%ad_link%, and the %ad_link% pass then turns each half into
  // [%ad_link%]. A scan that went back into the text it had just inserted would not end on this
  // input.
  std::wstring chain = L"%link%|%ad_link%";
  ReplaceLinkPlaceholders(tricky, chain, true);
  EXPECT_EQ(L"[%ad_link%]|[%ad_link%]", chain);
}

// Links of an answer reach the paste text only in a form that stays inside
// the attribute or tag the template puts them in, and never as script.
TEST(LinkFormatTest, HostileLinksCannotLeaveTheirPlace) {
  const struct {
    const char* name;
    const wchar_t* ad;
    const wchar_t* image;
    bool html, upperCase;
    const wchar_t* expected;
  } cases[] = {
      {"a quote that would end the attribute", L"http://h/a\" onclick=\"x()", L"http://h/i.png",
       true, false,
       L"<a href=\"http://h/a%22%20onclick=%22x()\" target=\"_blank\">" IMG_HTML(L"http://h/i.png")
       L"</a>"},
      {"angle brackets and a script", L"http://h/\"></a><script>x()</script>",
       L"http://h/i.png?a=1&b=2", true, false,
       L"<a href=\"http://h/%22%3E%3C/a%3E%3Cscript%3Ex()%3C/script%3E\" target=\"_blank\">"
       IMG_HTML(L"http://h/i.png?a=1&amp;b=2") L"</a>"},
      {"a placeholder inside a link is not filled", L"http://h/%img%\"", L"http://h/%41.png", true,
       false,
       L"<a href=\"http://h/%25img%25%22\" target=\"_blank\">" IMG_HTML(L"http://h/%41.png")
       L"</a>"},
      {"javascript: in any case is dropped", L"JavaScript:alert(1)", L"javascript:alert(2)", true,
       false, L"<a href=\"\" target=\"_blank\">" IMG_HTML(L"") L"</a>"},
      {"a character reference cannot make a scheme", L"javascript&#58;x()", L"I", true, false,
       L"<a href=\"javascript&amp;#58;x()\" target=\"_blank\">" IMG_HTML(L"I") L"</a>"},
      {"white space around or in a scheme hides no script", L" javascript:x() ",
       L"\tjava\nscript:y()", true, false,
       L"<a href=\"\" target=\"_blank\">" IMG_HTML(L"") L"</a>"},
      {"an escaped scheme is only a relative link", L"%20javascript:x()", L"http://h/a%2", true,
       false, L"<a href=\"%20javascript:x()\" target=\"_blank\">" IMG_HTML(L"http://h/a%252")
       L"</a>"},
      {"brackets end no tag of bulletin-board code", L"http://h/a][b]", L"http://h/i.png]", false,
       true, L"[URL=http://h/a%5D%5Bb%5D][IMG]http://h/i.png%5D[/IMG][/URL]"},
      {"lower-case code drops a script link", L"vbscript:x", L"http://h/i.png", false, false,
       L"[url=][img=http://h/i.png][/url]"},
      {"links that are plain stay as they are", L"https://h/p?id=3&x=%20", L"ftp://h/i.png", false,
       true, L"[URL=https://h/p?id=3&x=%20][IMG]ftp://h/i.png[/IMG][/URL]"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const CImageInfo info = Item(row.ad, row.image, nullptr);
    // Thumbnails are asked for although no row has one, so the image column is what reaches the
    // src or img place.
    EXPECT_EQ(row.expected, FormatLink(info, true, row.html, row.upperCase));
  }
}

}  // namespace
