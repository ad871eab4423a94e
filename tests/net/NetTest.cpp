// The reference host's IO service, HTTP channels and cookie jar against the
// stand-in service: notifications on the user-interface thread, the upload
// body and method, the proxy preferences, failures, cancels and cookies.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/runtime/MessageLoop.h"
#include "host/runtime/net/HttpChannel.h"
#include "platform/ComPtr.h"
#include "platform/Services.h"
#include "platform/nsIChannel.h"
#include "platform/nsICookie.h"
#include "platform/nsICookieManager.h"
#include "platform/nsIHttpChannel.h"
#include "platform/nsIIOService.h"
#include "platform/nsIPrefBranch.h"
#include "platform/nsIPrefService.h"
#include "platform/nsISimpleEnumerator.h"
#include "platform/nsIStringInputStream.h"
#include "platform/nsIURI.h"
#include "platform/nsIUploadChannel.h"
#include "tests/support/RecordingListener.h"
#include "tests/support/StandInService.h"
#include "tests/support/TestHost.h"

namespace {

// A plain copy of one cookie's getters, so a test can compare values after the enumerator and the
// cookie objects are released.
struct CookieSeen {
  std::string host, name, value;
  bool isDomain;
};

// The service is started once for the whole suite, while each test gets a host of its own through
// mHost. What a test changes in the service therefore outlives it unless SetUp puts it back; what
// it changes in the running host ends with TearDown.
class NetTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sService = new StandInService();
    // A failed start is only noted here. SetUp then fails each test with the stored message, so no
    // test body runs against a service that is not there.
    if (!sService->Start({"--any-host"})) sStartError = sService->error();
  }
  static void TearDownTestSuite() {
    delete sService;
    sService = nullptr;
  }
  // A failed ASSERT here makes the framework skip the test body, but TearDown still runs, so
  // TearDown has to cope with a host that did not start.
  void SetUp() override {
    ASSERT_TRUE(sStartError.empty()) << sStartError;
    ASSERT_EQ(NS_OK, mHost.Start(false));
    ASSERT_EQ(NS_OK, GetServiceByContractID("@mozilla.org/network/io-service;1", mIo));
    // Faults live in the shared service: without this reset a delay or drop set by one test would
    // hit the next test that asks for the same path.
    ASSERT_TRUE(sService->ResetFaults());
  }
  void TearDown() override {
    // The IO service is released before the host that provides it quits. Left to the destructor,
    // the release would come only after Quit.
    mIo.Reset();
    mHost.Quit();
  }

  ComPtr<nsIHttpChannel> NewChannel(const std::string& aUrl) {
    ComPtr<nsIURI> uri;
    // EXPECT is used in the helpers that return a value, because ASSERT can return only from a
    // void function. A failure is recorded and the helper goes on, hence the check of uri below.
    EXPECT_EQ(NS_OK, mIo->NewURI(nsCStringContainer(aUrl), nullptr, nullptr, uri.Receive()));
    ComPtr<nsIChannel> channel;
    if (uri) {
      EXPECT_EQ(NS_OK, mIo->NewChannelFromURI(uri.Get(), channel.Receive()));
    }
    ComPtr<nsIHttpChannel> http;
    http.QueryFrom(channel.Get());
    return http;
  }

  // A POST of aBody with aType through the upload channel, then the method.
  ComPtr<nsIHttpChannel> NewPost(const std::string& aUrl, const std::string& aBody,
                                 const std::string& aType) {
    ComPtr<nsIHttpChannel> http = NewChannel(aUrl);
    if (!http) return http;
    ComPtr<nsIStringInputStream> stream;
    EXPECT_EQ(NS_OK, CreateInstanceByContractID("@mozilla.org/io/string-input-stream;1", stream));
    // The size is passed explicitly, so the body is taken by its length and not up to a
    // terminating zero.
    stream->SetData(aBody.data(), static_cast<PRInt32>(aBody.size()));
    ComPtr<nsIUploadChannel> upload;
    EXPECT_EQ(NS_OK, upload.QueryFrom(http.Get()));
    // A length of -1 leaves it to the channel to take the length from the stream itself.
    EXPECT_EQ(NS_OK, upload->SetUploadStream(stream.Get(), nsCStringContainer(aType), -1));
    // This must follow SetUploadStream, which turns the method into PUT. In the other order the
    // request would not go out as a POST.
    EXPECT_EQ(NS_OK, http->SetRequestMethod(nsCStringContainer(std::string("POST"))));
    return http;
  }

  // A request that does not end in time is dropped while its listener, on
  // the caller's stack, still lives.
  static bool WaitForStop(const RecordingListener& aListener, DWORD aTimeoutMs = 10000) {
    // Listeners are told from the message loop, so waiting has to pump it; a plain sleep would
    // never see the stop.
    if (MessageLoop::RunUntil([&] { return aListener.Stopped(); }, aTimeoutMs)) return true;
    HttpChannel::AbandonAll();
    return false;
  }

  std::vector<CookieSeen> Cookies() {
    std::vector<CookieSeen> seen;
    ComPtr<nsICookieManager> manager;
    EXPECT_EQ(NS_OK, GetServiceByContractID("@mozilla.org/cookiemanager;1", manager));
    if (!manager) return seen;
    ComPtr<nsISimpleEnumerator> cookies;
    EXPECT_EQ(NS_OK, manager->GetEnumerator(cookies.Receive()));
    PRBool more = PR_FALSE;
    // A failing HasMoreElements ends the walk just as an exhausted enumerator does, so the loop
    // cannot spin on an error.
    while (NS_SUCCEEDED(cookies->HasMoreElements(&more)) && more) {
      ComPtr<nsISupports> item;
      cookies->GetNext(item.Receive());
      ComPtr<nsICookie> cookie;
      EXPECT_EQ(NS_OK, cookie.QueryFrom(item.Get()));
      nsCStringContainer host, name, value;
      PRBool isDomain = PR_FALSE;
      cookie->GetHost(host);
      cookie->GetName(name);
      cookie->GetValue(value);
      cookie->GetIsDomain(&isDomain);
      seen.push_back({host.Str(), name.Str(), value.Str(), isDomain != PR_FALSE});
    }
    return seen;
  }

  // The returned reference is to one static string that the next call overwrites, so a caller that
  // needs the line for longer must copy it. With no log lines it is empty.
  static const std::string& LastLogLine() {
    static std::string line;
    std::vector<std::string> lines = sService->LogLines();
    line = lines.empty() ? std::string() : lines.back();
    return line;
  }

  static StandInService* sService;
  static std::string sStartError;
  // Declared before mIo, so that at destruction the interface pointer goes first and the host
  // last.
  TestHost mHost;
  ComPtr<nsIIOService> mIo;
};

