// The stand-in of the toolbar's scripts answering the module's requestor
// (made from the real DLL by its contract ID): "Tavlora_AddWindow" opens a
// window whose web navigation the requestor then loads into.
#include <gtest/gtest.h>

#include <windows.h>

#include "host/runtime/MessageLoop.h"
#include "host/cli/ToolbarScripts.h"
#include "idl/nsIWebNavRequestor.h"
#include "platform/Services.h"
#include "platform/nsIObserverService.h"
#include "platform/nsIStringInputStream.h"
#include "platform/nsIWebNavigation.h"
#include "tests/pages/PagesTestSupport.h"

namespace {

// Exercises the hand-over of a window through the observer service. A test sends a notification
// with a requestor as its subject, the installed scripts object opens a window and gives its
// navigation to that requestor, and a page load then runs through that navigation and the service
// proxy. The fixture makes a fresh scripts object, observer service and requestor for each test.
// The load tests announce the requestor before they load, and wait for the loads before they read
// any result.
constexpr char kRequestorContract[] = "@TavloraCorp/nsWebNavRequestor;1";

class ToolbarScriptsTest : public ServiceFixture {
 protected:
  // The service and the host start first, because the contract IDs can only be resolved in a
  // running host.
  void SetUp() override {
    StartWithService(true);
    ASSERT_EQ(NS_OK, mScripts.Install());
    ASSERT_EQ(NS_OK, GetServiceByContractID("@mozilla.org/observer-service;1", mObservers));
    ASSERT_EQ(NS_OK, CreateInstanceByContractID(kRequestorContract, mRequestor));
  }
  // The scripts stop observing and the observer service is released while the host still runs; the
  // base class then quits it. A test may have uninstalled the scripts already, so Uninstall has to
  // bear a second call.
  void TearDown() override {
    mScripts.Uninstall();
    mObservers.Reset();
    ServiceFixture::TearDown();
  }

  // The tests read windows() straight after this returns, so they rely on observers being called
  // within NotifyObservers.
  void AnnounceWindow(nsISupports* aSubject) {
    ASSERT_EQ(NS_OK, mObservers->NotifyObservers(aSubject, "Tavlora_AddWindow", nullptr));
  }
  // What the requestor holds as its web navigation now.
  nsIWebNavigation* HeldNavigation() {
    // Null when the requestor has no window yet, which still counts as NS_OK. The local reference
    // ends on return, so callers only compare the pointer.
    ComPtr<nsIWebNavigation> held;
    EXPECT_EQ(NS_OK, mRequestor->GetWebNavigation(held.Receive()));
    return held.Get();  // the window keeps it alive
  }
  // A stream made the way the module makes its streams.
  ComPtr<nsIStringInputStream> HostStream(const std::string& aBytes) {
    // A fatal assertion needs a void function, so failures here are non-fatal and the caller
    // checks the result for null.
    ComPtr<nsIStringInputStream> stream;
    EXPECT_EQ(NS_OK, CreateInstanceByContractID("@mozilla.org/io/string-input-stream;1", stream));
    if (stream) {
      EXPECT_EQ(NS_OK, stream->SetData(aBytes.data(), static_cast<PRInt32>(aBytes.size())));
    }
    return stream;
  }

