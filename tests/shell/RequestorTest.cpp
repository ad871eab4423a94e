// The web navigation requestor of the real DLL, with a recording window and
// plain input streams standing in for what the toolbar's scripts hand over.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/runtime/HostObject.h"
#include "host/runtime/NotImplemented.h"
#include "idl/nsIWebNavRequestor.h"
#include "platform/ComPtr.h"
#include "platform/nsIInputStream.h"
#include "platform/nsIWebNavigation.h"
#include "tests/support/ModuleComponents.h"
#include "tests/support/TestHost.h"

namespace {

// A browser window that records the loads it is asked for.
class RecordingWindow final : public HostObject<nsIWebNavigation> {
 public:
  // The interface pointers are kept without a reference and serve only for comparison, so a test
  // must keep its streams alive itself. The address is copied because the caller's buffer need not
  // outlast the call.
  struct Load {
    std::wstring uri;
    PRUint32 flags;
    nsIURI* referrer;
    nsIInputStream* postData;
    nsIInputStream* headers;
  };
  NS_IMETHOD LoadURI(const PRUnichar* aURI, PRUint32 aLoadFlags, nsIURI* aReferrer,
                     nsIInputStream* aPostData, nsIInputStream* aHeaders) override {
    // A null address is recorded as a visible text, since a std::wstring must not be built from a
    // null pointer.
    loads.push_back({aURI ? aURI : L"(null)", aLoadFlags, aReferrer, aPostData, aHeaders});
    return NS_OK;
  }
  HOST_WEB_NAVIGATION_NOT_IMPLEMENTED
  std::vector<Load> loads;
};

// Has no bytes to give: Available and Read succeed with a count of 0, which is how a stream
// reports its end. The tests need it for its interface and its identity, not for content.
class EmptyStream final : public HostObject<nsIInputStream> {
 public:
  NS_IMETHOD Close() override { return NS_OK; }
  NS_IMETHOD Available(PRUint32* aResult) override {
    *aResult = 0;
    return NS_OK;
  }
  NS_IMETHOD Read(char*, PRUint32, PRUint32* aRead) override {
    *aRead = 0;
    return NS_OK;
  }
  NS_IMETHOD IsNonBlocking(PRBool* aResult) override {
    *aResult = PR_FALSE;
    return NS_OK;
  }
  HOST_NOT_IMPLEMENTED(ReadSegments(nsWriteSegmentFun, void*, PRUint32, PRUint32*))
};

class RequestorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearToolbarRegistry();
    ASSERT_EQ(NS_OK, mHost.Start());
    // The query takes its own reference before the temporary returned by CreateComponent goes away
    // at the end of the statement.
    mRequestor.QueryFrom(CreateComponent(REQUESTOR_CONTRACTID).Get());
    ASSERT_TRUE(mRequestor);
  }
  void TearDown() override {
    // Released while the host is still up, because the release runs code inside the DLL.
    mRequestor.Reset();
    mHost.Quit();
    ClearToolbarRegistry();
  }

  // The two overloads let the tests pass a window or a stream where the requestor takes a plain
  // nsISupports, which is what makes the wrong-type cases possible.
  static nsISupports* AsSupports(nsIWebNavigation* aWindow) { return aWindow; }
  static nsISupports* AsSupports(nsIInputStream* aStream) { return aStream; }

  TestHost mHost;
  ComPtr<nsIWebNavRequestor> mRequestor;
};

// The unsigned subtraction stays right when the tick counter wraps: a start of 0xFFFFFFF0 and a
// present value of 0x10 give 0x20, or 32 ms.
DWORD ElapsedSince(DWORD aStart) { return GetTickCount() - aStart; }

TEST_F(RequestorTest, AnswersItsInterfaceAndNothingElse) {
  ComPtr<nsISupports> identity;
  EXPECT_EQ(NS_OK, identity.QueryFrom(mRequestor.Get()));
  // By the COM identity rule, asking for nsISupports has to give the same pointer each time.
  EXPECT_EQ(static_cast<nsISupports*>(mRequestor.Get()), identity.Get());
  void* result = &result;
  EXPECT_EQ(0x80004002u, mRequestor->QueryInterface(UnknownIID(), &result));
  EXPECT_EQ(nullptr, result);
  // The requestor holds a window but is not one itself, so this interface is refused as well.
  EXPECT_EQ(0x80004002u, mRequestor->QueryInterface(nsIWebNavigation::GetIID(), &result));
}

