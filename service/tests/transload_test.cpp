// Transload: the service fetches only from itself, its static folder and
// 127.0.0.1, and never connects anywhere else.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include <httplib.h>

#include "test_support.h"

namespace tavlora::test {
namespace {

namespace fs = std::filesystem;

// Gives each test a static folder with one picture in it, plus a helper that asks the service to
// fetch a URL.
class TransloadTest : public ServiceTest {
 protected:
  // Builds everything under dir_, which must be set before this runs. secret.bmp lies one level
  // above the static folder, so a path that climbs out would find a real picture; without it, a
  // refusal would look the same as a missing file.
  void Configure(Settings& s) override {
    static_dir_ = dir_ + "/static";
    fs::create_directories(static_dir_ + "/pics");
    std::ofstream(static_dir_ + "/pics/logo.bmp", std::ios::binary) << MakeBmp(30, 20, "\x33\x44");
    std::ofstream(dir_ + "/secret.bmp", std::ios::binary) << MakeBmp(5, 5, "\x66");
    s.static_dir = static_dir_;
  }
  // Posts the URL as a form field, as an upload form would carry it. A fetched picture shows up as
  // image_link in the XML answer, a refusal as an error element.
  RawResponse Transload(const std::string& url) {
    ModuleForm form;
    form.AddField("toolbar", "FFTavloraToolbar-1.0.0.20").AddField("public", "yes").AddField("xml", "yes");
    form.AddField("url", url);
    return Post("http://www.tavlora.test/transload.php", form);
  }
  std::string static_dir_;
};

// A server on 127.0.0.1 that hands out one picture.
class PictureServer {
 public:
  explicit PictureServer(std::string bytes) : bytes_(std::move(bytes)) {
    server_.Get("/pics/cat.bmp", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(bytes_, "image/bmp");
    });
    // Binding happens here and not on the thread, so port_ is known and the socket is bound before
    // the constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  // The thread stays in listen_after_bind until stop() ends it, so stop() must come before join().
  ~PictureServer() {
    server_.stop();
    thread_.join();
  }
  int port() const { return port_; }

 private:
  std::string bytes_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// A listening socket that counts who connects to it and hangs up at once.
class CountingListener {
 public:
  CountingListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 16);
    // The port was left at 0, so the system chose a free one; getsockname reads it back.
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] {
      while (!stop_) {
        // Waits at most 20 ms at a time so that the loop sees stop_ soon. A blocking accept with
        // no client would leave the destructor stuck in join().
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0) {
          int c = ::accept(fd_, nullptr, nullptr);
          if (c >= 0) {
            ::close(c);
            ++accepted_;
          }
        }
      }
    });
  }
  // The thread polls fd_ until it is joined, so the socket is closed last.
  ~CountingListener() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  int port() const { return port_; }
  int accepted() const { return accepted_; }

 private:
  int fd_ = -1;
  int port_ = 0;
  // Both atomics are shared between the accepting thread and the test's thread.
  std::atomic<bool> stop_{false};
  std::atomic<int> accepted_{0};
  std::thread thread_;
};

TEST_F(TransloadTest, FetchesFromALocalServerAndHostsTheBytes) {
  const std::string bmp = MakeBmp(200, 100, "\x01\x02\x03\x04");
  PictureServer pictures(bmp);
  RawResponse r = Transload("http://127.0.0.1:" + std::to_string(pictures.port()) + "/pics/cat.bmp");
  ASSERT_EQ(r.status, 200);
  auto link = XmlText(r.body, "image_link");
  ASSERT_TRUE(link) << r.body;
  // Takes what follows the last slash: the hosted copy keeps the file name of the source URL.
  EXPECT_EQ(link->substr(link->rfind('/') + 1), "cat.bmp");
  // Compared inside EXPECT_TRUE so that a mismatch does not print the raw picture bytes.
  EXPECT_TRUE(Get(*link).body == bmp);
  EXPECT_EQ(XmlText(r.body, "thumb_exists"), "yes");
  // The thumbnail keeps the 2:1 shape: 200x100 scaled by 0.75 is 150x75.
  EXPECT_EQ(IdentifySize(Get(*XmlText(r.body, "thumb_link")).body), "150x75");
  // localhost is the same machine: fetched from 127.0.0.1 by address.
  RawResponse again = Transload("http://localhost:" + std::to_string(pictures.port()) + "/pics/cat.bmp");
  EXPECT_TRUE(XmlText(again.body, "image_link"));
  // The picture server has a route for cat.bmp alone, so it answers 404 here, and the service's
  // error text must pass that status on.
  RawResponse missing = Transload("http://127.0.0.1:" + std::to_string(pictures.port()) + "/pics/dog.bmp");
  EXPECT_FALSE(XmlText(missing.body, "image_link"));
  EXPECT_NE(missing.body.find("answered 404"), std::string::npos);
}

