// Bad input: malformed and oversized bodies, odd request lines, garbage.
#include <gtest/gtest.h>

#include <random>

#include "test_support.h"

namespace tavlora::test {
namespace {

// Builds a POST by hand so that the content type can be wrong or absent. The content type line
// must be empty or end in CR LF. Content-Length is taken from the body as given, so a damaged body
// still arrives as a complete HTTP request and the refusal comes from the form parsing.
std::string RawPost(const std::string& content_type_line, const std::string& body) {
  return "POST http://tavlora.test:80/ HTTP/1.1\r\nHost: tavlora.test\r\n" + content_type_line +
         "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

using RobustnessTest = ServiceTest;

TEST_F(RobustnessTest, MalformedUploadBodiesGetA400WithAReason) {
  ModuleForm good;
  good.AddField("xml", "yes").AddFile("fileupload", "a.bmp", "image/bmp", MakeBmp(4, 4, "\x01"));
  ModuleForm no_file;
  no_file.AddField("xml", "yes").AddField("public", "yes");
  const std::string b = good.boundary();
  // The last eight bytes are the closing dashes, CR LF and the final four characters of the
  // boundary. The delimiters before the earlier parts stay whole.
  const std::string truncated = good.body().substr(0, good.body().size() - 8);
  struct Case {
    std::string what, content_type_line, body, reason;
  };
  // The last column is a piece of the answer's text, so each case has to fail for its own reason
  // and not merely with some 400. A body that is not multipart at all is reported as lacking the
  // file part.
  const std::vector<Case> cases = {
      {"no boundary", "Content-type: multipart/form-data\r\n", good.body(), "names no boundary"},
      {"empty boundary", "Content-type: multipart/form-data, boundary=\r\n", good.body(), "names no boundary"},
      {"other boundary", "Content-type: multipart/form-data, boundary=OTHER\r\n", good.body(), "no delimiter"},
      {"no closing delimiter", "Content-type: " + good.ContentType() + "\r\n", truncated, "missing closing delimiter"},
      {"no file part", "Content-type: " + no_file.ContentType() + "\r\n", no_file.body(), "missing file part"},
      {"not multipart", "Content-Type: application/x-www-form-urlencoded\r\n", "xml=yes", "missing file part"},
      {"no content type", "", "xml=yes", "missing file part"},
      {"part without name", "Content-type: " + good.ContentType() + "\r\n",
       "--" + b + "\r\nContent-Disposition: form-data\r\n\r\nx\r\n--" + b + "--\r\n", "without a name"},
  };
  for (const auto& c : cases) {
    RawResponse r = RawExchange(port(), RawPost(c.content_type_line, c.body));
    EXPECT_EQ(r.status, 400) << c.what;
    EXPECT_EQ(r.Header("content-type").rfind("text/plain", 0), 0u) << c.what;
    EXPECT_NE(r.body.find(c.reason), std::string::npos) << c.what << ": " << r.body;
  }
  // Both separators before boundary= are taken.
  for (const std::string& type : {"multipart/form-data, boundary=" + b, "multipart/form-data; boundary=" + b}) {
    // The same good body that failed above under a wrong type line is accepted here, which shows
    // that those refusals came from the header.
    RawResponse r = RawExchange(port(), RawPost("Content-type: " + type + "\r\n", good.body()));
    EXPECT_EQ(r.status, 200) << type;
    EXPECT_TRUE(XmlText(r.body, "image_link")) << type;
  }
}

TEST_F(RobustnessTest, EmptyFileIsRefusedInTheXmlAnswer) {
  ModuleForm form;
  // The file part is present with a name but no bytes, unlike the missing file part above. Since
  // the form asks for xml, the reason must arrive in an error element.
  form.AddField("xml", "yes").AddFile("fileupload", "empty.jpg", "image/jpeg", "");
  RawResponse r = Post("http://tavlora.test/", form);
  EXPECT_EQ(r.status, 400);
  EXPECT_FALSE(XmlText(r.body, "image_link"));
  EXPECT_TRUE(XmlText(r.body, "error"));
}

TEST_F(RobustnessTest, OddRequestsAndGarbageLeaveTheServiceRunning) {
  // A user name in front of the host makes the request malformed, whereas a well-formed request
  // for a foreign host gets 502.
  EXPECT_EQ(RawExchange(port(), "GET http://user@tavlora.test/ HTTP/1.1\r\nConnection: close\r\n\r\n").status, 400);
  EXPECT_EQ(RawExchange(port(), "GET http://evil.example:80/x HTTP/1.1\r\nHost: evil.example\r\nConnection: "
                                "close\r\n\r\n").status, 502);
  ModuleForm form;
  form.AddField("xml", "yes").AddFile("fileupload", "a.bmp", "image/bmp", MakeBmp(4, 4, "\x01"));
  RawResponse foreign = Post("http://www.example.com/", form);
  EXPECT_EQ(foreign.status, 502);
  // A fixed seed keeps the garbage the same from run to run.
  std::mt19937 random(11);
  for (int i = 0; i < 30; ++i) {
    std::string junk(1 + random() % 3000, '\0');
    for (char& c : junk) c = static_cast<char>(random());
    // Odd rounds send bare junk, even rounds wrap it as the body of a proper upload request.
    // Closing the sending side matters because junk may never form a complete request, and both
    // ends could otherwise wait for each other until the receive timeout. The answer is ignored;
    // the upload after the loop is the real check.
    RawExchange(port(), i % 2 ? junk : RawPost("Content-type: " + form.ContentType() + "\r\n", junk), true);
  }
  RawResponse after = Upload("after.bmp", MakeBmp(8, 8, "\x02"));
  EXPECT_EQ(after.status, 200);
  EXPECT_TRUE(XmlText(after.body, "image_link"));
}

// Lowers the body limit to 65536 bytes so that a small picture is enough to cross it.
class SmallBodyTest : public ServiceTest {
  void Configure(Settings& s) override { s.max_body = 64 * 1024; }
};

TEST_F(SmallBodyTest, BodiesAboveTheLimitGet413) {
  ModuleForm big;
  // A row of 200 pixels takes 600 bytes, so 120 rows and the 54 header bytes make 72054, above the
  // limit before the form text is added.
  big.AddField("xml", "yes").AddFile("fileupload", "big.bmp", "image/bmp", MakeBmp(200, 120, "\x05"));
  ASSERT_GT(big.body().size(), 64u * 1024);
  RawResponse r = Post("http://tavlora.test/", big);
  EXPECT_EQ(r.status, 413);
  EXPECT_NE(r.body.find("larger than 65536 bytes"), std::string::npos) << r.body;

  // Refused from the Content-Length alone, before any body is sent.
  RawResponse announced = RawExchange(port(), "POST http://tavlora.test:80/ HTTP/1.1\r\nHost: tavlora.test\r\n"
                                              "Content-type: " + big.ContentType() +
                                                  "\r\nContent-Length: 10000000000\r\nExpect: 100-continue\r\n"
                                                  "Connection: close\r\n\r\n");
  // The announced ten billion bytes do not fit in 32 bits either, so the length has to be read
  // into a wider type to be refused correctly.
  EXPECT_EQ(announced.status, 413);
  EXPECT_NE(announced.body.find("larger than 65536 bytes"), std::string::npos) << announced.body;

  ModuleForm small;
  // 60 rows of 180 bytes and the header make 10854 bytes, well below the limit, so an ordinary
  // upload still passes.
  small.AddField("xml", "yes").AddFile("fileupload", "small.bmp", "image/bmp", MakeBmp(60, 60, "\x05"));
  ASSERT_LT(small.body().size(), 64u * 1024);
  EXPECT_EQ(Post("http://tavlora.test/", small).status, 200);
}

}  // namespace
}  // namespace tavlora::test