  ToolbarScripts mScripts;
  ComPtr<nsIObserverService> mObservers;
  ComPtr<nsIWebNavRequestor> mRequestor;
};

TEST_F(ToolbarScriptsTest, AddWindowHandsOverANewWindowAndLoadPageLoadsAtOnce) {
  AnnounceWindow(mRequestor.Get());
  ASSERT_EQ(1u, mScripts.windows().size());
  const OpenedWindow& window = mScripts.windows()[0];
  EXPECT_TRUE(window.handedOver);
  EXPECT_EQ(mRequestor.Get(), window.requestor.object());
  EXPECT_EQ(static_cast<nsIWebNavigation*>(window.navigation.Get()), HeldNavigation());

  const wchar_t url[] = L"http://reg.tavlora.test/v_images.php?login=bob";
  // The unsigned difference stays right even if the tick count wraps between the two readings.
  DWORD start = GetTickCount();
  EXPECT_EQ(NS_OK, mRequestor->LoadPage(url));
  DWORD elapsed = GetTickCount() - start;
  EXPECT_LT(elapsed, 400u) << "the requestor slept although the window was there";

  // LoadPage may return before the answer is in, so the load's record is read only after this
  // wait.
  ASSERT_TRUE(mScripts.WaitForLoads(10000));
  ASSERT_EQ(1u, window.navigation->loads().size());
  const PageLoad& load = window.navigation->loads()[0];
  EXPECT_EQ(url, load.url);
  EXPECT_EQ(0u, load.loadFlags);
  EXPECT_TRUE(load.referrer.empty()) << load.referrer;
  EXPECT_EQ("GET", load.method);
  EXPECT_EQ(200u, load.httpStatus);
  EXPECT_NE(std::string::npos, load.response.find("Signed in as bob")) << load.response;
}

TEST_F(ToolbarScriptsTest, LoadPageWithPostCarriesTheBodyAndTheHeaders) {
  AnnounceWindow(mRequestor.Get());
  ASSERT_EQ(1u, mScripts.windows().size());
  HandMadeForm form = PicturesForm({"i/zzzzzzzzzz/gone.jpg"});
  // The stream starts with an empty line that the content length does not count: it is two bytes
  // longer than form.body, and the recorded body is expected without them.
  ComPtr<nsIStringInputStream> postData = HostStream("\r\n" + form.body);
  ComPtr<nsIStringInputStream> headers = HostStream(form.headerText);
  ASSERT_TRUE(postData && headers);
  EXPECT_EQ(NS_OK, mRequestor->LoadPageWithPost(L"http://tavlora.test/toolbar/pictures.php",
                                                postData.Get(), headers.Get()));

  ASSERT_TRUE(mScripts.WaitForLoads(10000));
  const std::vector<PageLoad>& loads = mScripts.windows()[0].navigation->loads();
  ASSERT_EQ(1u, loads.size());
  EXPECT_EQ("POST", loads[0].method);
  EXPECT_EQ(form.headerText, loads[0].headerText);
  EXPECT_EQ(form.body, loads[0].body);
  EXPECT_EQ(200u, loads[0].httpStatus);
  EXPECT_NE(std::string::npos, loads[0].response.find("not found: i/zzzzzzzzzz/gone.jpg"))
      << loads[0].response;
  std::vector<std::string> requests = LogLinesWith("field:id[]=i/zzzzzzzzzz/gone.jpg");
  ASSERT_EQ(1u, requests.size());
  // With a start position of 0, rfind matches only at the beginning, so this is a prefix test.
  EXPECT_EQ(0u, requests[0].rfind("POST http://tavlora.test", 0)) << requests[0];
}

TEST_F(ToolbarScriptsTest, AnswerModesDecideWhenTheRequestorGetsItsWindow) {
  // Later: after the notification, from the message loop.
  mScripts.SetAnswer(ToolbarScripts::Answer::kLater, 50);
  AnnounceWindow(mRequestor.Get());
  ASSERT_EQ(1u, mScripts.windows().size());
  // The window exists at once, but its navigation is handed over only when the message loop runs.
  EXPECT_FALSE(mScripts.windows()[0].handedOver);
  EXPECT_EQ(nullptr, HeldNavigation());
  EXPECT_TRUE(MessageLoop::RunUntil([&] { return mScripts.windows()[0].handedOver; }, 3000));
  EXPECT_EQ(static_cast<nsIWebNavigation*>(mScripts.windows()[0].navigation.Get()),
            HeldNavigation());

  // Never: the window opens, the requestor is never told.
  ComPtr<nsIWebNavRequestor> second;
  // The first requestor already holds a navigation, so only a new one can show that nothing
  // arrives.
  ASSERT_EQ(NS_OK, CreateInstanceByContractID(kRequestorContract, second));
  mScripts.SetAnswer(ToolbarScripts::Answer::kNever);
  AnnounceWindow(second.Get());
  ASSERT_EQ(2u, mScripts.windows().size());
  // The condition is never true, so the loop runs its full 200, four times the delay used above,
  // and a late hand-over would show.
  MessageLoop::RunUntil([] { return false; }, 200);
  EXPECT_FALSE(mScripts.windows()[1].handedOver);
  ComPtr<nsIWebNavigation> held;
  EXPECT_EQ(NS_OK, second->GetWebNavigation(held.Receive()));
  EXPECT_FALSE(held);
}

TEST_F(ToolbarScriptsTest, NotificationsAreCountedAndOtherSubjectsOpenNoWindow) {
  // Neither null nor the observer service is a requestor: both notifications are counted, yet no
  // window opens.
  AnnounceWindow(nullptr);
  AnnounceWindow(static_cast<nsIObserverService*>(mObservers.Get()));
  EXPECT_EQ(NS_OK, mObservers->NotifyObservers(nullptr, "Tavlora_AddPaste", nullptr));
  EXPECT_EQ(NS_OK, mObservers->NotifyObservers(nullptr, "Tavlora_AddPaste", nullptr));
  EXPECT_EQ(2u, mScripts.windowNotifications());
  EXPECT_TRUE(mScripts.windows().empty());
  EXPECT_EQ(2u, mScripts.pasteNotifications());

  // After this the same calls must change nothing: the paste count stays at 2, and even a real
  // requestor gets no window.
  mScripts.Uninstall();
  EXPECT_EQ(NS_OK, mObservers->NotifyObservers(nullptr, "Tavlora_AddPaste", nullptr));
  AnnounceWindow(mRequestor.Get());
  EXPECT_EQ(2u, mScripts.pasteNotifications());
  EXPECT_TRUE(mScripts.windows().empty());
  EXPECT_EQ(nullptr, HeldNavigation());
}

}  // namespace
