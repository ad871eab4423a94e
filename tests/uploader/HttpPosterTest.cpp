// CHttpPoster through the reference host to the stand-in service: the content
// type taken from the form's header text, the notifications of PostAsync,
// failures, cancels of the current request, PostSync's answer texts.
#include <windows.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "ServiceConfig.h"
#include "formats/DiskFile.h"
#include "formats/MultipartForm.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/net/HttpChannel.h"
#include "platform/ComPtr.h"
#include "platform/Services.h"
#include "platform/nsICookie.h"
#include "platform/nsICookieManager.h"
#include "platform/nsIPrefBranch.h"
#include "platform/nsIPrefService.h"
#include "platform/nsISimpleEnumerator.h"
#include "platform/nsMemory.h"
#include "tests/support/RecordingListener.h"
#include "tests/support/StandInService.h"
#include "tests/support/StandInServiceSuite.h"
#include "tests/support/TestHost.h"
#include "uploader/HttpPoster.h"
#include "win/ScopedHandle.h"
#include "win/ScopedVariant.h"

namespace {

// Widens char by char, which suits the plain ASCII of the URLs and header texts used here; it
// decodes no multi-byte text.
std::wstring Wide(const std::string& aText) { return std::wstring(aText.begin(), aText.end()); }

// A form with the fields, and its body and header as the strategies pass them.
struct Form {
  // Adds the fields in the order of the list, which is the order the service logs them in, and
  // leaves body and header ready to post.
  explicit Form(std::initializer_list<std::pair<const char*, const char*>> aFields) {
    for (const auto& field : aFields) form.AddField(field.first, field.second);
    Finish();
  }
  // Adds a file part with the content of the file at aPath.
  void AddFile(const char* aName, const std::wstring& aPath) {
    CDiskFile file;
    // The wide path is narrowed char by char, so it has to be ASCII for the file to be found.
    EXPECT_TRUE(file.OpenForReading(std::string(aPath.begin(), aPath.end())));
    form.AddFile(aName, file, "image/jpeg");
    Finish();
  }
  // Body and header are results taken from the form at one moment. AddFile has to run this again
  // after adding its part; otherwise a post would send the old body without the file.
  void Finish() {
    EXPECT_EQ(S_OK, form.GetBodyArray(body.Receive()));
    header = win::ScopedVariant::FromText(Wide(form.GetHeaderText()));
  }
  // Open to the tests, so that they can compare the length of the body with the one the service
  // logged.
  CMultipartForm form;
  win::ScopedVariant body;
  win::ScopedVariant header;
};

// The uploader's routing of its poster's notifications: every stop is told
// to the poster, after noting how it stood for the run ("current": its
// failure counts; "cancelled"; "replaced" by a later post).
class RoutingListener final : public nsIStreamListener {
 public:
  // The answer comes from recorded, so a pointer got this way leads there and not to the
  // OnStopRequest below. The routing works for the pointer handed to the poster's constructor.
  NS_IMETHOD QueryInterface(const nsIID& aIID, void** aResult) override {
    return recorded.QueryInterface(aIID, aResult);
  }
  // This object has no count of its own. The tests keep it on their stack, and it must outlive the
  // requests that report to it.
  NS_IMETHOD_(PRUint32) AddRef() override { return recorded.AddRef(); }
  NS_IMETHOD_(PRUint32) Release() override { return recorded.Release(); }
  NS_IMETHOD OnStartRequest(nsIRequest* aRequest, nsISupports* aContext) override {
    return recorded.OnStartRequest(aRequest, aContext);
  }
  NS_IMETHOD OnDataAvailable(nsIRequest* aRequest, nsISupports* aContext, nsIInputStream* aStream,
                             PRUint32 aOffset, PRUint32 aCount) override {
    return recorded.OnDataAvailable(aRequest, aContext, aStream, aOffset, aCount);
  }
  // The order matters. How the request stands is asked first, because OnRequestStopped may clear
  // the mark. The stop is recorded last, so that a test waiting for StopCount finds the entry in
  // stops already made.
  NS_IMETHOD OnStopRequest(nsIRequest* aRequest, nsISupports* aContext, nsresult aStatus) override {
    nsCStringContainer name;
    // Without a request the name stays empty and the entry holds just the standing.
    if (aRequest) aRequest->GetName(name);
    const bool current = poster->IsCurrentRequest(aRequest);
    const bool markedBefore = poster->IsCancelled();
    poster->OnRequestStopped(aRequest);
    // The stop of the request the mark belongs to clears it.
    const bool cleared = markedBefore && !poster->IsCancelled();
    // "current" is tested first. A cancelled request can therefore come out as "cancelled" only if
    // IsCurrentRequest has denied it, even when no later post took its place.
    const char* standing = current ? "current" : cleared ? "cancelled" : "replaced";
    stops.push_back(name.Str() + " " + standing);
    return recorded.OnStopRequest(aRequest, aContext, aStatus);
  }