StandInService* NetTest::sService = nullptr;
std::string NetTest::sStartError;

// The boundary XyZ must match the one in the content type given to NewPost. The array also holds
// the terminating zero, hence sizeof(kForm) - 1 wherever the sent length is compared: 127 bytes,
// logged as body=127.
const char kForm[] =
    "--XyZ\r\nContent-Disposition: form-data; name=\"xml\"\r\n\r\nyes\r\n"
    "--XyZ\r\nContent-Disposition: form-data; name=\"toolbar\"\r\n\r\n1\r\n--XyZ--\r\n";

TEST_F(NetTest, AsyncPostTellsTheListenerOnTheUiThreadInOrder) {
  std::string url = sService->DirectUrl("/slideshow/index.php");
  ComPtr<nsIHttpChannel> http = NewPost(url, kForm, "multipart/form-data, boundary=XyZ");
  ASSERT_TRUE(http);
  RecordingListener listener;
  ASSERT_EQ(NS_OK, http->AsyncOpen(&listener, nullptr));
  EXPECT_EQ("", listener.Names()) << "nothing is told before the message loop runs";
  PRBool pending = PR_FALSE;
  http->IsPending(&pending);
  EXPECT_TRUE(pending);
  // A second open while the first is pending is refused and must leave the first undisturbed: the
  // listener still gets a single run of events below.
  EXPECT_EQ(NS_ERROR_IN_PROGRESS, http->AsyncOpen(&listener, nullptr));

  ASSERT_TRUE(WaitForStop(listener));
  EXPECT_EQ("start data stop", listener.Names());
  for (const auto& event : listener.events) {
    SCOPED_TRACE(event.name);
    // The test's own thread pumps the message loop, so its id is the one that each notification
    // must carry, although the exchange runs on a worker.
    EXPECT_EQ(GetCurrentThreadId(), event.thread);
    EXPECT_TRUE(event.hasRequest);
  }
  EXPECT_EQ(NS_OK, listener.StopStatus());
  EXPECT_FALSE(listener.pendingAtStop);
  EXPECT_EQ(url, listener.requestName);
  EXPECT_EQ(0u, listener.offset);
  // The count announced to the listener must match the bytes it could really read.
  EXPECT_EQ(listener.body.size(), listener.count);
  EXPECT_NE(std::string::npos, listener.body.find("<auth_key>")) << listener.body;
  PRUint32 status = 0;
  EXPECT_EQ(NS_OK, http->GetResponseStatus(&status));
  EXPECT_EQ(200u, status);
  // The service read the multipart body: method, length and fields arrived.
  EXPECT_EQ("POST " + url + " 200 body=" + std::to_string(sizeof(kForm) - 1) +
                " field:xml=yes field:toolbar=1",
            LastLogLine());
}

