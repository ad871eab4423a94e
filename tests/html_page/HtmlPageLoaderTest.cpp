// A page read from a real HTML file or fetched from an address on 127.0.0.1:
// its text areas, its images with their absolute addresses and pictures,
// decoded from files beside it or fetched from the stand-in service on
// 127.0.0.1, straight or through the proxy.
#include <gtest/gtest.h>

#include <windows.h>

#include <gdiplus.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/runtime/Utf8.h"
#include "host/runtime/dom/HtmlPageLoader.h"
#include "host/runtime/dom/PageUrl.h"
#include "tests/support/EndToEndTest.h"  // WriteFileBytes
#include "tests/support/ServiceUpload.h"
#include "tests/support/StandInService.h"
#include "tests/support/TestHost.h"
#include "tests/support/TestPictures.h"

namespace {

// GDI+ runs for the whole of each test, since the tests write and decode pictures with it. The
// host is left for each test to start once its files are written; AMissingFileGivesNoPage never
// starts it, and TearDown calls Quit even then.
class HtmlPageLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::Ok, Gdiplus::GdiplusStartup(&mGdiplus, &input, nullptr));
  }
  void TearDown() override {
    // The host quits before GDI+ shuts down, because GDI+ objects must be gone before
    // GdiplusShutdown is called.
    mHost.Quit();
    Gdiplus::GdiplusShutdown(mGdiplus);
  }

  // Writes page.html in the test's folder and returns its path; a second call replaces the page.
  // Binary mode keeps each "\n" a single byte, and the temporary stream closes at the end of its
  // statement, so the file is complete before the path is handed out.
  std::wstring WritePage(const std::string& aHtml) {
    const std::wstring path = mFolder.File(L"page.html");
    std::ofstream(path.c_str(), std::ios::binary) << aHtml;
    return path;
  }

  ULONG_PTR mGdiplus = 0;
  // Declared before mHost, so it is destroyed after it: the folder outlives the host that may have
  // read from it.
  TempFolder mFolder;
  TestHost mHost;
};

// What the tests compare of one image, copied out of the element. corner is the first pixel as
// 0xRRGGBB, or 0 without pixels; a black picture gives 0 too, so a width of 0 is what tells a
// missing picture.
struct SeenImage {
  std::wstring src;
  int width, height;
  std::uint32_t corner;
};

// Walks the page's elements in order and skips whatever is not an image, so an index into the
// result counts images alone: in a page of text area, image, image, the first image is element 1
// but images[0].
std::vector<SeenImage> Images(const HtmlDocument& aPage) {
  std::vector<SeenImage> images;
  for (size_t i = 0; i < aPage.elementCount(); ++i) {
    auto* image = dynamic_cast<HtmlImageElement*>(aPage.elementAt(i));
    if (!image) continue;
    nsStringContainer src;
    image->GetSrc(src);
    const ImagePixels& picture = image->picture();
    images.push_back({src.Str(), picture.width, picture.height,
                      picture.rgb.empty() ? 0u : picture.rgb[0]});
  }
  return images;
}