TEST_F(RequestorTest, AGivenWindowLoadsAtOnce) {
  ComPtr<RecordingWindow> window(new RecordingWindow());
  EXPECT_EQ(NS_OK, mRequestor->SetWebNavigation(AsSupports(window.Get())));
  DWORD start = GetTickCount();
  EXPECT_EQ(NS_OK, mRequestor->LoadPage(L"http://www.tavlora.test/page.php"));
  // The bound lies below the 500 ms sleep of the waiting loop, so even a single sleep would fail
  // the check.
  EXPECT_LT(ElapsedSince(start), 400u);
  ASSERT_EQ(1u, window->loads.size());
  EXPECT_EQ(L"http://www.tavlora.test/page.php", window->loads[0].uri);
  EXPECT_EQ(0u, window->loads[0].flags);
  EXPECT_EQ(nullptr, window->loads[0].referrer);
  EXPECT_EQ(nullptr, window->loads[0].postData);
  EXPECT_EQ(nullptr, window->loads[0].headers);

  ComPtr<EmptyStream> body(new EmptyStream());
  ComPtr<EmptyStream> headers(new EmptyStream());
  start = GetTickCount();
  // The window set above is still held, so a second load needs no new SetWebNavigation.
  EXPECT_EQ(NS_OK, mRequestor->LoadPageWithPost(L"http://www.tavlora.test/form.php",
                                                AsSupports(body.Get()),
                                                AsSupports(headers.Get())));
  EXPECT_LT(ElapsedSince(start), 400u);
  ASSERT_EQ(2u, window->loads.size());
  EXPECT_EQ(L"http://www.tavlora.test/form.php", window->loads[1].uri);
  EXPECT_EQ(0u, window->loads[1].flags);
  EXPECT_EQ(nullptr, window->loads[1].referrer);
  // The window must receive the very streams that were passed in, each in its own place and not
  // swapped.
  EXPECT_EQ(static_cast<nsIInputStream*>(body.Get()), window->loads[1].postData);
  EXPECT_EQ(static_cast<nsIInputStream*>(headers.Get()), window->loads[1].headers);
}

// Each row pairs one good stream with a null or an object of the wrong type, so both arguments are
// shown to be checked separately.
TEST_F(RequestorTest, PostingFailsAtOnceUnlessBothAreStreams) {
  ComPtr<RecordingWindow> window(new RecordingWindow());
  ComPtr<EmptyStream> stream(new EmptyStream());
  mRequestor->SetWebNavigation(AsSupports(window.Get()));
  struct Case {
    const char* what;
    nsISupports* postData;
    nsISupports* headers;
  };
  const Case cases[] = {
      {"headers not a stream", AsSupports(stream.Get()), AsSupports(window.Get())},
      {"post data not a stream", AsSupports(window.Get()), AsSupports(stream.Get())},
      {"no headers", AsSupports(stream.Get()), nullptr},
      {"no post data", nullptr, AsSupports(stream.Get())},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    DWORD start = GetTickCount();
    EXPECT_EQ(NS_ERROR_FAILURE,
              mRequestor->LoadPageWithPost(L"http://www.tavlora.test/", row.postData, row.headers));
    EXPECT_LT(ElapsedSince(start), 400u);
  }
  // No row may have reached the window: the arguments are checked before any load begins.
  EXPECT_EQ(0u, window->loads.size());
}

TEST_F(RequestorTest, SettingTheWindow) {
  ComPtr<RecordingWindow> window(new RecordingWindow());
  // A null result pointer is reported as an error, while having no window yet is a success with a
  // null result, as the next call shows.
  EXPECT_EQ(NS_ERROR_NULL_POINTER, mRequestor->GetWebNavigation(nullptr));
  ComPtr<nsIWebNavigation> held;
  EXPECT_EQ(NS_OK, mRequestor->GetWebNavigation(held.Receive()));
  EXPECT_EQ(nullptr, held.Get());

  EXPECT_EQ(NS_OK, mRequestor->SetWebNavigation(AsSupports(window.Get())));
  EXPECT_EQ(NS_OK, mRequestor->SetWebNavigation(nullptr));  // changes nothing
  EXPECT_EQ(NS_OK, mRequestor->GetWebNavigation(held.Receive()));
  EXPECT_EQ(static_cast<nsIWebNavigation*>(window.Get()), held.Get());

  // An object that is not a window leaves none.
  ComPtr<EmptyStream> stream(new EmptyStream());
  // The call reports success although the object is of no use, so only reading the window back
  // shows the effect. Unlike null, which keeps the old window, a wrong object drops it.
  EXPECT_EQ(NS_OK, mRequestor->SetWebNavigation(AsSupports(stream.Get())));
  EXPECT_EQ(NS_OK, mRequestor->GetWebNavigation(held.Receive()));
  EXPECT_EQ(nullptr, held.Get());
}

// Slow by nature: ten checks with 500 ms of sleep after each.
TEST_F(RequestorTest, WithoutAWindowLoadPageGivesUpAfterFiveSeconds) {
  DWORD start = GetTickCount();
  // No window was set in this test. Giving up still returns NS_OK, so a caller cannot tell from
  // the result that nothing was loaded.
  EXPECT_EQ(NS_OK, mRequestor->LoadPage(L"http://www.tavlora.test/page.php"));
  DWORD elapsed = ElapsedSince(start);
  // Ten sleeps of 500 ms make 5000 ms. The lower bound leaves room for coarse ticks and the upper
  // one for a busy machine.
  EXPECT_GE(elapsed, 4500u);
  EXPECT_LT(elapsed, 8000u);
}

}  // namespace