// As an upload run does: each next request is opened from the listener of
// the one before, while that one is still being told of its answer, and
// some run side by side. Every answer reaches its own listener's steps on
// the user-interface thread, in order, and each request is ended once.
TEST_F(NetTest, RequestsOpenedFromListenersAreEachToldInOrder) {
  // Request 0 is opened by hand and the other five from data notifications, so the chain ends
  // after n=5.
  constexpr int kChained = 6;
  const std::string base = sService->DirectUrl("/slideshow/index.php");
  // The number in the query makes each URL unique. One listener serves the whole chain, and
  // NamesFor uses the URL to pick out the events of a single request.
  auto urlOf = [&](int aIndex) { return base + "?n=" + std::to_string(aIndex); };
  RecordingListener chained;
  std::vector<ComPtr<nsIHttpChannel>> channels;
  // An ASSERT in this lambda leaves only the lambda, not the test. A request that fails to open
  // then shows up again as a missing stop in the wait below.
  auto open = [&](int aIndex, RecordingListener& aListener) {
    ComPtr<nsIHttpChannel> http = NewPost(urlOf(aIndex), kForm, "multipart/form-data, boundary=XyZ");
    ASSERT_TRUE(http);
    ASSERT_EQ(NS_OK, http->AsyncOpen(&aListener, nullptr));
    channels.push_back(std::move(http));
  };
  int opened = 0;
  // The counter is raised as the argument is evaluated, before the new request is opened. The data
  // of request 4 opens request 5 and makes opened 6; the data of request 5 then opens nothing.
  chained.onEvent = [&](const RecordingListener::Event& aEvent) {
    if (aEvent.name == "data" && opened < kChained) open(opened++, chained);
  };
  open(opened++, chained);
  // Two more alongside the chain, on workers of their own.
  RecordingListener sideA, sideB;
  // The numbers 100 and 101 stay clear of the chain's 0 to 5, so the side requests have URLs of
  // their own.
  open(100, sideA);
  open(101, sideB);

  // Stops are counted for the chain because its listener sees one for each of six requests; the
  // first stop is not the end.
  ASSERT_TRUE(MessageLoop::RunUntil(
      [&] { return chained.StopCount() == kChained && sideA.Stopped() && sideB.Stopped(); },
      20000))
      << chained.Names();
  for (int i = 0; i < kChained; ++i) {
    SCOPED_TRACE(i);
    // The eight digits are the stop status in hexadecimal, and zero is NS_OK. Events of other
    // requests may fall in between, but within one URL the order must hold.
    EXPECT_EQ("start data stop(00000000)", chained.NamesFor(urlOf(i)));
  }
  // Each answer came whole: one document per request.
  size_t documents = 0;
  // Each search starts one past the last hit, so every opening tag is counted once. Six requests
  // must give six, which shows an answer that was lost or told twice.
  for (size_t at = chained.body.find("<auth_key>"); at != std::string::npos;
       at = chained.body.find("<auth_key>", at + 1))
    ++documents;
  EXPECT_EQ(static_cast<size_t>(kChained), documents) << chained.body;
  EXPECT_EQ("start data stop(00000000)", sideA.NamesFor(urlOf(100)));
  EXPECT_EQ("start data stop(00000000)", sideB.NamesFor(urlOf(101)));
  for (const RecordingListener* listener : {&chained, &sideA, &sideB})
    for (const auto& event : listener->events) EXPECT_EQ(GetCurrentThreadId(), event.thread);
}

