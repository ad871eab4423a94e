// The upload body as the peer receives it: taken from the upload stream while
// it is sent, in several writes for a large body, from streams with and
// without segments of their own, every byte of it told as sent; a declared length the stream cannot fill;
// and requests that do not wait for one another's workers.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/runtime/MessageLoop.h"
#include "host/runtime/net/HttpChannel.h"
#include "host/runtime/net/SendProgress.h"
#include "platform/ComPtr.h"
#include "platform/Services.h"
#include "platform/nsIChannel.h"
#include "platform/nsIHttpChannel.h"
#include "platform/nsIIOService.h"
#include "platform/nsIStringInputStream.h"
#include "platform/nsIURI.h"
#include "platform/nsIUploadChannel.h"
#include "tests/e2e/CannedHttpServer.h"
#include "tests/support/RecordingListener.h"
#include "tests/support/StandInService.h"
#include "tests/support/TestHost.h"

namespace {

// A stream of this test's own, which has no segments to hand out: the host
// must read it through Read.
class ReadOnlyStream final : public nsIInputStream {
 public:
  explicit ReadOnlyStream(std::string aData) : mData(std::move(aData)) {}

  NS_IMETHOD QueryInterface(const nsIID& aIID, void** aResult) override {
    if (!aResult) return NS_ERROR_NULL_POINTER;
    *aResult = nullptr;
    if (!aIID.Equals(nsIInputStream::GetIID()) && !aIID.Equals(nsISupports::GetIID()))
      return NS_NOINTERFACE;
    *aResult = static_cast<nsIInputStream*>(this);
    AddRef();
    return NS_OK;
  }
  NS_IMETHOD_(PRUint32) AddRef() override { return InterlockedIncrement(&mRefCount); }
  NS_IMETHOD_(PRUint32) Release() override {
    const LONG count = InterlockedDecrement(&mRefCount);
    if (count == 0) delete this;
    return static_cast<PRUint32>(count);
  }
  NS_IMETHOD Close() override { return NS_OK; }
  NS_IMETHOD Available(PRUint32* aResult) override {
    *aResult = static_cast<PRUint32>(mData.size() - mOffset);
    return NS_OK;
  }
  NS_IMETHOD Read(char* aBuffer, PRUint32 aCount, PRUint32* aRead) override {
    // Short reads, as a file or pipe may give.
    const size_t count = std::min<size_t>({aCount, mData.size() - mOffset, 5000});
    mData.copy(aBuffer, count, mOffset);
    mOffset += count;
    *aRead = static_cast<PRUint32>(count);
    return NS_OK;
  }
  NS_IMETHOD ReadSegments(nsWriteSegmentFun, void*, PRUint32, PRUint32*) override {
    return NS_ERROR_NOT_IMPLEMENTED;
  }
  NS_IMETHOD IsNonBlocking(PRBool* aResult) override {
    *aResult = PR_TRUE;
    return NS_OK;
  }

 private:
  ~ReadOnlyStream() = default;
  std::string mData;
  size_t mOffset = 0;
  volatile LONG mRefCount = 0;
};

// Bytes that show a lost, doubled or reordered chunk.
std::string Pattern(size_t aSize) {
  std::string bytes(aSize, '\0');
  for (size_t i = 0; i < aSize; ++i) bytes[i] = static_cast<char>((i * 7 + i / 65536) & 0xFF);
  return bytes;
}

class UploadBodyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NS_OK, mHost.Start(false));
    ASSERT_EQ(NS_OK, GetServiceByContractID("@mozilla.org/network/io-service;1", mIo));
  }
  void TearDown() override {
    mIo.Reset();
    mHost.Quit();
  }

  ComPtr<nsIHttpChannel> NewPost(const std::string& aUrl, nsIInputStream* aBody,
                                 PRInt32 aLength = -1) {
    ComPtr<nsIURI> uri;
    EXPECT_EQ(NS_OK, mIo->NewURI(nsCStringContainer(aUrl), nullptr, nullptr, uri.Receive()));
    ComPtr<nsIChannel> channel;
    if (uri) {
      EXPECT_EQ(NS_OK, mIo->NewChannelFromURI(uri.Get(), channel.Receive()));
    }
    ComPtr<nsIHttpChannel> http;
    http.QueryFrom(channel.Get());
    ComPtr<nsIUploadChannel> upload;
    if (!http || NS_FAILED(upload.QueryFrom(http.Get()))) return ComPtr<nsIHttpChannel>();
    EXPECT_EQ(NS_OK, upload->SetUploadStream(
                         aBody, nsCStringContainer(std::string("application/octet-stream")),
                         aLength));
    EXPECT_EQ(NS_OK, http->SetRequestMethod(nsCStringContainer(std::string("POST"))));
    return http;
  }

  static bool WaitForStop(const RecordingListener& aListener) {
    if (MessageLoop::RunUntil([&] { return aListener.Stopped(); }, 20000)) return true;
    HttpChannel::AbandonAll();
    return false;
  }

  TestHost mHost;
  ComPtr<nsIIOService> mIo;
};

