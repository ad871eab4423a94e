// A window's web navigation records each load and performs it against the
// stand-in service: GET for plain loads, POST with the post data's body and
// the headers stream's lines otherwise; the document loader hears of the
// new location once the page has arrived.
#include <gtest/gtest.h>

#include "host/runtime/DocumentLoader.h"
#include "host/runtime/Host.h"
#include "host/runtime/Uri.h"
#include "host/runtime/dom/WebNavigation.h"
#include "platform/nsIIOService.h"
#include "platform/nsIWebProgress.h"
#include "tests/pages/PagesTestSupport.h"

namespace {

// Calls LoadURI on a WebNavigation directly, with a host but without the module, and compares
// three records of the same load: the PageLoad kept by the window, the log line written by the
// service and the locations heard by a LocationRecorder. The recorder is attached to the host's
// document loader in SetUp, before a test loads anything, so it also proves when no location
// change took place. Successful tests call WaitForLoads before they read a result.
class WebNavigationTest : public ServiceFixture {
 protected:
  void SetUp() override {
    StartWithService(false);
    mLocations = ComPtr<LocationRecorder>(new LocationRecorder());
    ASSERT_EQ(NS_OK, Host::documentLoader()->AddProgressListener(
                         mLocations.Get(), nsIWebProgress::NOTIFY_LOCATION));
  }
  void TearDown() override {
    // The loader is missing if SetUp stopped before the host was running, hence the check. The
    // listener is taken off before the base class quits the host.
    if (Host::documentLoader()) Host::documentLoader()->RemoveProgressListener(mLocations.Get());
    ServiceFixture::TearDown();
  }