// The method follows the upload stream: GET at first, PUT once a stream is set. This is why
// NewPost names POST last.
TEST_F(NetTest, UploadStreamMakesAPutUntilTheMethodIsSet) {
  ComPtr<nsIHttpChannel> http = NewChannel(sService->DirectUrl("/toolbar/pictures.php"));
  ASSERT_TRUE(http);
  nsCStringContainer method;
  http->GetRequestMethod(method);
  EXPECT_EQ("GET", method.Str());
  ComPtr<nsIStringInputStream> stream;
  ASSERT_EQ(NS_OK, CreateInstanceByContractID("@mozilla.org/io/string-input-stream;1", stream));
  stream->SetData("a=b", 3);
  ComPtr<nsIUploadChannel> upload;
  ASSERT_EQ(NS_OK, upload.QueryFrom(http.Get()));
  ASSERT_EQ(NS_OK, upload->SetUploadStream(stream.Get(),
                                           nsCStringContainer(std::string("text/plain")), -1));
  http->GetRequestMethod(method);
  EXPECT_EQ("PUT", method.Str());
  // A method goes into the request line as it stands, so blanks and line breaks in it would change
  // the request's structure. The channel refuses it when it is set, not when it is sent.
  EXPECT_EQ(NS_ERROR_INVALID_ARG,
            http->SetRequestMethod(nsCStringContainer(std::string("POST /x HTTP/1.0\r\n"))));
  // A line break ends a header line, so this value would send a second header X-B. The whole call
  // is refused.
  EXPECT_EQ(NS_ERROR_INVALID_ARG,
            http->SetRequestHeader(nsCStringContainer(std::string("X-A")),
                                   nsCStringContainer(std::string("1\r\nX-B: 2")), PR_FALSE));
}

TEST_F(NetTest, ProxyPreferencesCarryEveryHostToTheService) {
  sService->UseAsProxy();
  RecordingListener listener;
  // Names under .test do not exist in public DNS, so an answer can come only if the channel hands
  // the request to the proxy instead of resolving the host itself.
  ComPtr<nsIHttpChannel> http = NewPost("http://www.tavlora.test/slideshow/index.php", kForm,
                                        "multipart/form-data, boundary=XyZ");
  ASSERT_TRUE(http);
  ASSERT_EQ(NS_OK, http->AsyncOpen(&listener, nullptr));
  ASSERT_TRUE(WaitForStop(listener));
  EXPECT_EQ("start data stop", listener.Names());
  // A proxied request is logged with its full target, including port 80, which the URL above
  // leaves out.
  EXPECT_EQ("POST http://www.tavlora.test:80/slideshow/index.php 200 body=" +
                std::to_string(sizeof(kForm) - 1) + " field:xml=yes field:toolbar=1",
            LastLogLine());
}