// Two images have pictures and four do not, each of the four for a different cause: no such file,
// a file that is no picture, no src, and an address off this machine. None of them stops the page
// from loading; the test expects four warnings beside it.
TEST_F(HtmlPageLoaderTest, LocalPicturesAndTextAreasInPageOrder) {
  ASSERT_TRUE(WriteFilledPicture(mFolder.File(L"red.png"), 30, 20, L"image/png", RGB(255, 0, 0)));
  ASSERT_TRUE(CreateDirectoryW(mFolder.File(L"sub").c_str(), nullptr));
  ASSERT_TRUE(WriteFilledPicture(mFolder.File(L"sub\\blue one.jpg"), 120, 110, L"image/jpeg",
                                 RGB(0, 0, 255)));
  // 13 is the length of the text without its closing zero. The name ends in .png, so it is the
  // content that must make the loader refuse it.
  ASSERT_TRUE(WriteFileBytes(mFolder.File(L"notes.png"), "not a picture", 13));
  // The second src has three things to resolve: "x/.." drops out although no folder x exists,
  // "%20" stays in the address but must find the file with a space in its name, and the quotes are
  // single ones.
  const std::wstring page = WritePage(
      "<html><body><textarea>a &amp; b</textarea>\n"
      "<img src=\"red.png\"><img src='x/../sub/blue%20one.jpg'>\n"
      "<img src=\"missing.png\"><img src=\"notes.png\"><img>\n"
      "<img src=\"http://far.example/x.png\"><textarea></textarea></body></html>");
  ASSERT_EQ(NS_OK, mHost.Start(false));

  const HtmlPageLoad load = LoadHtmlPage(page);
  ASSERT_TRUE(load.page) << load.error;
  const std::wstring folder = FileUrlOfPath(mFolder.path()) + L"/";
  EXPECT_EQ(FileUrlOfPath(page), load.page->url());

  const std::vector<SeenImage> images = Images(*load.page.Get());
  // Fatal, because the lines below index up to images[5].
  ASSERT_EQ(6u, images.size());
  EXPECT_EQ(folder + L"red.png", images[0].src);
  EXPECT_EQ(30, images[0].width);
  EXPECT_EQ(20, images[0].height);
  // PNG is lossless, so the pixel is compared exactly; the JPEG further down needs a tolerance.
  EXPECT_EQ(0xFF0000u, images[0].corner);
  EXPECT_EQ(folder + L"sub/blue%20one.jpg", images[1].src);
  EXPECT_EQ(120, images[1].width);
  EXPECT_EQ(110, images[1].height);
  // corner holds red in its high byte while RGB() puts red in the low one, so the channels are
  // taken apart first: 0x0000FE becomes red 0, green 0, blue 0xFE, which is within 24 of pure
  // blue.
  EXPECT_TRUE(NearColour(RGB(0, 0, 255), RGB(images[1].corner >> 16, (images[1].corner >> 8) & 0xFF,
                                               images[1].corner & 0xFF),
                         24));
  // Images without a picture keep their address and show nothing.
  EXPECT_EQ(folder + L"missing.png", images[2].src);
  EXPECT_EQ(folder + L"notes.png", images[3].src);
  // An image without src has an empty address, not the page's own or its folder's.
  EXPECT_EQ(L"", images[4].src);
  EXPECT_EQ(L"http://far.example/x.png", images[5].src);
  for (size_t i = 2; i < images.size(); ++i) EXPECT_EQ(0, images[i].width) << i;
  ASSERT_EQ(4u, load.warnings.size());
  // find() returning 0 means that the warning starts with this text. Images are counted from 1
  // here: missing.png is images[2] but "image 3".
  EXPECT_EQ(0u, load.warnings[0].find("image 3 ("));
  EXPECT_NE(std::string::npos, load.warnings[1].find("not a picture"));
  EXPECT_NE(std::string::npos, load.warnings[3].find("not fetched")) << load.warnings[3];

  const auto areas = load.page->TextAreas();
  ASSERT_EQ(2u, areas.size());
  EXPECT_EQ(L"a & b", areas[0]->value());
  EXPECT_EQ(L"", areas[1]->value());
  // Document order: text area, six images, text area.
  EXPECT_EQ(8u, load.page->elementCount());
  // Compares pointers: TextAreas() and elementAt() must hand out the same object, not two copies
  // of one text area.
  EXPECT_EQ(areas[1].Get(), load.page->elementAt(7));
}

// One page is loaded twice with nothing changed between but UseAsProxy(), so any difference in the
// pictures comes from the proxy. Its images are the link the service gave out, the same picture at
// the service's direct address, and a picture the service does not have.
TEST_F(HtmlPageLoaderTest, PicturesOnTheServiceAreFetchedStraightOrThroughTheProxy) {
  StandInService service;
  ASSERT_TRUE(service.Start()) << service.error();
  ASSERT_TRUE(WriteFilledPicture(mFolder.File(L"green.png"), 40, 30, L"image/png", RGB(0, 255, 0)));
  const std::string link = UploadToService(service, mFolder.File(L"green.png"), "green.png");
  ASSERT_FALSE(link.empty());
  const std::string path = link.substr(link.find("/i/"));
  const std::string direct = service.DirectUrl(path);
  const std::wstring page = WritePage("<img src=\"" + link + "\"><img src=\"" + direct +
                                      "\"><img src=\"" + service.DirectUrl("/i/0123456789/gone.png") +
                                      "\">");
  ASSERT_EQ(NS_OK, mHost.Start(false));

  // Without the proxy only the address on 127.0.0.1 is fetched.
  EXPECT_FALSE(FetchStaysLocal(Utf8ToWide(link)));
  HtmlPageLoad load = LoadHtmlPage(page);
  ASSERT_TRUE(load.page) << load.error;
  std::vector<SeenImage> images = Images(*load.page.Get());
  ASSERT_EQ(3u, images.size());
  EXPECT_EQ(0, images[0].width);
  EXPECT_EQ(40, images[1].width);
  EXPECT_EQ(30, images[1].height);
  EXPECT_EQ(0x00FF00u, images[1].corner);
  EXPECT_EQ(0, images[2].width);

  service.UseAsProxy();
  EXPECT_TRUE(FetchStaysLocal(Utf8ToWide(link)));
  load = LoadHtmlPage(page);
  ASSERT_TRUE(load.page) << load.error;
  images = Images(*load.page.Get());
  ASSERT_EQ(3u, images.size());
  // The image keeps the address written in the page; going through the proxy does not show in src.
  EXPECT_EQ(Utf8ToWide(link), images[0].src);
  EXPECT_EQ(40, images[0].width);
  EXPECT_EQ(0x00FF00u, images[0].corner);
  // With the proxy in use the one warning left is for gone.png, which the service answers with
  // 404.
  ASSERT_EQ(1u, load.warnings.size());
  EXPECT_NE(std::string::npos, load.warnings[0].find("answered 404")) << load.warnings[0];
}

