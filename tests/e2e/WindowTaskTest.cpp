// Pages opened in a browser window that the scripts stand-in creates: the
// requestor's loads and the slideshow import form of the window task.
#include <gtest/gtest.h>

#include <chrono>

#include "formats/MultipartForm.h"
#include "host/runtime/dom/WebNavigation.h"
#include "idl/nsIWebNavRequestor.h"
#include "platform/Services.h"
#include "platform/nsIPrefBranch.h"
#include "platform/nsIPrefService.h"
#include "shell/BrowserWindowTask.h"
#include "tests/e2e/CannedHttpServer.h"
#include "tests/e2e/E2eHarness.h"
#include "tests/support/DialogDriver.h"
#include "uploader/FormSource.h"
#include "uploader/HttpPoster.h"

namespace {

class TwoFields final : public CFormSource {
 public:
  bool AddFields(CMultipartForm& aForm) override {
    aForm.AddField("first", "1").AddField("second", "2");
    return true;
  }
};

// The names of the text parts of a multipart body, in order.
std::vector<std::string> FieldNames(const std::string& aBody) {
  // The search resumes just behind each marker, so the loop moves forward and ends when no marker
  // is left. With name="id" at offset 0, the position becomes 6, the closing quote is at 8, and
  // the 2 characters between them are taken. The marker also matches the tail of filename=", so
  // bodies with file parts would yield extra names.
  std::vector<std::string> names;
  const std::string marker = "name=\"";
  for (size_t at = 0; (at = aBody.find(marker, at)) != std::string::npos;) {
    at += marker.size();
    names.push_back(aBody.substr(at, aBody.find('"', at) - at));
  }
  return names;
}

// Sends every request of the host to 127.0.0.1:aPort.
void UseProxyPort(int aPort) {
  ComPtr<nsIPrefService> prefs;
  ComPtr<nsIPrefBranch> branch;
  // An ASSERT returns from this helper and not from the calling test, and it needs a void function
  // to do so.
  ASSERT_EQ(NS_OK, GetServiceByContractID("@mozilla.org/preferences-service;1", prefs));
  // Names given to the branch are relative to its root, so "http" below sets network.proxy.http.
  ASSERT_EQ(NS_OK, prefs->GetBranch("network.proxy.", branch.Receive()));
  branch->SetCharPref("http", "127.0.0.1");
  branch->SetIntPref("http_port", aPort);
}

std::string SlideshowAnswer(const std::string& aInner) {
  return CannedHttpServer::Answer("text/xml",
                                  "<?xml version=\"1.0\"?><slideshow>" + aInner + "</slideshow>");
}

}  // namespace