TEST_F(NetTest, NetworkFailuresEndInAFailureStatus) {
  // A port that nobody listens on: the service's, after it stopped.
  StandInService stopped;
  ASSERT_TRUE(stopped.Start()) << stopped.error();
  std::string refusedUrl = stopped.DirectUrl("/");
  stopped.Stop();
  // The fault is set without a count and stays in force, so it meets both the asynchronous and the
  // blocking request to this path below.
  ASSERT_TRUE(sService->SetFault("/transload.php", "drop"));

  struct Case {
    const char* name;
    std::string url;
    nsresult status;
  } cases[] = {
      {"refused", refusedUrl, NS_ERROR_CONNECTION_REFUSED},
      {"dropped", sService->DirectUrl("/transload.php"), NS_ERROR_NET_RESET},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    RecordingListener listener;
    ComPtr<nsIHttpChannel> http = NewPost(row.url, "url=x", "application/x-www-form-urlencoded");
    ASSERT_TRUE(http);
    ASSERT_EQ(NS_OK, http->AsyncOpen(&listener, nullptr));
    ASSERT_TRUE(WaitForStop(listener));
    // A start is told even if no connection was made, so a listener can rely on a stop following a
    // start. Only the data step is missing.
    EXPECT_EQ("start stop", listener.Names());
    EXPECT_EQ(row.status, listener.StopStatus());
    nsresult status = NS_OK;
    http->GetStatus(&status);
    EXPECT_EQ(row.status, status);

    // A channel can be opened only once, so the blocking case needs a new one. The same failure
    // now comes back from Open itself, and the answer stays null.
    ComPtr<nsIHttpChannel> blocking = NewPost(row.url, "url=x", "text/plain");
    ComPtr<nsIInputStream> answer;
    EXPECT_EQ(row.status, blocking->Open(answer.Receive()));
    EXPECT_FALSE(answer);
  }
}

TEST_F(NetTest, CancelEndsTheRequestAtOnceWithTheCancelStatus) {
  ASSERT_TRUE(sService->SetFault("/toolbar/pictures.php", "delay:1500"));
  RecordingListener listener;
  ComPtr<nsIHttpChannel> http = NewChannel(sService->DirectUrl("/toolbar/pictures.php"));
  ASSERT_EQ(NS_OK, http->AsyncOpen(&listener, nullptr));
  DWORD started = GetTickCount();
  EXPECT_EQ(NS_OK, http->Cancel(NS_BINDING_ABORTED));
  EXPECT_EQ("", listener.Names()) << "the end is told from the message loop";
  ASSERT_TRUE(WaitForStop(listener));
  // The bound lies below the 1500 ms delay, so passing it proves that the stop did not wait for
  // the service. The unsigned difference stays right even if the tick count wraps.
  EXPECT_LT(GetTickCount() - started, 1000u) << "no wait for the answer";
  EXPECT_EQ("start stop", listener.Names());
  EXPECT_EQ(NS_BINDING_ABORTED, listener.StopStatus());
  // The late answer changes nothing.
  MessageLoop::RunUntil([] { return false; }, 1800);
  // The loop has by now run for another 1800 ms, longer than the delay, so a late answer had its
  // chance to add a data or a second stop.
  EXPECT_EQ("start stop", listener.Names());
  EXPECT_EQ(NS_OK, http->Cancel(NS_BINDING_ABORTED)) << "a finished request";
}