// A page that cannot be opened is reported by an empty page and a text in error, with no host
// started.
TEST_F(HtmlPageLoaderTest, AMissingFileGivesNoPage) {
  const HtmlPageLoad load = LoadHtmlPage(mFolder.File(L"none.html"));
  EXPECT_FALSE(load.page);
  EXPECT_NE(std::string::npos, load.error.find("cannot open")) << load.error;
}

}  // namespace

// A page fetched from an address on 127.0.0.1 (the service's static folder)
// is that address, resolves its references against it and, as a browser,
// shows no picture of a file URL: only a local page reads the computer's files.
TEST_F(HtmlPageLoaderTest, APageFromAnAddressShowsNoPicturesOfTheComputersFiles) {
  ASSERT_TRUE(WriteFilledPicture(mFolder.File(L"red.png"), 30, 20, L"image/png", RGB(255, 0, 0)));
  // Names the same file as the relative src in the page. The file exists and is a good picture, so
  // a width of 0 below can come only from the rule for file addresses.
  const std::wstring fileUrl = FileUrlOfPath(mFolder.File(L"red.png"));
  WritePage("<textarea>t</textarea><img src=\"red.png\"><img src=\"" + WideToUtf8(fileUrl) +
            "\"><img src=\"/missing.png\">");
  StandInService service;
  ASSERT_TRUE(service.Start({"--static", UnixPathOf(mFolder.path())})) << service.error();
  ASSERT_EQ(NS_OK, mHost.Start(false));

  const std::string address = service.DirectUrl("/page.html");
  const HtmlPageLoad load = LoadHtmlPage(Utf8ToWide(address));
  ASSERT_TRUE(load.page) << load.error;
  EXPECT_EQ(Utf8ToWide(address), load.page->url());
  ASSERT_EQ(1u, load.page->TextAreas().size());
  const std::vector<SeenImage> images = Images(*load.page.Get());
  ASSERT_EQ(3u, images.size());
  // "red.png" is resolved against the address of the page, /page.html, and so becomes /red.png on
  // the service.
  EXPECT_EQ(Utf8ToWide(service.DirectUrl("/red.png")), images[0].src);
  EXPECT_EQ(30, images[0].width);
  EXPECT_EQ(0xFF0000u, images[0].corner);
  EXPECT_EQ(fileUrl, images[1].src);
  EXPECT_EQ(0, images[1].width);
  EXPECT_EQ(0, images[2].width);
  // Warnings follow the order of the images: the file address first, then the missing picture. The
  // first image has none.
  ASSERT_EQ(2u, load.warnings.size());
  EXPECT_NE(std::string::npos, load.warnings[0].find("not shown")) << load.warnings[0];
  EXPECT_NE(std::string::npos, load.warnings[1].find("answered 404")) << load.warnings[1];

  // The same file read as a local page shows its file's picture.
  const HtmlPageLoad local = LoadHtmlPage(mFolder.File(L"page.html"));
  ASSERT_TRUE(local.page) << local.error;
  // Index 1 is the image with the file address, whose width was 0 when the page came from the
  // service.
  EXPECT_EQ(30, Images(*local.page.Get())[1].width);
}

TEST_F(HtmlPageLoaderTest, AnAddressThatCannotBeLoadedGivesNoPage) {
  StandInService service;
  ASSERT_TRUE(service.Start()) << service.error();
  ASSERT_EQ(NS_OK, mHost.Start(false));
  const struct {
    std::string address;
    // A piece of the expected error text, enough to tell an answer of the service from a fetch
    // that was never made.
    const char* why;
  } cases[] = {
      // A service without a static folder has no such page.
      {service.DirectUrl("/page.html"), "answered 404"},
      // Without the proxy, nothing off this machine is fetched.
      {"http://pictures.example/page.html", "not fetched"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.address);
    const HtmlPageLoad load = LoadHtmlPage(Utf8ToWide(row.address));
    EXPECT_FALSE(load.page);
    EXPECT_NE(std::string::npos, load.error.find(row.why)) << load.error;
  }
}