TEST_F(E2eTest, RequestorWithItsNavigationSetLoadsAtOnce) {
  ComPtr<nsIWebNavRequestor> requestor;
  ASSERT_EQ(NS_OK, CreateInstanceByContractID("@TavloraCorp/nsWebNavRequestor;1", requestor));
  ComPtr<WebNavigation> window(new WebNavigation());
  ASSERT_EQ(NS_OK, requestor->SetWebNavigation(static_cast<nsIWebNavigation*>(window.Get())));
  // The clock covers the whole LoadPage call, so a wait of 400 ms or more inside it fails the test
  // even when the page is loaded correctly.
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(NS_OK, requestor->LoadPage(L"http://www.tavlora.test/done.php?id=x"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
  ASSERT_EQ(1u, window->loads().size());
  EXPECT_EQ(L"http://www.tavlora.test/done.php?id=x", window->loads()[0].url);
}

TEST_F(E2eTest, SlideshowImportGoesToTheSlideshowServerWithIdKeyAndCreateLast) {
  // Declared before the task that receives its address: locals are destroyed in reverse order, so
  // the poster outlives the task.
  CHttpPoster poster(nullptr);
  CBrowserWindowTask task(&poster);
  TwoFields source;
  task.OpenPageWithForm(L"http://www.tavlora.test/slideshow/import.php", source);
  ASSERT_TRUE(mScripts.WaitForLoads(10000));
  // These counts are asserted rather than expected because the next lines index element 0.
  ASSERT_EQ(1u, mScripts.windows().size());
  ASSERT_EQ(1u, mScripts.windows()[0].navigation->loads().size());
  const PageLoad& load = mScripts.windows()[0].navigation->loads()[0];
  // The id is "imgN/code": its server name replaces the "www" label.
  std::string url(load.url.begin(), load.url.end());
  EXPECT_EQ(0u, url.find("http://img")) << url;
  EXPECT_NE(std::string::npos, url.find(".tavlora.test/slideshow/import.php")) << url;
  // The vectors are compared in order, so a field added behind "create", or an id placed before
  // the source's fields, fails here.
  EXPECT_EQ((std::vector<std::string>{"first", "second", "id", "auth_key", "create"}),
            FieldNames(load.body));
  EXPECT_EQ(0u, load.postData.find("\r\n")) << "the post data begins with the blank line";
  EXPECT_EQ(200u, load.httpStatus) << load.response;
}

TEST_F(E2eTest, NoInTheSlideshowErrorBoxPostsNoImportForm) {
  // The fault hits the request that creates the slideshow, so there is no id to send the form
  // with.
  ASSERT_TRUE(mService.SetFault("/slideshow/index.php", "500"));
  CHttpPoster poster(nullptr);
  CBrowserWindowTask task(&poster);
  TwoFields source;
  DialogAnswer answer(L"Create SlideShow Error", L"", IDNO, 10000);
  task.OpenPageWithForm(L"http://www.tavlora.test/slideshow/import.php", source);
  EXPECT_TRUE(answer.Wait());
  EXPECT_EQ(1u, mScripts.windows().size()) << "the window was announced first";
  EXPECT_TRUE(mScripts.windows()[0].navigation->loads().empty());
}

// A slideshow answer whose id names no server (ids are "imgN/code") is an
// answer without an id: the creation failed, and the retry box asks. Yes
// tries again; the good answer's server then gets the import form.
TEST_F(E2eTest, ASlideshowIdWithoutItsServerIsAFailedCreation) {
  struct Case {
    const char* name;
    const char* answer;
    int button;
  };
  const Case cases[] = {
      {"id without a slash", "<id>abc123</id><auth_key>k1</auth_key>", IDYES},
      {"no id at all", "<auth_key>k1</auth_key>", IDYES},
      {"empty server name", "<id>/abc123</id><auth_key>k1</auth_key>", IDNO},
      {"id without a slash, then No", "<id>abc123</id><auth_key>k1</auth_key>", IDNO},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // One answer for each expected request: the row's bad slideshow, a good one for the retry, and
    // the page that answers the import form. A row that presses No uses just the first.
    CannedHttpServer server({SlideshowAnswer(row.answer),
                             SlideshowAnswer("<id>img3/def456</id><auth_key>k2</auth_key>"),
                             CannedHttpServer::Answer("text/html", "<html>imported</html>")});
    ASSERT_NE(0, server.port());
    UseProxyPort(server.port());
    // Windows of earlier rows stay in the list, so each row checks for one more than before and
    // takes its own from the back.
    const size_t windowsBefore = mScripts.windows().size();
    CHttpPoster poster(nullptr);
    CBrowserWindowTask task(&poster);
    TwoFields source;
    DialogAnswer box(L"Create SlideShow Error", L"", row.button, 10000);
    task.OpenPageWithForm(L"http://www.tavlora.test/slideshow/import.php", source);
    EXPECT_TRUE(box.Wait()) << "no retry box";
    ASSERT_EQ(windowsBefore + 1, mScripts.windows().size()) << "the window was announced first";
    const std::vector<PageLoad>& loads = mScripts.windows().back().navigation->loads();
    // This is a copy taken before the wait for the load, so the checks at the end ask the server
    // again.
    const std::vector<std::string> requests = server.RequestLines();
    ASSERT_GE(requests.size(), 1u);
    EXPECT_NE(std::string::npos, requests[0].find("/slideshow/index.php")) << requests[0];
    // After No there must be neither a second creation request nor a form post, hence one request
    // in all.
    if (row.button == IDNO) {
      EXPECT_TRUE(loads.empty());
      EXPECT_EQ(1u, requests.size());
      continue;
    }
    ASSERT_TRUE(mScripts.WaitForLoads(10000));
    ASSERT_EQ(1u, loads.size());
    const std::string url(loads[0].url.begin(), loads[0].url.end());
    EXPECT_EQ(0u, url.find("http://img3.tavlora.test/slideshow/import.php")) << url;
    // Id and key must both come from the second answer, a matching pair; k1 belonged to the
    // refused one.
    EXPECT_NE(std::string::npos, loads[0].body.find("img3/def456")) << loads[0].body;
    EXPECT_NE(std::string::npos, loads[0].body.find("k2")) << loads[0].body;
    EXPECT_EQ(std::string::npos, loads[0].body.find("abc123")) << "the refused id is not sent";
    ASSERT_EQ(3u, server.RequestLines().size());
    EXPECT_NE(std::string::npos, server.RequestLines()[1].find("/slideshow/index.php"));
    EXPECT_NE(std::string::npos, server.RequestLines()[2].find("img3.tavlora.test"));
  }
  // Each row pointed the proxy preferences at its own server, which is destroyed with the row, so
  // the shared service is made the proxy again.
  mService.UseAsProxy();
}