  // Set after construction, because the poster's constructor already needs the listener. It must
  // be set before the first post, as OnStopRequest uses it unchecked.
  CHttpPoster* poster = nullptr;
  RecordingListener recorded;
  // One entry for each stop in the order of arrival: the request's name, a space and its standing.
  std::vector<std::string> stops;
};

// Each test gets its own host, while the service is shared through a static pointer, so its state
// has to be put back before each test.
class HttpPosterTest : public StandInServiceSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStartError.empty()) << sStartError;
    ASSERT_EQ(NS_OK, mHost.Start(false));
    // Requests for the test domain go to the service as their HTTP proxy, so these host names need
    // no server of their own.
    sService->UseAsProxy();
    // A fault that an earlier test set but did not use up would otherwise hit this test's
    // requests.
    ASSERT_TRUE(sService->ResetFaults());
  }
  void TearDown() override { mHost.Quit(); }

  // Requests that have not ended in time are dropped while their listeners,
  // on the caller's stack, still live.
  static bool WaitFor(const std::function<bool()>& aDone, DWORD aTimeoutMs = 10000) {
    // The notifications are delivered by the loop run here, so nothing arrives between a post and
    // the wait that follows it.
    if (MessageLoop::RunUntil(aDone, aTimeoutMs)) return true;
    HttpChannel::AbandonAll();
    return false;
  }
  // Gives an empty text when nothing was logged. A test that looks for a prefix then fails with a
  // message, where back() on an empty vector would be undefined.
  static std::string LastLogLine() {
    std::vector<std::string> lines = sService->LogLines();
    return lines.empty() ? std::string() : lines.back();
  }

  TestHost mHost;
};

// The label "Content-type: " is 14 characters long, and the two characters before "Content-length"
// are dropped as the line end, whatever they are. The type thus starts at 14 and has the length
// line's position less 16 characters: text/plain puts that line at 26 and gives 10, "ab\r" puts it
// at 17 and gives 1, the "a". At 16 nothing is left, and at 15 the count would be negative, so
// both give an empty type. The search for the length line minds the case.
TEST(ContentTypeFromHeaderText, KeepsWhatStandsBetweenTheLabelAndTheLengthLine) {
  CMultipartForm form;
  form.AddField("xml", "yes");
  // Built from the form's own boundary, so the first row fails if the header names a different one
  // from the form.
  const std::string formType = "multipart/form-data, boundary=" + form.boundary();
  struct Case {
    const char* name;
    std::string header;
    std::string type;
  } cases[] = {
      {"the form's header", form.GetHeaderText(), formType},
      {"other length", "Content-type: text/plain\r\nContent-length: 123456\r\n", "text/plain"},
      {"no Content-length", "Content-type: text/plain\r\n", ""},
      {"lower-case length", "Content-type: text/plain\r\ncontent-length: 3\r\n", ""},
      {"length 15 in", "Content-type: \rContent-length: 3\r\n", ""},
      {"length 16 in", "Content-type: a\rContent-length: 3\r\n", ""},
      {"length 17 in", "Content-type: ab\rContent-length: 3\r\n", "a"},
      {"length first", "Content-length: 3\r\nContent-type: text/plain\r\n", ""},
      {"empty", "", ""},
  };
  for (const Case& row : cases) {
    // Puts the row's name into the message of a failure, since all rows share the same lines.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.type, ContentTypeFromHeaderText(row.header));
  }
}