TEST_F(TransloadTest, ServiceUrlsComeFromTheStoreOrTheStaticFolder) {
  const std::string bmp = MakeBmp(40, 40, "\x77");
  // A name with non-ASCII characters is in its link percent-encoded.
  for (const char* name : {"orig.bmp", "\xc3\xa9t\xc3\xa9.bmp"}) {
    // The link goes back to the service just as it was given out, so the service has to undo the
    // percent-encoding to find the stored file.
    std::string stored = *XmlText(Upload(name, bmp).body, "image_link");
    RawResponse copy = Transload(stored);
    auto copy_link = XmlText(copy.body, "image_link");
    ASSERT_TRUE(copy_link) << name << "\n" << copy.body;
    // The copy gets a link of its own but ends in the same encoded name. Encoding the name twice
    // would turn each % into %25 and fail the next check.
    EXPECT_NE(*copy_link, stored);
    EXPECT_EQ(copy_link->substr(copy_link->rfind('/')), stored.substr(stored.rfind('/')));
    EXPECT_TRUE(Get(*copy_link).body == bmp);
  }

  RawResponse from_static = Transload("http://www.tavlora.test/pics/logo.bmp");
  auto static_link = XmlText(from_static.body, "image_link");
  ASSERT_TRUE(static_link) << from_static.body;
  EXPECT_TRUE(Get(*static_link).body == ReadFile(static_dir_ + "/pics/logo.bmp"));

  // From static/pics, two steps up reach the folder of secret.bmp; %2e is an encoded dot, so the
  // third URL climbs the same way. The others name a folder, a picture that was never stored, and
  // the root, which is a page and not a picture.
  for (const char* url : {"http://www.tavlora.test/../secret.bmp", "http://www.tavlora.test/pics/../../secret.bmp",
                          "http://www.tavlora.test/pics/%2e%2e/%2e%2e/secret.bmp", "http://www.tavlora.test/pics",
                          "http://img1.tavlora.test/i/aaaaaaaaaa/none.bmp", "http://www.tavlora.test/"}) {
    RawResponse r = Transload(url);
    // A refused URL still gets status 200; the failure is told only in the XML.
    EXPECT_EQ(r.status, 200) << url;
    EXPECT_FALSE(XmlText(r.body, "image_link")) << url << "\n" << r.body;
    EXPECT_TRUE(XmlText(r.body, "error")) << url;
  }
}

