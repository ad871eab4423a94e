// Small parts of the service on their own: faults, URLs and hosts,
// escaping, names, image headers, cookies, the log line.
#include <gtest/gtest.h>

#include "accounts.h"
#include "answers.h"
#include "faults.h"
#include "image_format.h"
#include "image_store.h"
#include "request_log.h"
#include "test_support.h"
#include "urls.h"

namespace tavlora {
namespace {

// A step is a name, with ":" and milliseconds for a delay, and an optional "@" with the number of
// requests it covers. Without "@" the count is -1, meaning no limit, so "delay:250" gives 250 ms
// and -1, while "noimage@2" gives 2.
TEST(Faults, StepsParse) {
  struct Case {
    std::string text;
    std::optional<FaultKind> kind;  // none: the normal answer
    int delay;
    int requests;
  };
  const std::vector<Case> cases = {
      {"notxml", FaultKind::kNotXml, 0, -1},     {"empty", FaultKind::kEmpty, 0, -1},
      {"noimage@2", FaultKind::kNoImage, 0, 2},  {"thumbcaps", FaultKind::kThumbCaps, 0, -1},
      {"delay:250", FaultKind::kDelay, 250, -1}, {"drop@1", FaultKind::kDrop, 0, 1},
      {"500", FaultKind::kStatus500, 0, -1},     {"ok@3", std::nullopt, 0, 3},
  };
  for (const auto& c : cases) {
    auto step = ParseFaultStep(c.text);
    ASSERT_TRUE(step) << c.text;
    // The step "ok" parses well but holds no fault, so presence is compared first. The assertion
    // also keeps *c.kind below from being read when it is empty.
    ASSERT_EQ(step->fault.has_value(), c.kind.has_value()) << c.text;
    if (step->fault) {
      EXPECT_EQ(step->fault->kind, *c.kind) << c.text;
      EXPECT_EQ(step->fault->delay_ms, c.delay) << c.text;
    }
    EXPECT_EQ(step->requests, c.requests) << c.text;
  }
  // Names are case-sensitive, a delay needs a number that is neither negative nor huge, a count
  // must be at least 1, and 404 is not a known fault although 500 is.
  for (const char* bad : {"", "Drop", "OK", "delay:", "delay:-1", "drop@", "drop@x", "drop@0", "404",
                          "delay:9999999"}) {
    EXPECT_FALSE(ParseFaultStep(bad)) << bad;
  }
}

TEST(Faults, ScriptsParseStepByStep) {
  auto script = ParseFaultScript("notxml@1,ok@2,drop");
  ASSERT_TRUE(script);
  ASSERT_EQ(script->size(), 3u);
  EXPECT_EQ((*script)[0].fault->kind, FaultKind::kNotXml);
  // An "ok" step keeps its place and its count in the script, so it can put normal answers between
  // two faults.
  EXPECT_FALSE((*script)[1].fault);
  EXPECT_EQ((*script)[1].requests, 2);
  EXPECT_EQ((*script)[2].requests, -1);
  // Only the last step may take every later request.
  for (const char* bad : {"drop,notxml@1", "notxml@1,", ",drop", "notxml@1,,drop", "notxml@1,explode"}) {
    EXPECT_FALSE(ParseFaultScript(bad)) << bad;
  }
  // A rule is a path, "=" and a script. Here the path is "/" and the script has two steps. The
  // rule at the end is refused because its first step has no count and so could never hand over to
  // the second.
  auto rule = ParseFaultRule("/=notxml@1,drop@1");
  ASSERT_TRUE(rule);
  EXPECT_EQ(rule->first, "/");
  EXPECT_EQ(rule->second.size(), 2u);
  EXPECT_FALSE(ParseFaultRule("/=notxml,drop@1"));
}

// Take uses up one request of the path's current step and returns its fault, or nothing for a
// normal answer. With "drop@2,ok@1,notxml@1" the calls give drop, drop, nothing, notxml, and then
// nothing because the script has run out.
TEST(Faults, EachPathFollowsItsScriptRequestByRequest) {
  FaultTable table;
  table.Set("/", *ParseFaultScript("drop@2,ok@1,notxml@1"));
  table.Set("/transload.php", *ParseFaultScript("500"));
  EXPECT_EQ(table.Take("/")->kind, FaultKind::kDrop);
  // Describe shows what is left, not what was set: after one Take, drop@2 reads drop@1. A step
  // without a limit is printed without a count.
  EXPECT_EQ(table.Describe(), (std::vector<std::string>{"/ drop@1,ok@1,notxml@1", "/transload.php 500"}));
  EXPECT_EQ(table.Take("/")->kind, FaultKind::kDrop);
  EXPECT_FALSE(table.Take("/")) << "the ok step answers normally";
  EXPECT_EQ(table.Take("/")->kind, FaultKind::kNotXml);
  EXPECT_FALSE(table.Take("/"));
  EXPECT_EQ(table.Describe(), (std::vector<std::string>{"/transload.php 500"})) << "a finished script goes";
  EXPECT_FALSE(table.Take("/other"));
  // A step without a count is not used up, so this path keeps failing until Set replaces its
  // script.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(table.Take("/transload.php"));
  table.Set("/transload.php", *ParseFaultScript("empty@1"));
  EXPECT_EQ(table.Take("/transload.php")->kind, FaultKind::kEmpty) << "a new script replaces the old one";
  EXPECT_FALSE(table.Take("/transload.php"));
  // An unlimited script is set first, so the empty answer after Clear can come from nothing but
  // Clear.
  table.Set("/", *ParseFaultScript("drop"));
  table.Clear();
  EXPECT_FALSE(table.Take("/"));
}

TEST(Urls, ParseHttpUrl) {
  // Scheme and host are lowered, the path and query stay in the target, and the fragment is
  // dropped.
  auto u = ParseHttpUrl("HTTP://Img7.Tavlora.Test:8080/a/b.jpg?x=1#frag");
  ASSERT_TRUE(u);
  EXPECT_EQ(u->scheme, "http");
  EXPECT_EQ(u->host, "img7.tavlora.test");
  EXPECT_EQ(u->port, 8080);
  EXPECT_EQ(u->target, "/a/b.jpg?x=1");
  auto bare = ParseHttpUrl("http://127.0.0.1");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->port, 80);
  EXPECT_EQ(bare->target, "/");
  // Besides other schemes, this refuses a user part, ports outside 1 to 65535, a bracketed IPv6
  // host, a space in the host and a missing scheme.
  for (const char* bad : {"ftp://x.test/", "http://", "http://user@127.0.0.1/", "http://a.test:0/",
                          "http://a.test:99999/", "http://[::1]/", "http://a b.test/", "file:///c:/x.jpg",
                          "127.0.0.1/x"}) {
    EXPECT_FALSE(ParseHttpUrl(bad)) << bad;
  }
}

TEST(Urls, HostKinds) {
  // A subdomain needs the dot before the service's domain, so eviltavlora.test is foreign, and the
  // domain has to stand at the end, so tavlora.test.evil.example is too. An image server is "img"
  // followed by a number: img and imgx fall under the other service hosts.
  const std::vector<std::pair<std::string, HostKind>> cases = {
      {"127.0.0.1", HostKind::kLocal},           {"localhost", HostKind::kLocal},
      {"tavlora.test", HostKind::kMain},         {"www.tavlora.test", HostKind::kWww},
      {"REG.tavlora.test", HostKind::kRegistration}, {"blog.tavlora.test", HostKind::kBlog},
      {"img7.tavlora.test", HostKind::kImageServer}, {"img.tavlora.test", HostKind::kOtherService},
      {"imgx.tavlora.test", HostKind::kOtherService}, {"eviltavlora.test", HostKind::kForeign},
      {"tavlora.test.evil.example", HostKind::kForeign}, {"127.0.0.1.example", HostKind::kForeign},
      {"example.com", HostKind::kForeign},
  };
  for (const auto& [host, kind] : cases) EXPECT_EQ(ClassifyHost(host, "tavlora.test"), kind) << host;
  EXPECT_EQ(HostWithoutPort("WWW.Tavlora.test:80"), "www.tavlora.test");
}

TEST(Escaping, EveryMarkupCharacterAndInvalidByte) {
  EXPECT_EQ(XmlEscape("<a href=\"x\">&'</a>"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;&lt;/a&gt;");
  // The literal is split because "\x01b" would be read as the single byte 0x1B. The control byte
  // comes out as "?".
  EXPECT_EQ(HtmlEscape(std::string("a\x01" "b")), "a?b");
  EXPECT_EQ(HtmlEscape("caf\xE9"), "caf&#233;");           // a Latin-1 byte
  EXPECT_EQ(HtmlEscape("caf\xC3\xA9"), "caf\xC3\xA9");     // UTF-8 stays
}

TEST(Names, SafeFileNames) {
  // Each row holds the sent name, the extension to fall back on and the result. Both slash kinds
  // end a folder, and a run of unsuitable characters becomes one underscore, so " (" turns into
  // "_". A name with nothing usable left becomes "image" plus the fallback, while an extension
  // that was sent keeps its case. The long row shows that shortening cuts between escapes and
  // keeps the extension.
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"photo.jpg", "jpg", "photo.jpg"},
      {"C:\\pics\\My Photo (1).JPG", "jpg", "My_Photo_1_.JPG"},
      {"../../etc/passwd", "", "passwd"},
      {"..", "png", "image.png"},
      {"", "gif", "image.gif"},
      {"\xE9t\xE9.png", "png", "%E9t%E9.png"},
      {"caf\xC3\xA9 au lait.jpg", "jpg", "caf%C3%A9_au_lait.jpg"},
      {std::string(30, '\xE9') + ".gif", "gif", std::string("%E9%E9%E9%E9%E9%E9%E9%E9%E9%E9%E9%E9%E9%E9%E9%E9%E9%E9%E9%E9%E9%E9%E9%E9%E9.gif")},
      {".hidden", "", "hidden"},
  };
  for (const auto& [sent, ext, expected] : cases) EXPECT_EQ(SafeFileName(sent, ext), expected) << sent;
}

TEST(Links, ShortLinkIsTheLastThreeSegmentsOfTheImageLink) {
  StoredImage image;
  image.code = "abcdefghij";
  image.server = 7;
  image.name = "x.png";
  const std::string link = ImageLink(image, "tavlora.test");
  EXPECT_EQ(link, "http://img7.tavlora.test/i/abcdefghij/x.png");
  // The toolbar cuts after the third "/" from the end.
  std::string cut = link.substr(0, link.rfind('/'));
  // The first cut drops "/x.png" and the second "/abcdefghij". The last slash left is the one
  // before "i", so the rest of the link is "i/abcdefghij/x.png".
  cut = cut.substr(0, cut.rfind('/'));
  EXPECT_EQ(link.substr(cut.rfind('/') + 1), ShortLink(image));
}

TEST(ImageFormat, SniffAndPixelSize) {
  // Width and height differ, so a reader that swapped them would be caught.
  const std::string bmp = test::MakeBmp(33, 17, "\x01\x02\x03");
  auto f = SniffImage(bmp);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->mime, "image/bmp");
  auto size = ReadPixelSize(bmp);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 33);
  EXPECT_EQ(size->height, 17);
  for (const char* format : {"png", "gif", "jpg", "tiff"}) {
    std::string bytes = test::MakeImage(40, 25, format);
    auto s = ReadPixelSize(bytes);
    ASSERT_TRUE(s) << format;
    EXPECT_EQ(s->width, 40) << format;
    EXPECT_EQ(s->height, 25) << format;
  }
  EXPECT_FALSE(SniffImage("hello, world"));
  EXPECT_EQ(MimeForFileName("PHOTO.JPG"), "image/jpeg");
  // The last extension decides, in either case, and an unknown one gives an empty type.
  EXPECT_EQ(MimeForFileName("archive.tar.gif"), "image/gif");
  EXPECT_EQ(MimeForFileName("notes.txt"), "");
}