// Two starts are expected. The first comes from the poster inside PostAsync and carries no
// request; the second is the request's own and comes from the message loop, like the data and the
// stop.
TEST_F(HttpPosterTest, PostAsyncTellsTheListenerAtOnceThenOnTheUiThread) {
  RecordingListener listener;
  CHttpPoster poster(&listener);
  const std::string url = TAVLORA_SLIDESHOW_CREATE_URL;
  {
    // The form lives for this block only. A request that still referred to its variants after
    // PostAsync returned would read freed memory.
    Form form({{"xml", "yes"}, {"toolbar", "1"}});
    ASSERT_EQ(NS_OK, poster.PostAsync(Wide(url).c_str(), form.body.Get(), form.header.Get()));
    // The caller's array goes away before the request is sent.
  }
  ASSERT_EQ("start", listener.Names()) << "the poster's own start, before any answer";
  EXPECT_FALSE(listener.events[0].hasRequest);
  ASSERT_TRUE(WaitFor([&] { return listener.Stopped(); }));
  EXPECT_EQ("start start data stop", listener.Names());
  // Every notification comes on the thread that posted, which is why the listener's fields can be
  // read here without a lock.
  for (const auto& event : listener.events) EXPECT_EQ(GetCurrentThreadId(), event.thread);
  EXPECT_EQ(NS_OK, listener.StopStatus());
  EXPECT_EQ(url, listener.requestName);
  EXPECT_NE(std::string::npos, listener.body.find("<auth_key>")) << listener.body;
  // A multipart POST whose boundary the service understood.
  const std::string line = LastLogLine();
  // Comparing with 0 demands that the line begins with this text; a text found later in the line,
  // or not at all, fails.
  EXPECT_EQ(0u, line.find("POST http://www.tavlora.test:80/slideshow/index.php 200 ")) << line;
  // The service could list the fields only because the boundary in the content type matched the
  // one in the body.
  EXPECT_NE(std::string::npos, line.find(" field:xml=yes field:toolbar=1")) << line;
  EXPECT_FALSE(poster.IsCancelled());
}