// The host's own limit on an exchange, whatever WinHTTP does meanwhile (under
// Wine a peer that never answers is waited on for good).
TEST_F(NetTest, AnExchangeThatOutlivesItsDeadlineEndsInATimeout) {
  ASSERT_TRUE(sService->SetFault("/toolbar/pictures.php", "delay:4000"));
  ComPtr<nsIPrefService> prefs;
  ASSERT_EQ(NS_OK, GetServiceByContractID("@mozilla.org/preferences-service;1", prefs));
  ComPtr<nsIPrefBranch> http;
  ASSERT_EQ(NS_OK, prefs->GetBranch("network.http.", http.Receive()));
  // The limit is in seconds, and the branch prefix makes the full name
  // network.http.exchange_timeout. One second is well short of the 4 s delay, so the deadline must
  // strike first.
  ASSERT_EQ(NS_OK, http->SetIntPref("exchange_timeout", 1));
  const std::string url = sService->DirectUrl("/toolbar/pictures.php");
  // Both ways of opening must keep the deadline: AsyncOpen reports it through the stop status,
  // Open through its return value.
  for (bool blocking : {false, true}) {
    SCOPED_TRACE(blocking ? "Open" : "AsyncOpen");
    ComPtr<nsIHttpChannel> channel = NewChannel(url);
    ASSERT_TRUE(channel);
    DWORD started = GetTickCount();
    nsresult status = NS_OK;
    if (blocking) {
      ComPtr<nsIInputStream> answer;
      status = channel->Open(answer.Receive());
      EXPECT_FALSE(answer);
    } else {
      RecordingListener listener;
      ASSERT_EQ(NS_OK, channel->AsyncOpen(&listener, nullptr));
      ASSERT_TRUE(WaitForStop(listener));
      EXPECT_EQ("start stop", listener.Names());
      status = listener.StopStatus();
    }
    DWORD took = GetTickCount() - started;
    EXPECT_EQ(NS_ERROR_NET_TIMEOUT, status);
    // The lower bound shows that the request really waited for its limit and did not fail early;
    // 900 instead of 1000 leaves room for the coarse tick count.
    EXPECT_GE(took, 900u);
    EXPECT_LT(took, 3000u) << "the answer comes after 4 s";
  }
}

// A cancelled exchange lets its worker go at once: nothing waits for the
// answer that the service would give much later, not even the shutdown.
TEST_F(NetTest, ACancelledExchangeDoesNotHoldTheShutdown) {
  // The last argument makes this a one-time fault: the service drops it from its list once a
  // request takes it, which the polling below relies on.
  ASSERT_TRUE(sService->SetFault("/toolbar/pictures.php", "delay:8000", 1));
  RecordingListener listener;
  ComPtr<nsIHttpChannel> http = NewChannel(sService->DirectUrl("/toolbar/pictures.php"));
  ASSERT_EQ(NS_OK, http->AsyncOpen(&listener, nullptr));
  // The service takes a one-time fault when the request reaches it.
  auto faultTaken = [] {
    std::string faults;
    RawHttp(sService->port(), L"GET", L"/_control/faults", std::string(), std::wstring(),
            &faults);
    return faults.find("/toolbar/pictures.php") == std::string::npos;
  };
  // Sleep does not pump messages, so the request gets to the service by its worker alone.
  // Cancelling before it arrived would not test an exchange that is already waiting for its
  // answer.
  for (DWORD started = GetTickCount(); !faultTaken() && GetTickCount() - started < 5000;)
    Sleep(10);
  ASSERT_TRUE(faultTaken()) << "the request never reached the service";
  EXPECT_EQ(NS_OK, http->Cancel(NS_BINDING_ABORTED));
  ASSERT_TRUE(WaitForStop(listener));
  EXPECT_EQ(NS_BINDING_ABORTED, listener.StopStatus());
  // The test lets go of the channel and the IO service before it stops the host. TearDown repeats
  // both the Reset and the Quit, so each must bear a second call.
  http.Reset();
  mIo.Reset();
  DWORD started = GetTickCount();
  mHost.Quit();
  // A shutdown that waited for the worker's answer would take most of the 8 s delay, far beyond
  // this bound.
  EXPECT_LT(GetTickCount() - started, 1500u);
}

