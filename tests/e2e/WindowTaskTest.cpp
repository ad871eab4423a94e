// Pages opened in a browser window that the scripts stand-in creates: the
// requestor's loads and the slideshow import form of the window task.
#include <gtest/gtest.h>

#include <chrono>

#include "formats/MultipartForm.h"
#include "host/runtime/dom/WebNavigation.h"
#include "idl/nsIWebNavRequestor.h"
#include "platform/Services.h"
#include "shell/BrowserWindowTask.h"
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
  std::vector<std::string> names;
  const std::string marker = "name=\"";
  for (size_t at = 0; (at = aBody.find(marker, at)) != std::string::npos;) {
    at += marker.size();
    names.push_back(aBody.substr(at, aBody.find('"', at) - at));
  }
  return names;
}

}  // namespace

TEST_F(E2eTest, RequestorWithItsNavigationSetLoadsAtOnce) {
  ComPtr<nsIWebNavRequestor> requestor;
  ASSERT_EQ(NS_OK, CreateInstanceByContractID("@TavloraCorp/nsWebNavRequestor;1", requestor));
  ComPtr<WebNavigation> window(new WebNavigation());
  ASSERT_EQ(NS_OK, requestor->SetWebNavigation(static_cast<nsIWebNavigation*>(window.Get())));
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(NS_OK, requestor->LoadPage(L"http://www.tavlora.test/done.php?id=x"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
  ASSERT_EQ(1u, window->loads().size());
  EXPECT_EQ(L"http://www.tavlora.test/done.php?id=x", window->loads()[0].url);
}

TEST_F(E2eTest, SlideshowImportGoesToTheSlideshowServerWithIdKeyAndCreateLast) {
  CHttpPoster poster(nullptr);
  CBrowserWindowTask task(&poster);
  TwoFields source;
  task.OpenPageWithForm(L"http://www.tavlora.test/slideshow/import.php", source);
  ASSERT_TRUE(mScripts.WaitForLoads(10000));
  ASSERT_EQ(1u, mScripts.windows().size());
  ASSERT_EQ(1u, mScripts.windows()[0].navigation->loads().size());
  const PageLoad& load = mScripts.windows()[0].navigation->loads()[0];
  // The id is "imgN/code": its server name replaces the "www" label.
  std::string url(load.url.begin(), load.url.end());
  EXPECT_EQ(0u, url.find("http://img")) << url;
  EXPECT_NE(std::string::npos, url.find(".tavlora.test/slideshow/import.php")) << url;
  EXPECT_EQ((std::vector<std::string>{"first", "second", "id", "auth_key", "create"}),
            FieldNames(load.body));
  EXPECT_EQ(0u, load.postData.find("\r\n")) << "the post data begins with the blank line";
  EXPECT_EQ(200u, load.httpStatus) << load.response;
}

TEST_F(E2eTest, NoInTheSlideshowErrorBoxPostsNoImportForm) {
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
