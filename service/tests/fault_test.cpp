// Fault modes, set on the command line, through the control endpoint, for
// a number of requests or until reset.
#include <gtest/gtest.h>

#include <chrono>

#include "test_support.h"

namespace tavlora::test {
namespace {

class FaultTest : public ServiceTest {
 protected:
  // Sends the rule straight to the service as a form. The values are not percent-encoded, so they
  // must not contain "&" or other characters with a meaning in a form. Without a count the field
  // is left out and the fault stays until Reset.
  RawResponse SetFault(const std::string& path, const std::string& mode, const std::string& count = "") {
    std::string body = "path=" + path + "&mode=" + mode + (count.empty() ? "" : "&count=" + count);
    return RawExchange(port(), "POST /_control/fault HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                               "application/x-www-form-urlencoded\r\nContent-Length: " +
                                   std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
  }
  // An empty body clears the fault rules; "state=all" also removes the stored images, as a later
  // test shows.
  RawResponse Reset(const std::string& body = "") {
    return RawExchange(port(), "POST /_control/reset HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                               "application/x-www-form-urlencoded\r\nContent-Length: " +
                                   std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
  }
  // The upload goes to the path "/", so rules set for "/" hit it and rules for other paths do not.
  RawResponse UploadOne() { return Upload("f.bmp", MakeBmp(20, 20, "\x09")); }
};

TEST_F(FaultTest, EachModeSpoilsTheUploadAnswerItsOwnWay) {
  struct Case {
    std::string mode;
    std::function<void(const RawResponse&)> check;
  };
  const std::vector<Case> cases = {
      {"notxml", [](const RawResponse& r) {
         EXPECT_EQ(r.status, 200);
         EXPECT_EQ(r.Header("content-type").rfind("text/html", 0), 0u);
         EXPECT_EQ(r.body.find("<?xml"), std::string::npos);
         EXPECT_EQ(r.body.find("<links>"), std::string::npos);
       }},
      {"empty", [](const RawResponse& r) {
         // Tells this mode from "drop": there is an answer with a status, but no body.
         EXPECT_TRUE(r.answered);
         EXPECT_EQ(r.status, 200);
         EXPECT_EQ(r.body, "");
       }},
      {"noimage", [](const RawResponse& r) {
         EXPECT_EQ(r.status, 200);
         // Only the image link is missing; the other links must still be there, so a client has to
         // notice the gap itself.
         EXPECT_FALSE(XmlText(r.body, "image_link"));
         EXPECT_TRUE(XmlText(r.body, "ad_link"));
         EXPECT_TRUE(XmlText(r.body, "done_page"));
       }},
      {"thumbcaps", [](const RawResponse& r) {
         // Only the capital letter differs from the normal "yes" checked at the end of the loop
         // below.
         EXPECT_EQ(XmlText(r.body, "thumb_exists"), "Yes");
         EXPECT_TRUE(XmlText(r.body, "thumb_link"));
         EXPECT_TRUE(XmlText(r.body, "image_link"));
       }},
      {"drop", [](const RawResponse& r) { EXPECT_FALSE(r.answered); }},
      {"500", [](const RawResponse& r) {
         EXPECT_EQ(r.status, 500);
         EXPECT_FALSE(XmlText(r.body, "image_link"));
       }},
  };
  // The rule has no count, so it would also hit the second upload. That one comes out normal only
  // if Reset has removed the rule, and it keeps the cases independent.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_EQ(SetFault("/", c.mode).status, 200);
    c.check(UploadOne());
    ASSERT_EQ(Reset().status, 200);
    RawResponse normal = UploadOne();
    EXPECT_EQ(normal.status, 200);
    EXPECT_EQ(XmlText(normal.body, "thumb_exists"), "yes");
    EXPECT_TRUE(XmlText(normal.body, "image_link"));
  }
}

// Occurrences of part in text.
std::size_t Occurrences(const std::string& text, const std::string& part) {
  // The search goes on behind each match, so overlaps are not counted: "aa" occurs once in "aaa".
  // The part must not be empty, or the position would never move.
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

TEST_F(FaultTest, HostileModesAnswerWithWhatTheyName) {
  struct Case {
    std::string mode;
    std::function<void(const RawResponse&)> check;
  };
  const std::vector<Case> cases = {
      {"huge:5000000", [](const RawResponse& r) {
         // The number is the size of the whole body, not of the padding. The closing tag with its
         // line break, 9 characters, must still end it, so the answer is big but not cut off.
         EXPECT_EQ(r.body.size(), 5000000u);
         EXPECT_TRUE(XmlText(r.body, "image_link"));
         EXPECT_EQ(r.body.substr(r.body.size() - 9), "</links>\n");
       }},
      {"deep:100000", [](const RawResponse& r) {
         EXPECT_EQ(Occurrences(r.body, "<d>"), 100000u);
         EXPECT_EQ(Occurrences(r.body, "</d>"), 100000u);
         // The real link stands behind the last nested element, so a client must get through the
         // full depth to find it.
         EXPECT_GT(r.body.find("<image_link>"), r.body.rfind("<d>"));
       }},
      {"links:10000", [](const RawResponse& r) {
         EXPECT_EQ(Occurrences(r.body, "<image_link>"), 10000u);
         // XmlText is expected to find the first link here; the copies are told apart by "?copy=".
         EXPECT_EQ(XmlText(r.body, "image_link")->find("?copy="), std::string::npos) << "the first is the real one";
       }},
      {"longlink:1000000", [](const RawResponse& r) {
         EXPECT_EQ(XmlText(r.body, "image_link")->size(), 1000000u);
         EXPECT_EQ(XmlText(r.body, "thumb_link")->size(), 1000000u);
       }},
      {"quotelink", [](const RawResponse& r) {
         // The quotes are looked for in escaped form. The XML stays well formed, and the quote
         // character appears only once a client decodes the link.
         EXPECT_NE(XmlText(r.body, "image_link")->find("&quot; onerror=&quot;"), std::string::npos);
         EXPECT_NE(XmlText(r.body, "thumb_link")->find("&#39; onerror="), std::string::npos);
       }},
      {"anglelink", [](const RawResponse& r) {
         EXPECT_NE(XmlText(r.body, "image_link")->find("&lt;script&gt;"), std::string::npos);
         EXPECT_NE(XmlText(r.body, "ad_link")->find("%img%"), std::string::npos);
       }},
      {"scriptlink", [](const RawResponse& r) {
         EXPECT_EQ(XmlText(r.body, "image_link"), "javascript:alert(1)");
       }},
      {"cookies:1000", [](const RawResponse& r) {
         // Headers are kept as a multimap, so repeated Set-Cookie lines are counted one by one.
         EXPECT_EQ(r.headers.count("set-cookie"), 1000u);
         EXPECT_TRUE(XmlText(r.body, "image_link"));
       }},
      {"foreigncookies", [](const RawResponse& r) {
         // Collects the values of the repeated header, so that each cookie can be checked for a
         // Domain attribute and named in a failure.
         auto [first, last] = r.headers.equal_range("set-cookie");
         std::vector<std::string> cookies;
         for (auto it = first; it != last; ++it) cookies.push_back(it->second);
         ASSERT_EQ(cookies.size(), 3u);
         for (const auto& cookie : cookies) EXPECT_NE(cookie.find("Domain="), std::string::npos) << cookie;
         EXPECT_TRUE(XmlText(r.body, "image_link"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // With a count of 1 the rule is used up by the first upload, so the loop needs no Reset, and
    // the second upload proves it.
    ASSERT_EQ(SetFault("/", c.mode, "1").status, 200);
    RawResponse hostile = UploadOne();
    EXPECT_EQ(hostile.status, 200);
    c.check(hostile);
    EXPECT_TRUE(XmlText(UploadOne().body, "image_link")) << "one request only";
  }
  // Zero, a word or nothing in place of the number, numbers that are too large, and an argument
  // for a mode that takes none.
  for (const char* bad : {"huge:0", "deep:x", "links:", "trickle:70000", "cookies:100001", "quotelink:3"}) {
    EXPECT_EQ(SetFault("/", bad).status, 400) << bad;
  }
}

TEST_F(FaultTest, TrickleSendsTheAnswerAByteAtATime) {
  ASSERT_EQ(SetFault("/", "trickle:2", "1").status, 200);
  auto start = std::chrono::steady_clock::now();
  RawResponse r = UploadOne();
  auto waited = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(XmlText(r.body, "image_link"));
  // A pause of 2 ms for each byte gives a lower bound: a body of 500 bytes takes at least one
  // second.
  EXPECT_GE(waited, std::chrono::milliseconds(2 * r.body.size()));
  // The slow way of sending must not change the headers: the length is still exact and the type
  // appears once.
  EXPECT_EQ(r.Header("content-length"), std::to_string(r.body.size()));
  EXPECT_EQ(r.headers.count("content-type"), 1u);
}

TEST_F(FaultTest, DelayHoldsTheAnswerBack) {
  ASSERT_EQ(SetFault("/", "delay:300").status, 200);
  auto start = std::chrono::steady_clock::now();
  RawResponse r = UploadOne();
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(XmlText(r.body, "image_link"));
  // The time covers the whole exchange, and only a lower bound is checked, because a slow machine
  // may add to it.
  EXPECT_GE(waited, std::chrono::milliseconds(300));
}

TEST_F(FaultTest, CountedFaultAppliesToTheNextRequestsOnlyAndOnlyToItsPath) {
  ASSERT_EQ(SetFault("/", "500", "2").status, 200);
  // A request to another path must not use up the count, so both failures are still left for the
  // uploads.
  RawResponse pictures = Get("http://tavlora.test/toolbar/pictures.php");
  EXPECT_EQ(pictures.status, 200);
  EXPECT_EQ(UploadOne().status, 500);
  EXPECT_EQ(UploadOne().status, 500);
  EXPECT_EQ(UploadOne().status, 200);
  // The count can also be written into the mode. The upload to "/" leaves this rule alone, so the
  // list still shows it with one use left.
  ASSERT_EQ(SetFault("/transload.php", "notxml@1").status, 200);
  EXPECT_EQ(UploadOne().status, 200);
  RawResponse faults = Get("http://127.0.0.1/_control/faults");
  EXPECT_EQ(faults.body, "/transload.php notxml@1\n");
}

TEST_F(FaultTest, AScriptAnswersEachRequestInTurn) {
  // The count field belongs to the last step.
  ASSERT_EQ(SetFault("/", "notxml@1,ok@1,drop", "1").status, 200);
  // The count of 1 has been added to the last step, which had none, and the first two keep their
  // own.
  EXPECT_EQ(Get("http://127.0.0.1/_control/faults").body, "/ notxml@1,ok@1,drop@1\n");
  RawResponse first = UploadOne();
  EXPECT_EQ(first.Header("content-type").rfind("text/html", 0), 0u);
  EXPECT_TRUE(XmlText(UploadOne().body, "image_link")) << "ok: the normal answer";
  EXPECT_FALSE(UploadOne().answered);
  EXPECT_TRUE(XmlText(UploadOne().body, "image_link")) << "the script has run out";
  // A rule whose steps are all used up disappears from the list.
  EXPECT_EQ(Get("http://127.0.0.1/_control/faults").body, "");
  std::vector<std::string> uploads;
  for (const auto& line : LogLines())
    if (line.rfind("POST http://tavlora.test", 0) == 0) uploads.push_back(line);
  // Three steps and the normal upload after them. The filter leaves out the requests to the
  // control endpoint, which are sent to 127.0.0.1.
  ASSERT_EQ(uploads.size(), 4u);
  EXPECT_NE(uploads[0].find(" fault=notxml "), std::string::npos) << uploads[0];
  // The "ok" step takes its turn but is not logged as a fault.
  EXPECT_EQ(uploads[1].find(" fault="), std::string::npos) << uploads[1];
  EXPECT_NE(uploads[2].find(" fault=drop "), std::string::npos) << uploads[2];
  // A step for every later request must be the last.
  EXPECT_EQ(SetFault("/", "drop,notxml@1").status, 400);
}

TEST_F(FaultTest, DroppedRequestIsLoggedWithStatusZero) {
  ASSERT_EQ(SetFault("/", "drop").status, 200);
  EXPECT_FALSE(UploadOne().answered);
  auto lines = LogLines();
  ASSERT_FALSE(lines.empty());
  // Zero stands where the status would be, since no answer was sent.
  EXPECT_EQ(lines.back().rfind("POST http://tavlora.test:80/ 0 ", 0), 0u) << lines.back();
  EXPECT_NE(lines.back().find(" fault=drop "), std::string::npos);
  // The file name in the log shows that the form was read before the connection was dropped.
  EXPECT_NE(lines.back().find("file:fileupload=f.bmp;"), std::string::npos);
}

TEST_F(FaultTest, ControlRefusesBadRulesAndResetCanClearTheState) {
  // An unknown mode, a path without a leading slash and a count that is not a number are each
  // refused.
  EXPECT_EQ(SetFault("/", "explode").status, 400);
  EXPECT_EQ(SetFault("nopath", "drop").status, 400);
  EXPECT_EQ(SetFault("/", "drop", "x").status, 400);
  std::string link = *XmlText(UploadOne().body, "image_link");
  // The link must work before the reset; otherwise the 404 afterwards would prove nothing.
  EXPECT_EQ(Get(link).status, 200);
  ASSERT_EQ(Reset("state=all").status, 200);
  EXPECT_EQ(Get(link).status, 404);
}

// Puts the rules into Settings as the --fault option would, instead of sending them to the control
// endpoint.
class CommandLineFaultTest : public FaultTest {
  void Configure(Settings& s) override { s.faults = {"/=thumbcaps@1,ok@1,noimage@1", "/transload.php=empty"}; }
};

TEST_F(CommandLineFaultTest, RulesFromTheCommandLineApply) {
  // The four uploads walk through the script: capital "Yes", a normal answer, no image link, and a
  // normal answer again once the steps have run out.
  EXPECT_EQ(XmlText(UploadOne().body, "thumb_exists"), "Yes");
  EXPECT_EQ(XmlText(UploadOne().body, "thumb_exists"), "yes");
  EXPECT_FALSE(XmlText(UploadOne().body, "image_link"));
  EXPECT_TRUE(XmlText(UploadOne().body, "image_link"));
  ModuleForm form;
  // No server is needed behind this address, because the "empty" mode leaves the body blank
  // whatever the fetch would give.
  form.AddField("xml", "yes").AddField("url", "http://127.0.0.1:1/x.bmp");
  RawResponse r = Post("http://www.tavlora.test/transload.php", form);
  EXPECT_TRUE(r.answered);
  EXPECT_EQ(r.body, "");
}

}  // namespace
}  // namespace tavlora::test