// A failure code returned from a notification becomes the stop status and skips what is still to
// come: after a failed start no data is told. In the third case the listener returns NS_OK but
// cancels, and the status is the one given to Cancel. NS_ERROR_ABORT and NS_BINDING_ABORTED are
// different codes, so the table tells the two ways apart.
TEST_F(NetTest, ListenerFailuresCancelTheRestOfTheRequest) {
  struct Case {
    const char* name;
    nsresult start, data;
    bool cancelInData;
    const char* names;
    nsresult stop;
  } cases[] = {
      {"start fails", NS_ERROR_FAILURE, NS_OK, false, "start stop", NS_ERROR_FAILURE},
      {"data fails", NS_OK, NS_ERROR_ABORT, false, "start data stop", NS_ERROR_ABORT},
      {"cancel in data", NS_OK, NS_OK, true, "start data stop", NS_BINDING_ABORTED},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    RecordingListener listener;
    listener.startResult = row.start;
    listener.dataResult = row.data;
    listener.cancelInData = row.cancelInData;
    ComPtr<nsIHttpChannel> http = NewChannel(sService->DirectUrl("/toolbar/pictures.php"));
    ASSERT_EQ(NS_OK, http->AsyncOpen(&listener, nullptr));
    ASSERT_TRUE(WaitForStop(listener));
    EXPECT_EQ(row.names, listener.Names());
    EXPECT_EQ(row.stop, listener.StopStatus());
  }
}

TEST_F(NetTest, OpenBlocksAndReturnsTheAnswer) {
  ComPtr<nsIHttpChannel> http = NewPost(sService->DirectUrl("/slideshow/index.php"), kForm,
                                        "multipart/form-data, boundary=XyZ");
  ComPtr<nsIInputStream> answer;
  ASSERT_EQ(NS_OK, http->Open(answer.Receive()));
  ASSERT_TRUE(answer);
  PRUint32 available = 0;
  // Open returns with the whole answer at hand, so one Available and one Read fetch all of it.
  answer->Available(&available);
  std::string body(available, '\0');
  PRUint32 read = 0;
  answer->Read(&body[0], available, &read);
  EXPECT_EQ(available, read);
  EXPECT_NE(std::string::npos, body.find("<id>img")) << body;
  ComPtr<nsIInputStream> again;
  // A finished channel cannot be used again. The code differs from the NS_ERROR_IN_PROGRESS that a
  // second open gets while the first still runs.
  EXPECT_EQ(NS_ERROR_ALREADY_OPENED, http->Open(again.Receive()));
}

TEST_F(NetTest, AnswerCookiesAreKeptAndSentBack) {
  sService->UseAsProxy();
  // The steps share one cookie jar and depend on their order. The login request carries no cookie
  // yet; its answer sets one on reg that www and the bare domain then get too. The logout request
  // still carries it, as only its answer removes it, and the last request goes without.
  struct Step {
    const char* url;
    const char* user;  // who the service saw
  } steps[] = {
      {"http://reg.tavlora.test/v_images.php?login=ann", ""},
      {"http://www.tavlora.test/toolbar/pictures.php", " user=ann"},
      {"http://tavlora.test/toolbar/pictures.php", " user=ann"},
      {"http://reg.tavlora.test/v_images.php?logout=1", " user=ann"},
      {"http://www.tavlora.test/toolbar/pictures.php", ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.url);
    RecordingListener listener;
    ComPtr<nsIHttpChannel> http = NewChannel(step.url);
    ASSERT_EQ(NS_OK, http->AsyncOpen(&listener, nullptr));
    ASSERT_TRUE(WaitForStop(listener));
    EXPECT_EQ(NS_OK, listener.StopStatus());
    std::string line = LastLogLine();
    // " body=0" is 7 characters long, so this takes what follows it: a line ending in "body=0
    // user=ann" gives " user=ann", and one ending in "body=0" gives an empty string.
    EXPECT_EQ(step.user, line.substr(line.find(" body=0") + 7)) << line;
    if (std::string(step.url).find("login=") != std::string::npos) {
      std::vector<CookieSeen> cookies = Cookies();
      ASSERT_EQ(1u, cookies.size());
      EXPECT_EQ(".tavlora.test", cookies[0].host);
      EXPECT_EQ("vazizive_session", cookies[0].name);
      EXPECT_EQ("ann", cookies[0].value);
      EXPECT_TRUE(cookies[0].isDomain);
    }
  }
  EXPECT_TRUE(Cookies().empty()) << "the sign-out cookie removed it";
}