  // googletest builds a new fixture for each test, so the window begins without loads and index 0
  // is the test's own first load.
  ComPtr<WebNavigation> mWindow{new WebNavigation()};
  ComPtr<LocationRecorder> mLocations;
};

TEST_F(WebNavigationTest, PlainLoadIsAGetOfThePage) {
  const wchar_t url[] = L"http://reg.tavlora.test/v_images.php?login=alice";
  // With post data and headers both null the window has to choose GET and leave hasPostData and
  // hasHeaders false.
  ASSERT_EQ(NS_OK, mWindow->LoadURI(url, 0, nullptr, nullptr, nullptr));
  ASSERT_TRUE(mWindow->WaitForLoads(10000));

  ASSERT_EQ(1u, mWindow->loads().size());
  const PageLoad& load = mWindow->loads()[0];
  EXPECT_EQ(url, load.url);
  EXPECT_EQ("GET", load.method);
  EXPECT_FALSE(load.hasPostData);
  EXPECT_FALSE(load.hasHeaders);
  EXPECT_EQ(NS_OK, load.status);
  EXPECT_EQ(200u, load.httpStatus);
  EXPECT_NE(std::string::npos, load.response.find("Signed in as alice")) << load.response;

  std::vector<std::string> requests = LogLinesWith("v_images.php?login=alice");
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ(0u, requests[0].rfind("GET http://reg.tavlora.test", 0)) << requests[0];
  ASSERT_EQ(1u, mLocations->locations.size());
  EXPECT_EQ("http://reg.tavlora.test/v_images.php?login=alice", mLocations->locations[0]);
}

TEST_F(WebNavigationTest, LoadWithPostDataPostsTheBodyWithTheHeaderLines) {
  // Two ids are used so that the order of the repeated id[] field can be checked as well as its
  // presence.
  HandMadeForm form = PicturesForm({"i/zzzzzzzzzz/gone.jpg", "i/yyyyyyyyyy/two.jpg"});
  ComPtr<nsIInputStream> postData = StreamOf("\r\n" + form.body);
  ComPtr<nsIInputStream> headers = StreamOf(form.headerText);
  ComPtr<nsIURI> referrer;
  ASSERT_EQ(NS_OK, Uri::Create("http://www.tavlora.test/", referrer.Receive()));
  const wchar_t url[] = L"http://tavlora.test/toolbar/pictures.php";
  // The flags value and the referrer are given here to be read back unchanged from the record; the
  // plain load passes 0 and null.
  ASSERT_EQ(NS_OK, mWindow->LoadURI(url, 0x40, referrer.Get(), postData.Get(), headers.Get()));
  ASSERT_TRUE(mWindow->WaitForLoads(10000));

  ASSERT_EQ(1u, mWindow->loads().size());
  const PageLoad& load = mWindow->loads()[0];
  EXPECT_EQ(0x40u, load.loadFlags);
  EXPECT_EQ("http://www.tavlora.test/", load.referrer);
  EXPECT_EQ("POST", load.method);
  EXPECT_EQ(form.headerText, load.headerText);
  // postData is the stream as it was given and body is what follows its leading empty line, so the
  // first is two bytes longer than the second.
  EXPECT_EQ("\r\n" + form.body, load.postData);
  EXPECT_EQ(form.body, load.body);
  EXPECT_EQ(200u, load.httpStatus);
  EXPECT_NE(std::string::npos, load.response.find("not found: i/zzzzzzzzzz/gone.jpg"))
      << load.response;

  // The service parsed the body as the multipart form the header announced.
  std::vector<std::string> requests = LogLinesWith("/toolbar/pictures.php");
  ASSERT_EQ(1u, requests.size());
  const std::string& line = requests[0];
  EXPECT_EQ(0u, line.rfind("POST http://tavlora.test", 0)) << line;
  // The size logged by the service matches the Content-length computed by PicturesForm, which does
  // not count the leading empty line.
  EXPECT_NE(std::string::npos, line.find("body=" + std::to_string(form.body.size()))) << line;
  size_t first = line.find("field:id[]=i/zzzzzzzzzz/gone.jpg");
  size_t second = line.find("field:id[]=i/yyyyyyyyyy/two.jpg");
  // Both positions are checked against npos before they are compared: npos is the largest size_t,
  // so a missing second field would pass the less-than test.
  EXPECT_NE(std::string::npos, first) << line;
  EXPECT_NE(std::string::npos, second) << line;
  EXPECT_LT(first, second) << line;
  ASSERT_EQ(1u, mLocations->locations.size());
  EXPECT_EQ("http://tavlora.test/toolbar/pictures.php", mLocations->locations[0]);
}

TEST_F(WebNavigationTest, LoadsThatCannotBeMadeAreRecordedAsFailed) {
  struct Case {
    const wchar_t* url;
    nsresult status;
  } cases[] = {
      {L"ftp://www.tavlora.test/file", NS_ERROR_UNKNOWN_PROTOCOL},
      {L"no scheme at all", NS_ERROR_MALFORMED_URI},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "status " << std::hex << c.status);
    // A refused load still adds one entry, so the count taken here must grow by exactly one for
    // each case.
    size_t before = mWindow->loads().size();
    // The error comes back from the call itself and the entry is already finished, so no wait is
    // needed in this loop.
    EXPECT_EQ(c.status, mWindow->LoadURI(c.url, 0, nullptr, nullptr, nullptr));
    ASSERT_EQ(before + 1, mWindow->loads().size());
    const PageLoad& load = mWindow->loads().back();
    EXPECT_EQ(c.url, load.url);
    EXPECT_TRUE(load.finished);
    EXPECT_EQ(c.status, load.status);
  }
  // A null address is refused with its own error code. The empty location list below covers this
  // call and both cases above.
  EXPECT_EQ(NS_ERROR_NULL_POINTER, mWindow->LoadURI(nullptr, 0, nullptr, nullptr, nullptr));
  EXPECT_TRUE(mLocations->locations.empty());
}

TEST_F(WebNavigationTest, AnUnansweredLoadKeepsTheLocation) {
  // The fault has to be set before the load starts, or the request could be answered normally.
  ASSERT_TRUE(mService.SetFault("/toolbar/pictures.php", "drop", 1));
  // Starting the load still succeeds; the failure shows in load.status once the exchange has
  // ended.
  ASSERT_EQ(NS_OK, mWindow->LoadURI(L"http://tavlora.test/toolbar/pictures.php", 0, nullptr,
                                    nullptr, nullptr));
  ASSERT_TRUE(mWindow->WaitForLoads(10000));
  const PageLoad& load = mWindow->loads()[0];
  EXPECT_TRUE(NS_FAILED(load.status)) << std::hex << load.status;
  EXPECT_EQ("", load.response);
  EXPECT_TRUE(mLocations->locations.empty());
}

}  // namespace
