// File uploads through real HTTP, in the byte layout of the toolbar module.
#include <gtest/gtest.h>

#include "image_format.h"
#include "test_support.h"

namespace tavlora::test {
namespace {

using UploadTest = ServiceTest;

// Fetches a link of the service through the proxy form of the request.
RawResponse Fetch(int port, const std::string& url) { return RawExchange(port, ProxyGet(url)); }

TEST_F(UploadTest, AnswersTheLinksThatServeTheExactBytesAndA150PixelThumbnail) {
  const std::string bmp = MakeBmp(400, 300, "\x10\x80\xF0");
  RawResponse r = Upload("C:\\pics\\holiday.bmp", bmp);
  ASSERT_EQ(r.status, 200) << r.body;
  // rfind with position 0 tests for a prefix, so a charset after the type is allowed.
  EXPECT_EQ(r.Header("content-type").rfind("text/xml", 0), 0u);
  EXPECT_EQ(r.body.rfind("<?xml", 0), 0u);
  EXPECT_NE(r.body.find("<links>"), std::string::npos);
  auto image_link = XmlText(r.body, "image_link");
  auto thumb_link = XmlText(r.body, "thumb_link");
  // The links are dereferenced below, and reading an empty optional would be undefined, so the
  // test stops here if one is missing.
  ASSERT_TRUE(image_link && thumb_link);
  EXPECT_EQ(XmlText(r.body, "thumb_exists"), "yes");
  EXPECT_EQ(image_link->rfind("http://img", 0), 0u);
  EXPECT_NE(image_link->find(".tavlora.test/i/"), std::string::npos);
  EXPECT_EQ(image_link->substr(image_link->rfind('/') + 1), "holiday.bmp");

  RawResponse image = Fetch(port(), *image_link);
  ASSERT_EQ(image.status, 200);
  EXPECT_EQ(image.Header("content-type"), "image/bmp");
  // The bytes are compared inside EXPECT_TRUE because a failing EXPECT_EQ would print both
  // pictures into the output.
  EXPECT_TRUE(image.body == bmp);

  RawResponse thumb = Fetch(port(), *thumb_link);
  ASSERT_EQ(thumb.status, 200);
  EXPECT_EQ(thumb.Header("content-type"), "image/jpeg");
  // 300 * 150 / 400 is 112.5, which is rounded up to 113.
  EXPECT_EQ(IdentifySize(thumb.body), "150x113");

  // Both pages are reached through the links in the XML answer and have to name the uploaded file.
  for (const char* page : {"ad_link", "done_page"}) {
    auto link = XmlText(r.body, page);
    ASSERT_TRUE(link) << page;
    RawResponse html = Fetch(port(), *link);
    EXPECT_EQ(html.status, 200) << page;
    EXPECT_EQ(html.Header("content-type").rfind("text/html", 0), 0u) << page;
    EXPECT_NE(html.body.find("holiday.bmp"), std::string::npos) << page;
  }
}

TEST_F(UploadTest, ThumbnailsOfEachFormatHave150PixelsOnTheLongerSide) {
  struct Case {
    std::string format;
    int width, height;
    std::string thumb_type, thumb_size;
  };
  // The shorter side follows the longer one: 300 * 150 / 600 = 75, and 100 * 150 / 160 = 93.75,
  // rounded to 94. The 90x60 picture is enlarged to 150x100, since by default small pictures get a
  // thumbnail as well. A GIF gets a PNG thumbnail.
  const std::vector<Case> cases = {
      {"png", 300, 600, "image/png", "75x150"},
      {"gif", 160, 100, "image/png", "150x94"},
      {"jpg", 90, 60, "image/jpeg", "150x100"},
  };
  for (const auto& c : cases) {
    const std::string bytes = MakeImage(c.width, c.height, c.format);
    RawResponse r = Upload("pic." + c.format, bytes);
    ASSERT_EQ(XmlText(r.body, "thumb_exists"), "yes") << c.format << r.body;
    RawResponse thumb = Fetch(port(), *XmlText(r.body, "thumb_link"));
    EXPECT_EQ(thumb.Header("content-type"), c.thumb_type) << c.format;
    EXPECT_EQ(IdentifySize(thumb.body), c.thumb_size) << c.format;
    // The size is read a second time with the service's own header reader, which therefore has to
    // understand the thumbnails the service writes.
    auto size = ReadPixelSize(thumb.body);
    ASSERT_TRUE(size) << c.format;
    EXPECT_EQ(std::max(size->width, size->height), 150) << c.format;
    EXPECT_TRUE(Fetch(port(), *XmlText(r.body, "image_link")).body == bytes) << c.format;
  }
}

TEST_F(UploadTest, BinaryFileWithCrLfAndBoundaryLookalikesArrivesIntact) {
  // The boundary is taken from the same form that is posted below, so the lookalikes match the
  // delimiter that really goes over the wire.
  ModuleForm form;
  const std::string b = form.boundary();
  // Pixel bytes that hold CR LF, NUL and the boundary itself, but never
  // CR LF "--" boundary followed by a line end.
  const std::string pattern = std::string("\r\n\0--", 5) + b + "\r\n-" + "--" + b + "X\r\n" + "\r\n--" + b + "Z";
  const std::string bmp = MakeBmp(64, 48, pattern);
  form.AddField("toolbar", "FFTavloraToolbar-1.0.0.20").AddField("public", "yes").AddField("xml", "yes");
  form.AddFile("fileupload", "tricky.bmp", "image/bmp", bmp);
  RawResponse r = Post("http://tavlora.test/", form);
  ASSERT_EQ(r.status, 200) << r.body;
  RawResponse image = Fetch(port(), *XmlText(r.body, "image_link"));
  EXPECT_EQ(image.body.size(), bmp.size());
  EXPECT_TRUE(image.body == bmp);
  EXPECT_EQ(XmlText(r.body, "thumb_exists"), "yes");
}

TEST_F(UploadTest, FileThatIsNoReadableImageIsRefused) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string zero_width = MakeBmp(4, 4, "\x01");
  // In a BMP header the width is the four bytes from offset 18. With them zeroed the file still
  // begins like a bitmap but has no usable size.
  zero_width.replace(18, 4, std::string(4, '\0'));
  // The files fail at different depths: plain text, a PNG signature with nothing after it, a
  // bitmap of width zero, and a JPEG start without markers. A check of the first bytes alone would
  // let the last three pass.
  const std::vector<Case> cases = {
      {"notes.txt", "just some notes\r\nnot an image\r\n"},
      {"cut.png", std::string("\x89PNG\r\n\x1a\n", 8)},
      {"flat.bmp", zero_width},
      {"fake.jpg", std::string("\xFF\xD8\xFF\xE0", 4) + "no markers follow"},
  };
  for (const auto& c : cases) {
    ModuleForm form;
    // All of them are declared as image/jpeg, so the refusal has to come from the bytes and not
    // from the declared type.
    form.AddField("xml", "yes").AddFile("fileupload", c.name, "image/jpeg", c.bytes);
    RawResponse r = Post("http://tavlora.test/", form);
    EXPECT_EQ(r.status, 400) << c.name;
    EXPECT_FALSE(XmlText(r.body, "image_link")) << c.name;
    EXPECT_EQ(XmlText(r.body, "error"), "the file " + std::string(c.name) + " is not an image the service can read")
        << r.body;
  }
}

TEST_F(UploadTest, NonAsciiNameKeepsItsStemInTheLinks) {
  // The module sends names in the Windows code page: "caf\xE9" is "cafe" with an acute e.
  const std::string bmp = MakeBmp(300, 200, "\x21");
  RawResponse r = Upload("C:\\pics\\caf\xE9 cr\xE8me.bmp", bmp);
  ASSERT_EQ(r.status, 200) << r.body;
  const std::string link = *XmlText(r.body, "image_link");
  // Each byte above ASCII becomes a percent escape, 0xE9 as %E9 and 0xE8 as %E8, and the space
  // becomes an underscore.
  EXPECT_EQ(link.substr(link.rfind('/') + 1), "caf%E9_cr%E8me.bmp");
  // The link is requested exactly as it was given, so the service has to find the picture again
  // under the escaped name.
  RawResponse image = Fetch(port(), link);
  EXPECT_EQ(image.status, 200);
  EXPECT_TRUE(image.body == bmp);
  const std::string thumb = *XmlText(r.body, "thumb_link");
  // The thumbnail keeps the stem but takes the extension of its own format, JPEG for a bitmap.
  EXPECT_EQ(thumb.substr(thumb.rfind('/') + 1), "caf%E9_cr%E8me.jpg");
  EXPECT_EQ(Fetch(port(), thumb).status, 200);
}

TEST_F(UploadTest, OptionsOfTheFormAreKeptWithTheImage) {
  ModuleForm form;
  form.AddField("toolbar", "FFTavloraToolbar-1.0.0.20").AddField("public", "no").AddField("xml", "yes");
  form.AddField("tags", "sea <sun> & sand").AddField("optimage", "1").AddField("optsize", "320x240");
  form.AddField("rembar", "1").AddFile("fileupload", "beach.bmp", "image/bmp", MakeBmp(20, 10, "\x55"));
  RawResponse r = Post("http://tavlora.test/", form);
  ASSERT_EQ(r.status, 200);
  // The picture's page is where the stored options can be seen: public=no shows as "private",
  // rembar=1 as "removed", and 20x10 is the size of the picture itself next to the requested
  // 320x240.
  RawResponse page = Fetch(port(), *XmlText(r.body, "ad_link"));
  EXPECT_NE(page.body.find("private"), std::string::npos);
  EXPECT_NE(page.body.find("sea &lt;sun&gt; &amp; sand"), std::string::npos);
  // The tags are typed by the user, so they may appear in the page in escaped form alone. The raw
  // tag would become markup.
  EXPECT_EQ(page.body.find("<sun>"), std::string::npos);
  EXPECT_NE(page.body.find("320x240"), std::string::npos);
  EXPECT_NE(page.body.find("removed"), std::string::npos);
  EXPECT_NE(page.body.find("20x10"), std::string::npos);
}

// The xml field chooses the form of the answer. Without it the same upload is answered with an
// HTML page that holds the image links.
TEST_F(UploadTest, WithoutXmlFieldTheAnswerIsTheDonePage) {
  ModuleForm form;
  form.AddField("public", "yes").AddFile("fileupload", "a.bmp", "image/bmp", MakeBmp(8, 8, "\x01"));
  RawResponse r = Post("http://tavlora.test/", form);
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(r.Header("content-type").rfind("text/html", 0), 0u);
  EXPECT_NE(r.body.find("Upload done"), std::string::npos);
  EXPECT_NE(r.body.find("/i/"), std::string::npos);
}

TEST_F(UploadTest, RequestsAreLoggedWithFieldsSizesAndFileNames) {
  const std::string bmp = MakeBmp(10, 10, "\x20");
  ASSERT_EQ(Upload("C:\\my pics\\a b.bmp", bmp).status, 200);
  auto lines = LogLines();
  ASSERT_EQ(lines.size(), 1u);
  // Rebuilds the form that Upload sends to learn the size of its body. Fields, order and file name
  // have to stay the same as in Upload, and the boundary has to have the same length, or the
  // expected body size no longer fits.
  ModuleForm reference;
  reference.AddField("toolbar", "FFTavloraToolbar-1.0.0.20").AddField("public", "yes").AddField("xml", "yes");
  reference.AddFile("fileupload", "C:\\my pics\\a b.bmp", "image/bmp", bmp);
  // The address is logged with port 80 although the request named none. In the file name spaces
  // are escaped but backslashes are not.
  EXPECT_EQ(lines[0], "POST http://tavlora.test:80/ 200 body=" + std::to_string(reference.body().size()) +
                          " field:toolbar=FFTavloraToolbar-1.0.0.20 field:public=yes field:xml=yes "
                          "file:fileupload=C:\\my%20pics\\a%20b.bmp;" + std::to_string(bmp.size()) + ";image/bmp");
  ASSERT_EQ(Fetch(port(), "http://www.tavlora.test/image.php?id=nothere").status, 404);
  lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);
  // A request without a body is logged with body=0 and no parts, and one that ends in 404 gets its
  // line too.
  EXPECT_EQ(lines[1], "GET http://www.tavlora.test:80/image.php?id=nothere 404 body=0");
}