TEST(Cookies, SessionCookieRoundTrip) {
  EXPECT_EQ(UserFromCookieHeader("a=1; vazizive_session=alice; b=2"), "alice");
  // A value that is not a plain user name counts as not signed in, as does an empty one.
  EXPECT_EQ(UserFromCookieHeader("vazizive_session=../x"), std::nullopt);
  EXPECT_EQ(UserFromCookieHeader("vazizive_session="), std::nullopt);
  EXPECT_EQ(UserFromCookieHeader("other=alice"), std::nullopt);
  EXPECT_EQ(SignInCookie("bob", "tavlora.test"), "vazizive_session=bob; Path=/; Domain=.tavlora.test");
  // Without a domain the attribute is left out, and a browser then sends the cookie back to the
  // answering host alone.
  EXPECT_EQ(SignInCookie("bob", ""), "vazizive_session=bob; Path=/");
  EXPECT_NE(SignOutCookie("tavlora.test").find("Max-Age=0"), std::string::npos);
}

TEST(RequestLog, LineFormat) {
  LogEntry e;
  e.method = "POST";
  e.url = "http://www.tavlora.test:80/transload.php";
  e.status = 200;
  e.body_bytes = 321;
  e.fault = "delay:5";
  e.user = "alice";
  // Each part gives its name, whether it is a file, its value or file name, its size and its type.
  // The size of a text field, 30 for url here, does not reach the line, while a file's size and
  // type follow its name after semicolons. Space, "=" and ";" separate things in the line, so
  // inside values they are written as %20, %3D and %3B.
  e.parts = {{"xml", false, "yes", 3, ""},
             {"url", false, "http://127.0.0.1:9/a b.png?x=1", 30, ""},
             {"fileupload", true, "my;file=1.jpg", 1234, "image/jpeg"}};
  EXPECT_EQ(FormatLogLine(e),
            "POST http://www.tavlora.test:80/transload.php 200 body=321 fault=delay:5 user=alice field:xml=yes "
            "field:url=http://127.0.0.1:9/a%20b.png?x%3D1 file:fileupload=my%3Bfile%3D1.jpg;1234;image/jpeg");
}

}  // namespace
}  // namespace tavlora