// The counterpart of the domain cookie above: the stored host is the bare address without a
// leading dot, and isDomain is false.
TEST_F(NetTest, CookiesFromADirectAnswerBelongToItsHostOnly) {
  RecordingListener listener;
  ComPtr<nsIHttpChannel> http = NewChannel(sService->DirectUrl("/v_images.php?login=bo"));
  ASSERT_EQ(NS_OK, http->AsyncOpen(&listener, nullptr));
  ASSERT_TRUE(WaitForStop(listener));
  std::vector<CookieSeen> cookies = Cookies();
  ASSERT_EQ(1u, cookies.size());
  EXPECT_EQ("127.0.0.1", cookies[0].host);
  EXPECT_FALSE(cookies[0].isDomain);

  ComPtr<nsICookieManager> manager;
  ASSERT_EQ(NS_OK, GetServiceByContractID("@mozilla.org/cookiemanager;1", manager));
  EXPECT_EQ(NS_OK, manager->RemoveAll());
  EXPECT_TRUE(Cookies().empty());
}

// Against the base, "/x.php" keeps host and port 8080, "c.php" replaces only b.php and loses the
// query, and "//reg.tavlora.test/" keeps nothing but the scheme, so the port goes too. The ftp
// address has a scheme of its own and ignores the base.
TEST_F(NetTest, NewUriReadsRelativeSpecsAgainstTheBase) {
  ComPtr<nsIURI> base;
  ASSERT_EQ(NS_OK, mIo->NewURI(nsCStringContainer(std::string("http://www.tavlora.test:8080/a/b.php?q=1")),
                               nullptr, nullptr, base.Receive()));
  struct Case {
    const char* url;
    const char* expected;
  } cases[] = {
      {"/x.php", "http://www.tavlora.test:8080/x.php"},
      {"c.php", "http://www.tavlora.test:8080/a/c.php"},
      {"//reg.tavlora.test/", "http://reg.tavlora.test/"},
      {"ftp://h/f", "ftp://h/f"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.url);
    ComPtr<nsIURI> uri;
    ASSERT_EQ(NS_OK, mIo->NewURI(nsCStringContainer(std::string(row.url)), nullptr, base.Get(),
                                 uri.Receive()));
    nsCStringContainer url;
    uri->GetSpec(url);
    EXPECT_EQ(row.expected, url.Str());
  }
  ComPtr<nsIURI> relative;
  // With no base there is nothing to complete a relative spec with, so it is an error and not a
  // guess.
  EXPECT_EQ(NS_ERROR_MALFORMED_URI, mIo->NewURI(nsCStringContainer(std::string("x.php")), nullptr,
                                                nullptr, relative.Receive()));
  ComPtr<nsIURI> ftp;
  ASSERT_EQ(NS_OK, mIo->NewURI(nsCStringContainer(std::string("ftp://h/f")), nullptr, nullptr,
                               ftp.Receive()));
  ComPtr<nsIChannel> channel;
  // An ftp address is a valid URI, as the call above shows; the scheme is refused only when a
  // channel is asked for.
  EXPECT_EQ(NS_ERROR_UNKNOWN_PROTOCOL, mIo->NewChannelFromURI(ftp.Get(), channel.Receive()));
}

}  // namespace