TEST_F(TransloadTest, OtherHostsAreRefusedWithoutAnyConnection) {
  CountingListener listener;
  const std::string port = std::to_string(listener.port());
  // Names and spellings that a resolver could turn into this machine, and
  // plain foreign hosts: none of them may be contacted.
  for (const char* host : {"2130706433", "0x7f000001", "127.1", "127.0.0.1.nip.io", "localhost.example",
                                 "example.com", "10.0.0.1"}) {
    // Each host is paired with the listener's port, so a spelling that did resolve to the loopback
    // address would be counted below. For example, 2130706433 is 127 * 2^24 + 1, the same address
    // as one number.
    RawResponse r = Transload(std::string("http://") + host + ":" + port + "/a.bmp");
    EXPECT_EQ(r.status, 200) << host;
    EXPECT_FALSE(XmlText(r.body, "image_link")) << host;
    EXPECT_NE(r.body.find("<error>"), std::string::npos) << host;
  }
  // Here the host is the permitted one, so the refusal has to come from the scheme, the user part
  // or the missing URL form.
  for (const std::string& url : {"https://127.0.0.1:" + port + "/a.bmp", "ftp://127.0.0.1:" + port + "/a.bmp",
                                "http://user@127.0.0.1:" + port + "/a.bmp", std::string("not a url")}) {
    EXPECT_FALSE(XmlText(Transload(url).body, "image_link")) << url;
  }
  EXPECT_EQ(listener.accepted(), 0);
  // The same listener is reached by its real address, so it does count.
  Transload("http://127.0.0.1:" + port + "/a.bmp");
  // The listener hangs up without an answer, so the fetch result is ignored and only the count
  // matters.
  EXPECT_EQ(listener.accepted(), 1);
}

// The static folder also serves its files for the paths no endpoint has,
// on 127.0.0.1 and on every host of the domain, and nothing outside it.
TEST_F(TransloadTest, TheStaticFolderServesItsFilesAndNothingElse) {
  // Written while the service is already running, so the folder's files must be found at request
  // time.
  std::ofstream(static_dir_ + "/page.html", std::ios::binary) << "<img src=\"pics/logo.bmp\">";
  const std::string local = "http://127.0.0.1:" + std::to_string(port());
  // Rows cover a query string, which must not affect the file lookup, folders, which are not
  // listed, and climbing paths, with %5c as an encoded backslash. A host outside the domain gives
  // 502, not 404.
  const struct {
    std::string url;
    int status;
    std::string type;
    std::string body;  // "": the logo's bytes
  } cases[] = {
      {local + "/page.html", 200, "text/html; charset=utf-8", "<img src=\"pics/logo.bmp\">"},
      {local + "/pics/logo.bmp", 200, "image/bmp", ""},
      {"http://www.tavlora.test/pics/logo.bmp", 200, "image/bmp", ""},
      {"http://img4.tavlora.test/pics/logo.bmp?x=1", 200, "image/bmp", ""},
      {local + "/pics/none.bmp", 404, "", ""},
      {local + "/pics", 404, "", ""},
      {local + "/pics/", 404, "", ""},
      {local + "/../secret.bmp", 404, "", ""},
      {local + "/pics/%2e%2e/%2e%2e/secret.bmp", 404, "", ""},
      {local + "/pics%5c..%5c..%5csecret.bmp", 404, "", ""},
      {"http://example.com/pics/logo.bmp", 502, "", ""},
  };
  for (const auto& row : cases) {
    // Adds the row's URL to a failure message, since all rows share the same checks.
    SCOPED_TRACE(row.url);
    RawResponse r = Get(row.url);
    EXPECT_EQ(row.status, r.status) << r.body;
    // Type and body are expected only for files that are served.
    if (row.status != 200) continue;
    EXPECT_EQ(row.type, r.Header("content-type"));
    EXPECT_TRUE(r.body == (row.body.empty() ? ReadFile(static_dir_ + "/pics/logo.bmp") : row.body));
  }
  // The endpoints keep their paths: the home page and the control requests.
  EXPECT_EQ(200, Get(local + "/").status);
  EXPECT_EQ(200, Get(local + "/_control/faults").status);
}

// A form with no url field is a malformed request and gets 400, unlike a refused URL, which gets
// 200 with an error element. The body has to name the absent field.
TEST_F(TransloadTest, MissingUrlIsABadRequest) {
  ModuleForm form;
  form.AddField("xml", "yes");
  RawResponse r = Post("http://www.tavlora.test/transload.php", form);
  EXPECT_EQ(r.status, 400);
  EXPECT_NE(r.body.find("url"), std::string::npos);
}

}  // namespace
}  // namespace tavlora::test