// Both headers give an empty content type. The first has no length line; in the second it starts
// at 16, directly after the 14 characters of the label and the line end, which leaves 16 - 16 = 0
// characters. The post must go out all the same.
TEST_F(HttpPosterTest, HeaderTextWithoutAUsableLengthStillSends) {
  struct Case {
    const char* name;
    std::string header;
  } cases[] = {
      {"no Content-length", "Content-type: multipart/form-data, boundary=X\r\n"},
      {"Content-length too early", "Content-type: \r\nContent-length: 9\r\n"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    RecordingListener listener;
    CHttpPoster poster(&listener);
    Form form({{"xml", "yes"}});
    // Takes the place of the form's own header; the body posted is still the form's.
    const win::ScopedVariant header = win::ScopedVariant::FromText(Wide(row.header));
    ASSERT_EQ(NS_OK, poster.PostAsync(Wide(TAVLORA_SLIDESHOW_CREATE_URL).c_str(), form.body.Get(),
                                      header.Get()));
    ASSERT_TRUE(WaitFor([&] { return listener.Stopped(); }));
    EXPECT_EQ(NS_OK, listener.StopStatus());
    // Sent with its whole body, which the service cannot read as a form.
    const std::string line = LastLogLine();
    EXPECT_EQ(0u, line.find("POST http://www.tavlora.test:80/slideshow/index.php ")) << line;
    EXPECT_NE(std::string::npos, line.find(" body=" + std::to_string(form.form.body().length())))
        << line;
    // With no content type the service has no boundary to split the body at, so no field may show
    // up.
    EXPECT_EQ(std::string::npos, line.find("field:")) << line;
  }
}

// The header must hold a text. Any start told before the exception would leave the listener
// waiting for a stop that never comes, so the check has to precede the first notification.
TEST_F(HttpPosterTest, HeaderThatIsNoTextRaises) {
  RecordingListener listener;
  CHttpPoster poster(&listener);
  Form form({{"xml", "yes"}});
  win::ScopedVariant header;
  // VT_NULL owns no memory, so setting the type alone makes a complete variant.
  V_VT(header.Receive()) = VT_NULL;
  EXPECT_THROW(
      poster.PostAsync(Wide(TAVLORA_SLIDESHOW_CREATE_URL).c_str(), form.body.Get(), header.Get()),
      std::invalid_argument);
  EXPECT_EQ("", listener.Names());
}

TEST_F(HttpPosterTest, RefusedConnectionArrivesAsAFailureStatus) {
  // Started just to get an address and then stopped, so that nothing listens there and a
  // connection is refused.
  StandInService stopped;
  ASSERT_TRUE(stopped.Start()) << stopped.error();
  const std::string url = stopped.DirectUrl("/");
  stopped.Stop();
  ComPtr<nsIPrefService> prefs;
  ASSERT_EQ(NS_OK, GetServiceByContractID("@mozilla.org/preferences-service;1", prefs));
  ComPtr<nsIPrefBranch> proxy;
  // The branch's root is put before the names asked of it, so "http" below means
  // network.proxy.http.
  ASSERT_EQ(NS_OK, prefs->GetBranch("network.proxy.", proxy.Receive()));
  // SetUp made the shared service the proxy. With that still in place the connection would be made
  // to the proxy, which is running, and not be refused.
  proxy->ClearUserPref("http");  // direct

  RecordingListener listener;
  CHttpPoster poster(&listener);
  Form form({{"xml", "yes"}});
  ASSERT_EQ(NS_OK, poster.PostAsync(Wide(url).c_str(), form.body.Get(), form.header.Get()));
  ASSERT_TRUE(WaitFor([&] { return listener.Stopped(); }));
  // No data, yet the request still gives its start and its stop: a listener can rely on the pair
  // even when no connection was made.
  EXPECT_EQ("start start stop", listener.Names());
  EXPECT_EQ(NS_ERROR_CONNECTION_REFUSED, listener.StopStatus());

  char* id = nullptr;
  char* authKey = nullptr;
  // PostSync reports the refusal as the general failure, while PostAsync passes the exact status
  // on to the stop.
  EXPECT_EQ(NS_ERROR_FAILURE,
            poster.PostSync(Wide(url).c_str(), form.body.Get(), form.header.Get(), &id, &authKey));
  // After a failure both texts are null, so the caller has nothing to free.
  EXPECT_EQ(nullptr, id);
  EXPECT_EQ(nullptr, authKey);
}

TEST_F(HttpPosterTest, CancelReachesOnlyTheNewerRequest) {
  // The delay applies to the path, which both URLs share, and keeps the two requests unanswered
  // while the cancel takes effect.
  ASSERT_TRUE(sService->SetFault("/toolbar/pictures.php", "delay:700", 2));
  RoutingListener listener;
  CHttpPoster poster(&listener);
  listener.poster = &poster;
  // The queries differ only to tell the two requests apart by name in the recorded events.
  const std::string older = "http://tavlora.test/toolbar/pictures.php?older";
  const std::string newer = "http://tavlora.test/toolbar/pictures.php?newer";
  Form form({{"id[]", "i/none/x.jpg"}});
  ASSERT_EQ(NS_OK, poster.PostAsync(Wide(older).c_str(), form.body.Get(), form.header.Get()));
  // The second post makes its request the current one but does not stop the older, which runs on
  // to its normal end.
  ASSERT_EQ(NS_OK, poster.PostAsync(Wide(newer).c_str(), form.body.Get(), form.header.Get()));
  poster.Cancel();
  EXPECT_TRUE(poster.IsCancelled());

  ASSERT_TRUE(WaitFor([&] { return listener.recorded.StopCount() == 2; }));
  // 804b0002 is NS_BINDING_ABORTED. One start is listed for each URL, since the poster's own start
  // has no request and so belongs to none.
  EXPECT_EQ("start stop(804b0002)", listener.recorded.NamesFor(newer));
  EXPECT_EQ("start data stop(00000000)", listener.recorded.NamesFor(older));
  // Neither counts for a run: one was cancelled, the other replaced.
  EXPECT_EQ((std::vector<std::string>{newer + " cancelled", older + " replaced"}),
            listener.stops);
  EXPECT_FALSE(poster.IsCancelled()) << "the cancelled request has stopped";

  // With the mark gone, a further post must count as current again, even to a URL that was
  // replaced before.
  ASSERT_EQ(NS_OK, poster.PostAsync(Wide(older).c_str(), form.body.Get(), form.header.Get()));
  ASSERT_TRUE(WaitFor([&] { return listener.recorded.StopCount() == 3; }));
  EXPECT_EQ(older + " current", listener.stops.back());
}

// What a strategy does with an answer it cannot read: inside the answer's
// own notification, while that request is still pending, it cancels it and
// posts again. The mark stays with the cancelled request: the failure of
// the new one counts, and so does that of every later post.
TEST_F(HttpPosterTest, TheCancelledMarkBelongsToTheCancelledRequest) {
  // The steps are used up in the order of the requests: the first gets an answer that is not XML,
  // and the connections of the retry and the next post are dropped.
  ASSERT_TRUE(sService->SetFault("/toolbar/pictures.php", "notxml@1,drop@1,drop@1"));
  RoutingListener listener;
  CHttpPoster poster(&listener);
  listener.poster = &poster;
  const std::string rejected = "http://tavlora.test/toolbar/pictures.php?rejected";
  const std::string retry = "http://tavlora.test/toolbar/pictures.php?retry";
  const std::string next = "http://tavlora.test/toolbar/pictures.php?next";
  Form form({{"id[]", "i/none/x.jpg"}});
  bool cancelledDuringRetry = false;
  // Runs inside the notification of the data, so the nested post happens before the first request
  // has stopped. It uses the form and the poster by reference; both must live until the last wait
  // ends.
  listener.recorded.onEvent = [&](const RecordingListener::Event& aEvent) {
    // Only the first request's data triggers the retry. Without the test of the URL, an answer to
    // the retry would cancel and post again.
    if (aEvent.name == "data" && aEvent.url == rejected) {
      // The cancel has to come before the post: the other way round, the retry would be the
      // current request and would be the one cancelled.
      poster.Cancel();
      EXPECT_EQ(NS_OK, poster.PostAsync(Wide(retry).c_str(), form.body.Get(), form.header.Get()));
      // Read right after the new post, to show that posting does not clear a mark that still waits
      // for its request's stop.
      cancelledDuringRetry = poster.IsCancelled();
    }
  };
  ASSERT_EQ(NS_OK, poster.PostAsync(Wide(rejected).c_str(), form.body.Get(), form.header.Get()));
  ASSERT_TRUE(WaitFor([&] { return listener.recorded.StopCount() == 2; }));
  EXPECT_TRUE(cancelledDuringRetry) << "the cancelled request had not stopped yet";
  // The retry was posted while the mark was set and still comes out as current. Were the mark
  // taken to mean whatever request is newest, the retry's failure would be lost.
  EXPECT_EQ((std::vector<std::string>{rejected + " cancelled", retry + " current"}),
            listener.stops);
  EXPECT_NE(NS_OK, listener.recorded.StopStatus()) << "the retry was dropped";
  EXPECT_FALSE(poster.IsCancelled());

  ASSERT_EQ(NS_OK, poster.PostAsync(Wide(next).c_str(), form.body.Get(), form.header.Get()));
  ASSERT_TRUE(WaitFor([&] { return listener.recorded.StopCount() == 3; }));
  EXPECT_EQ(next + " current", listener.stops.back());
  EXPECT_NE(NS_OK, listener.recorded.StopStatus());
}

// A cancel of the current request with no post after it: its stop is the
// cancelled one's, whenever it comes.
TEST_F(HttpPosterTest, TheStopOfTheCancelledCurrentRequestDoesNotCount) {
  // The delay holds the answer back, so that the cancel meets a request that is still running.
  ASSERT_TRUE(sService->SetFault("/toolbar/pictures.php", "delay:300@1"));
  RoutingListener listener;
  CHttpPoster poster(&listener);
  listener.poster = &poster;
  const std::string url = "http://tavlora.test/toolbar/pictures.php?only";
  Form form({{"id[]", "i/none/x.jpg"}});
  ASSERT_EQ(NS_OK, poster.PostAsync(Wide(url).c_str(), form.body.Get(), form.header.Get()));
  // No post follows, so the request is still the poster's latest one. The standing "cancelled"
  // below needs IsCurrentRequest to deny it nonetheless.
  poster.Cancel();
  ASSERT_TRUE(WaitFor([&] { return listener.recorded.StopCount() == 1; }));
  EXPECT_EQ((std::vector<std::string>{url + " cancelled"}), listener.stops);
  EXPECT_FALSE(poster.IsCancelled());
}

// Success and an empty text are separate things. On NS_OK both pointers are set, to empty texts if
// the answer has no such elements; on failure both stay null.
TEST_F(HttpPosterTest, PostSyncReturnsTheAnswerTexts) {
  struct Case {
    const char* name;
    std::string url;
    const char* fault;  // on the URL's path
    nsresult result;
    bool hasId;  // a non-empty id and auth key
  } cases[] = {
      {"slideshow answer", TAVLORA_SLIDESHOW_CREATE_URL, nullptr, NS_OK, true},
      {"upload answer: no id, no auth_key", TAVLORA_UPLOAD_URL, nullptr, NS_OK, false},
      {"empty answer", TAVLORA_SLIDESHOW_CREATE_URL, "empty", NS_ERROR_FAILURE, false},
      {"not XML", TAVLORA_SLIDESHOW_CREATE_URL, "notxml", NS_ERROR_FAILURE, false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    if (row.fault) {
      ASSERT_TRUE(sService->SetFault(row.url.substr(row.url.find('/', 7)), row.fault, 1));
    }
    RecordingListener listener;
    CHttpPoster poster(&listener);
    Form form({{"xml", "yes"}});
    // An empty image: the service refuses it with an XML answer.
    TempFolder folder;
    if (row.url == TAVLORA_UPLOAD_URL) {
      // The unnamed owner closes the file at the end of this statement. The file was opened with
      // no sharing, so AddFile could not read it while this handle was open.
      win::ScopedHandle(CreateFileW(folder.File(L"empty.jpg").c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, 0, nullptr));  // made and closed
      form.AddFile("fileupload", folder.File(L"empty.jpg"));
    }
    char* id = nullptr;
    char* authKey = nullptr;
    ASSERT_EQ(row.result, poster.PostSync(Wide(row.url).c_str(), form.body.Get(), form.header.Get(),
                                          &id, &authKey));
    EXPECT_EQ("", listener.Names()) << "PostSync tells no listener";
    if (row.result != NS_OK) {
      EXPECT_EQ(nullptr, id);
      EXPECT_EQ(nullptr, authKey);
      continue;
    }
    ASSERT_NE(nullptr, id);
    ASSERT_NE(nullptr, authKey);
    if (row.hasId) {
      // The id is checked by its shape, "img" at the start and a slash somewhere, since its full
      // value is the service's choice.
      EXPECT_EQ(0, std::string(id).compare(0, 3, "img")) << id;
      EXPECT_NE(std::string::npos, std::string(id).find('/')) << id;
      EXPECT_NE("", std::string(authKey));
    } else {
      EXPECT_EQ("", std::string(id));
      EXPECT_EQ("", std::string(authKey));
    }
    // The texts are allocated for the caller, the empty ones too, and must go back to the XPCOM
    // allocator.
    nsMemory::Free(id);
    nsMemory::Free(authKey);
  }
}

TEST_F(HttpPosterTest, AnswerCookieReachesTheCookieManager) {
  RecordingListener listener;
  CHttpPoster poster(&listener);
  // The name posted here comes back as the value of the session cookie, which ties the cookie to
  // this very request.
  Form form({{"login", "kim"}});
  ASSERT_EQ(NS_OK, poster.PostAsync(Wide(TAVLORA_IMAGES_PAGE_URL).c_str(), form.body.Get(),
                                    form.header.Get()));
  ASSERT_TRUE(WaitFor([&] { return listener.Stopped(); }));
  ComPtr<nsICookieManager> manager;
  ASSERT_EQ(NS_OK, GetServiceByContractID("@mozilla.org/cookiemanager;1", manager));
  ComPtr<nsISimpleEnumerator> cookies;
  ASSERT_EQ(NS_OK, manager->GetEnumerator(cookies.Receive()));
  std::vector<std::string> seen;
  PRBool more = PR_FALSE;
  // A failing HasMoreElements ends the loop as well, so more is not trusted after an error.
  while (NS_SUCCEEDED(cookies->HasMoreElements(&more)) && more) {
    ComPtr<nsISupports> item;
    cookies->GetNext(item.Receive());
    ComPtr<nsICookie> cookie;
    // The enumerator hands out plain nsISupports, so each element has to be asked for its cookie
    // interface.
    ASSERT_EQ(NS_OK, cookie.QueryFrom(item.Get()));
    nsCStringContainer host, name, value;
    cookie->GetHost(host);
    cookie->GetName(name);
    cookie->GetValue(value);
    seen.push_back(host.Str() + " " + name.Str() + "=" + value.Str());
  }
  // The whole list is compared, so a cookie too many fails as well. The leading dot marks a cookie
  // for the domain and its subdomains.
  EXPECT_EQ((std::vector<std::string>{"." TAVLORA_SERVICE_DOMAIN " vazizive_session=kim"}), seen);
}

}  // namespace
