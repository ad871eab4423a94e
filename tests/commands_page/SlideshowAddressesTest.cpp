// Slideshows of page images through the real DLL: an image is already the
// service's by the host of its address alone, so an address elsewhere that
// merely names the service's domain is transloaded, and the check still
// holds for the items after one the user skipped.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "tests/commands_page/PageCommandsFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/ServiceLog.h"
#include "tests/support/ServiceUpload.h"
#include "tests/support/TestVariants.h"

namespace {

const char kTransloadEndpoint[] = "http://www.tavlora.test:80/transload.php";
const wchar_t kTransloadErrorCaption[] = L"Transload error";

class SlideshowAddressesTest : public PageCommandsTest {
 protected:
  void SetUp() override {
    PageCommandsTest::SetUp();
    if (HasFatalFailure()) return;
    mLogStart = mService.LogLines().size();
  }

  // A picture put on the service past the module: its image link.
  std::string HostedImage(const wchar_t* aName) {
    const std::string link = UploadToService(mService, MakeImage(aName), Narrow(aName));
    EXPECT_EQ(0u, link.find("http://img")) << link;
    mLogStart = mService.LogLines().size();
    return link;
  }
  // The same picture at the service's own address on 127.0.0.1, which is
  // no address of the service's domain, followed by aTail.
  std::string OnLocalServer(const std::string& aLink, const std::string& aTail) const {
    return mService.DirectUrl(aLink.substr(aLink.find("/i/"))) + aTail;
  }

  // The url fields of the transloads logged since the test began.
  std::vector<std::string> TransloadedUrls() const {
    std::vector<std::string> urls;
    const std::vector<std::string> lines = mService.LogLines();
    for (size_t i = mLogStart; i < lines.size(); ++i) {
      if (lines[i].rfind("POST ", 0) != 0) continue;
      const LoggedRequest request = ParseLoggedRequest(lines[i]);
      if (request.url == kTransloadEndpoint) urls.push_back(request.Field("url"));
    }
    return urls;
  }

  // A slideshow run of aItems for the toolbar; the url[] fields of the
  // import page it opened, in order (none when it opened none).
  std::vector<std::string> RunSlideshow(const std::vector<std::string>& aItems) {
    std::vector<std::wstring> items;
    for (const std::string& item : aItems) items.push_back(std::wstring(item.begin(), item.end()));
    ComPtr<nsIToolbarService> toolbar = Toolbar();
    EXPECT_TRUE(toolbar);
    if (!toolbar) return {};
    const size_t windowsBefore = mScripts.windows().size();
    {
      ComPtr<nsIFileUploader> uploader = NewUploader();
      EXPECT_EQ(NS_OK, uploader->SetTarget(toolbar.Get()));
      EXPECT_EQ(NS_OK, uploader->CreateSlideshow(TextList(items).Get(), Empty().Get(), VARIANT_TRUE,
                                                 Empty().Get(), Empty().Get(), Empty().Get()));
    }
    EXPECT_TRUE(WaitForRunsToEnd());
    EXPECT_TRUE(mScripts.WaitForLoads(10000));
    if (mScripts.windows().size() != windowsBefore + 1) return {};
    const std::vector<PageLoad>& loads = mScripts.windows().back().navigation->loads();
    if (loads.empty()) return {};
    std::vector<std::string> urls;
    const std::string& body = loads.front().body;
    const std::string marker = "name=\"url[]\"\r\n\r\n";
    for (size_t at = body.find(marker); at != std::string::npos; at = body.find(marker, at)) {
      at += marker.size();
      urls.push_back(body.substr(at, body.find("\r\n", at) - at));
    }
    return urls;
  }

  size_t mLogStart = 0;
};

TEST_F(SlideshowAddressesTest, AnAddressThatOnlyNamesTheDomainIsTransloadedNotImported) {
  const std::string hosted = HostedImage(L"kept.png");
  const std::string named = OnLocalServer(hosted, "?ref=tavlora.test");
  const std::vector<std::string> imported = RunSlideshow({named, hosted});
  // The log escapes the "=" of a field's value.
  EXPECT_EQ(std::vector<std::string>{OnLocalServer(hosted, "?ref%3Dtavlora.test")},
            TransloadedUrls());
  // The show gets the copy the service made, then the hosted image as it is.
  ASSERT_EQ(2u, imported.size());
  EXPECT_EQ(0u, imported[0].find("i/")) << imported[0];
  EXPECT_EQ(std::string::npos, imported[0].find("127.0.0.1")) << imported[0];
  EXPECT_EQ(hosted.substr(hosted.find("/i/") + 1), imported[1]);
}

// No on the transport failure's box skips the item; the next one is the
// service's already and is taken as it is, never sent.
TEST_F(SlideshowAddressesTest, AfterAFailedItemIsSkippedTheNextHostedOneIsNotSent) {
  const std::string hosted = HostedImage(L"hosted.png");
  const std::string first = OnLocalServer(HostedImage(L"first.png"), "");
  const std::string last = OnLocalServer(HostedImage(L"last.png"), "");
  ASSERT_TRUE(mService.SetFault("/transload.php", "drop", 1));
  const std::wstring box = L"Cannot transload url: " + std::wstring(first.begin(), first.end()) +
                           L"\nRetry?";
  DialogAnswer skip(kTransloadErrorCaption, box, IDNO, 15000);
  const std::vector<std::string> imported = RunSlideshow({first, hosted, last});
  EXPECT_TRUE(skip.Wait()) << "no transload error box for the dropped request";
  EXPECT_EQ((std::vector<std::string>{first, last}), TransloadedUrls());
  ASSERT_EQ(2u, imported.size());
  EXPECT_EQ(hosted.substr(hosted.find("/i/") + 1), imported[0]);
  EXPECT_EQ(0u, imported[1].find("i/")) << imported[1];
}

}  // namespace