TEST_F(UploadBodyTest, ThePeerGetsTheStreamsBytesExactly) {
  struct Case {
    const char* name;
    size_t size;
    bool ownStream;  // the host's string stream, else one without segments
  } cases[] = {
      {"empty body", 0, true},
      {"one write", 1000, true},
      {"several writes from the stream's segments", (5u << 20) / 2 + 3, true},
      {"short reads through a copy", 200000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string body = Pattern(c.size);
    CannedHttpServer server({CannedHttpServer::Answer("text/xml", "<ok/>")});
    ASSERT_NE(0, server.port());
    ComPtr<nsIInputStream> stream;
    if (c.ownStream) {
      ComPtr<nsIStringInputStream> strings;
      ASSERT_EQ(NS_OK,
                CreateInstanceByContractID("@mozilla.org/io/string-input-stream;1", strings));
      ASSERT_EQ(NS_OK, strings->SetData(body.data(), static_cast<PRInt32>(body.size())));
      stream.QueryFrom(strings.Get());
    } else {
      stream = ComPtr<nsIInputStream>(new ReadOnlyStream(body));
    }
    ComPtr<nsIHttpChannel> http =
        NewPost("http://127.0.0.1:" + std::to_string(server.port()) + "/in", stream.Get());
    ASSERT_TRUE(http);
    const unsigned bodiesBefore = SendProgress::Current().serial;
    RecordingListener listener;
    ASSERT_EQ(NS_OK, http->AsyncOpen(&listener, nullptr));
    ASSERT_TRUE(WaitForStop(listener));
    EXPECT_EQ(NS_OK, listener.StopStatus());
    EXPECT_EQ("<ok/>", listener.body);
    ASSERT_EQ(1u, server.RequestLines().size());
    const std::string got = server.RequestBody(0);
    EXPECT_EQ(body.size(), got.size());
    EXPECT_TRUE(got == body) << "the bytes differ";
    // What a front end is told of the sending: every byte, once done.
    const SendProgress::Snapshot told = SendProgress::Current();
    if (c.size) {
      EXPECT_EQ(bodiesBefore + 1, told.serial);
      EXPECT_FALSE(told.sending);
      EXPECT_EQ(body.size(), told.total);
      EXPECT_EQ(body.size(), told.sent);
    } else {
      EXPECT_EQ(bodiesBefore, told.serial);
    }
  }
}

// A length that promises more than the stream holds is not sent as if it
// were the whole body: the request fails.
TEST_F(UploadBodyTest, AStreamShorterThanTheDeclaredLengthFailsTheRequest) {
  CannedHttpServer server({CannedHttpServer::Answer("text/xml", "<ok/>")});
  ASSERT_NE(0, server.port());
  ComPtr<nsIStringInputStream> stream;
  ASSERT_EQ(NS_OK, CreateInstanceByContractID("@mozilla.org/io/string-input-stream;1", stream));
  ASSERT_EQ(NS_OK, stream->SetData("0123456789", 10));
  ComPtr<nsIHttpChannel> http =
      NewPost("http://127.0.0.1:" + std::to_string(server.port()) + "/in", stream.Get(), 100);
  ASSERT_TRUE(http);
  RecordingListener listener;
  ASSERT_EQ(NS_OK, http->AsyncOpen(&listener, nullptr));
  ASSERT_TRUE(WaitForStop(listener));
  EXPECT_EQ("start stop", listener.Names());
  EXPECT_EQ(NS_BASE_STREAM_CLOSED, listener.StopStatus());
}

// Workers are kept between requests, but a request never waits for a busy
// one: the quick request ends while the slow one still runs, and both end.
TEST_F(UploadBodyTest, ARequestDoesNotWaitForABusyWorker) {
  StandInService service;
  ASSERT_TRUE(service.Start({"--any-host"})) << service.error();
  ASSERT_TRUE(service.SetFault("/toolbar/pictures.php", "delay:1500"));
  auto get = [&](const std::string& aPath) {
    ComPtr<nsIURI> uri;
    EXPECT_EQ(NS_OK, mIo->NewURI(nsCStringContainer(service.DirectUrl(aPath)), nullptr, nullptr,
                                 uri.Receive()));
    ComPtr<nsIChannel> channel;
    if (uri) {
      EXPECT_EQ(NS_OK, mIo->NewChannelFromURI(uri.Get(), channel.Receive()));
    }
    return channel;
  };
  // A warm-up request leaves one idle worker behind.
  RecordingListener first;
  ComPtr<nsIChannel> warm = get("/slideshow/index.php");
  ASSERT_TRUE(warm);
  ASSERT_EQ(NS_OK, warm->AsyncOpen(&first, nullptr));
  ASSERT_TRUE(WaitForStop(first));

  RecordingListener slow, quick;
  ComPtr<nsIChannel> slowChannel = get("/toolbar/pictures.php");
  ComPtr<nsIChannel> quickChannel = get("/slideshow/index.php");
  ASSERT_TRUE(slowChannel && quickChannel);
  ASSERT_EQ(NS_OK, slowChannel->AsyncOpen(&slow, nullptr));
  ASSERT_EQ(NS_OK, quickChannel->AsyncOpen(&quick, nullptr));
  ASSERT_TRUE(WaitForStop(quick));
  EXPECT_FALSE(slow.Stopped()) << "the slow answer comes 1.5 s later";
  EXPECT_EQ(NS_OK, quick.StopStatus());
  ASSERT_TRUE(WaitForStop(slow));
  EXPECT_EQ(NS_OK, slow.StopStatus());
}

}  // namespace