TEST_F(UploadTest, DirectRequestsWithoutProxyFormWorkToo) {
  const std::string bmp = MakeBmp(12, 12, "\x42");
  ModuleForm form;
  form.AddField("xml", "yes").AddFile("fileupload", "d.bmp", "image/bmp", bmp);
  // The request line carries just the path and the Host header names the machine itself, as a
  // client does that talks to the service without a proxy.
  std::string request = "POST / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port()) +
                        "\r\nContent-type: " + form.ContentType() + "\r\nContent-Length: " +
                        std::to_string(form.body().size()) + "\r\nConnection: close\r\n\r\n" + form.body();
  RawResponse r = RawExchange(port(), request);
  ASSERT_EQ(r.status, 200) << r.body;
  std::string link = *XmlText(r.body, "image_link");
  // The link names an image server, but this request goes straight to the local port, so the part
  // from "/i/" on is enough to find the picture.
  std::string path = link.substr(link.find("/i/"));
  RawResponse image = RawExchange(port(), "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(image.status, 200);
  EXPECT_TRUE(image.body == bmp);
}

// With --no-small-thumbs a picture that already fits gets no thumbnail, so
// links show the picture itself; a larger one still gets its thumbnail.
class NoSmallThumbsTest : public ServiceTest {
  void Configure(Settings& s) override { s.thumbs_of_small = false; }
};

TEST_F(NoSmallThumbsTest, OnlyPicturesLargerThanAThumbnailGetOne) {
  struct Case {
    int width, height;
    const char* thumb_exists;
  };
  // The limit is inclusive: at 150x100 the picture still fits, while 151x20 is one pixel too wide
  // although it is very low.
  const Case cases[] = {{150, 100, "no"}, {90, 60, "no"}, {151, 20, "yes"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    RawResponse r = Upload("pic.png", MakeImage(c.width, c.height, "png"));
    EXPECT_EQ(XmlText(r.body, "thumb_exists"), c.thumb_exists) << r.body;
    // The thumb_link element has to be missing, not empty, when there is no thumbnail.
    EXPECT_EQ(static_cast<bool>(XmlText(r.body, "thumb_link")), std::string(c.thumb_exists) == "yes");
  }
}

}  // namespace
}  // namespace tavlora::test
