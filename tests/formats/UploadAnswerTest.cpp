// Upload answers read through the reference host's DOM parser: the element
// rules, and answers that are not usable documents.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "formats/ImageInfo.h"
#include "formats/UploadAnswer.h"
#include "formats/XmlDocument.h"
#include "platform/ComPtr.h"
#include "platform/Services.h"
#include "platform/nsIStringInputStream.h"
#include "tests/support/TestHost.h"

namespace {

// Wraps answer bytes in an XPCOM string stream, has ReadUploadAnswer parse them and compares the
// record's links as narrow text in which absent and empty look different. The fixture starts a
// host first, since stream and parser come from it; the test without a host expects a refusal. An
// accepted answer resets links it does not mention, while a refused one leaves the record as it
// was. CXmlDocument is also used directly, to show when a document counts as loaded and that it
// can look up elements of another kind of answer.
std::string Show(const CImageInfo::Text& aText) {
  if (!aText) return "(absent)";
  std::string narrow;
  for (wchar_t c : *aText) narrow += c < 128 ? static_cast<char>(c) : '?';
  return "'" + narrow + "'";
}

// Each test gets its own fixture object and with it its own host. The fatal check in SetUp keeps
// the test body from running when the host does not start.
class UploadAnswerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(NS_OK, mHost.Start(false)); }

  // The explicit length keeps answers with zero bytes whole. The result is null when the stream
  // component cannot be created, so callers assert on it before they parse.
  ComPtr<nsIInputStream> Stream(const std::string& aBytes) {
    ComPtr<nsIStringInputStream> stream;
    EXPECT_EQ(NS_OK, CreateInstanceByContractID("@mozilla.org/io/string-input-stream;1", stream));
    if (!stream) return nullptr;
    EXPECT_EQ(NS_OK, stream->SetData(aBytes.data(), static_cast<PRInt32>(aBytes.size())));
    ComPtr<nsIInputStream> input;
    input.QueryFrom(stream.Get());
    return input;
  }

  TestHost mHost;
};

// The first four links come from elements of the answer. shortLink has no element: it is the image
// link after its third slash from the end, and absent when there are fewer than three slashes.
struct AnswerCase {
  const char* name;
  const char* xml;
  const wchar_t* imageLink;  // null: absent
  const wchar_t* adLink;
  const wchar_t* donePage;
  const wchar_t* thumbLink;
  const wchar_t* shortLink;
};

// The thumbnail link is taken only when thumb_exists is exactly yes, so Yes or a blank on either
// side leaves it absent. In the CDATA row the third slash from the end is the first one after
// http:, hence the short link /h/a?b=1&c=2. An element whose first child is another element counts
// as empty, not as absent.
const AnswerCase kAnswerCases[] = {
    {"complete answer with a thumbnail",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<links>\n"
     "<image_link>http://img.tavlora.test/12/34/a.jpg</image_link>\n"
     "<ad_link>http://tavlora.test/view/a</ad_link>\n"
     "<done_page>http://tavlora.test/done</done_page>\n"
     "<thumb_exists>yes</thumb_exists>\n"
     "<thumb_link>http://img.tavlora.test/12/34/a.th.jpg</thumb_link>\n</links>",
     L"http://img.tavlora.test/12/34/a.jpg", L"http://tavlora.test/view/a",
     L"http://tavlora.test/done", L"http://img.tavlora.test/12/34/a.th.jpg", L"12/34/a.jpg"},
    {"thumb_exists in another case",
     "<links><image_link>I</image_link><thumb_exists>Yes</thumb_exists>"
     "<thumb_link>T</thumb_link></links>",
     L"I", nullptr, nullptr, nullptr, nullptr},
    {"thumb_exists with a leading blank",
     "<links><image_link>I</image_link><thumb_exists> yes</thumb_exists>"
     "<thumb_link>T</thumb_link></links>",
     L"I", nullptr, nullptr, nullptr, nullptr},
    {"thumb_exists with a trailing blank",
     "<links><thumb_exists>yes </thumb_exists><thumb_link>T</thumb_link></links>",
     nullptr, nullptr, nullptr, nullptr, nullptr},
    {"thumb_exists missing", "<links><thumb_link>T</thumb_link></links>",
     nullptr, nullptr, nullptr, nullptr, nullptr},
    {"empty elements are empty, missing ones absent",
     "<links><image_link/><ad_link></ad_link><thumb_exists>yes</thumb_exists>"
     "<thumb_link/></links>",
     L"", L"", nullptr, L"", nullptr},
    {"the first element in document order wins",
     "<links><image_link>http://h/1/2/first.jpg</image_link>"
     "<image_link>http://h/1/2/second.jpg</image_link></links>",
     L"http://h/1/2/first.jpg", nullptr, nullptr, nullptr, L"1/2/first.jpg"},
    {"nested anywhere under another root",
     "<answer><a><b><image_link>N</image_link></b></a><c><ad_link>A</ad_link></c></answer>",
     L"N", L"A", nullptr, nullptr, nullptr},
    {"names are case-sensitive", "<links><Image_Link>x</Image_Link></links>",
     nullptr, nullptr, nullptr, nullptr, nullptr},
    {"CDATA and entities",
     "<links><image_link><![CDATA[http://h/a?b=1&c=2]]></image_link>"
     "<ad_link>http://h/v?a=1&amp;b=2</ad_link></links>",
     L"http://h/a?b=1&c=2", L"http://h/v?a=1&b=2", nullptr, nullptr, L"/h/a?b=1&c=2"},
    {"an element whose first child is an element",
     "<links><image_link><x>I</x></image_link></links>",
     L"", nullptr, nullptr, nullptr, nullptr},
    {"white space is kept", "<links><done_page>  D \n</done_page></links>",
     nullptr, nullptr, L"  D \n", nullptr, nullptr},
    {"UTF-8 text becomes UTF-16",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><links><image_link>h\xC3\xA9</image_link></links>",
     L"h\u00e9", nullptr, nullptr, nullptr, nullptr},
};

TEST_F(UploadAnswerTest, ElementsFillTheRecord) {
  for (const AnswerCase& row : kAnswerCases) {
    SCOPED_TRACE(row.name);
    CImageInfo info;
    // A thumbnail left from earlier use must be gone afterwards in the rows that expect none, so
    // reading has to clear the link and not merely skip it.
    info.thumbLink = L"stale thumbnail";
    ComPtr<nsIInputStream> stream = Stream(row.xml);
    ASSERT_TRUE(stream);
    ASSERT_TRUE(ReadUploadAnswer(info, stream.Get()));
    // Show writes a character from 128 up as a question mark. The UTF-8 row therefore compares as
    // 'h?', while undecoded bytes would give two question marks.
    EXPECT_EQ(Show(TextFrom(row.imageLink)), Show(info.imageLink));
    EXPECT_EQ(Show(TextFrom(row.adLink)), Show(info.adLink));
    EXPECT_EQ(Show(TextFrom(row.donePage)), Show(info.donePage));
    EXPECT_EQ(Show(TextFrom(row.thumbLink)), Show(info.thumbLink));
    EXPECT_EQ(Show(TextFrom(row.shortLink)), Show(info.shortLink));
  }
}

// Each opened element is closed again, so the text is well formed at any depth. At 100000 levels
// it has 700029 bytes, less than the padded answer that is read, so depth and not size is what
// gets it refused.
std::string Nested(int aDepth) {
  std::string xml;
  for (int i = 0; i < aDepth; ++i) xml += "<d>";
  xml += "<image_link>deep</image_link>";
  for (int i = 0; i < aDepth; ++i) xml += "</d>";
  return xml;
}

// The link follows 6 MiB of padding, so a reader that took just the beginning would miss it. The
// whole must stay within kMaxAnswerBytes, because this answer is expected to be read.
std::string Huge() {
  std::string xml = "<links><pad>";
  xml.append(6 * 1024 * 1024, 'p');
  xml += "</pad><image_link>after the padding</image_link></links>";
  return xml;
}

// The bytes are a std::string and not a C string because the row of zero bytes needs its length.
struct BadAnswerCase {
  const char* name;
  std::string bytes;
};

TEST_F(UploadAnswerTest, AnswersThatAreNotDocumentsFailAndLeaveTheRecordAlone) {
  // Some rows are broken XML, but the ones with a document type declaration are well formed and
  // refused all the same, even the harmless one. The nested entities would expand to 10 * 10 * 10
  // = 1000 letters, so the size of the text is not the reason.
  const BadAnswerCase cases[] = {
      {"empty", ""},
      {"plain text", "Internal Server Error"},
      {"HTML", "<html><body><p>Oops<br></body></html>"},
      {"truncated", "<links><image_link>http://h/a/b/c.jpg</image_li"},
      {"two roots", "<links/><links/>"},
      {"zero bytes", std::string("\0\0\0\0", 4)},
      {"external entity",
       "<?xml version=\"1.0\"?><!DOCTYPE links [<!ENTITY x SYSTEM \"http://127.0.0.1:9/x\">]>"
       "<links><image_link>&x;</image_link></links>"},
      {"entity expansion",
       "<!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
       "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
       "<links><image_link>&c;</image_link></links>"},
      {"harmless document type declaration",
       "<!DOCTYPE links><links><image_link>I</image_link></links>"},
      {"nested deeper than any answer", Nested(100000)},
  };
  for (const BadAnswerCase& row : cases) {
    SCOPED_TRACE(row.name);
    CImageInfo info;
    // Both links are set because an accepted answer would replace or clear them. Their survival
    // shows that the record is not touched before the document has been accepted.
    info.imageLink = L"kept";
    info.thumbLink = L"kept too";
    ComPtr<nsIInputStream> stream = Stream(row.bytes);
    ASSERT_TRUE(stream);
    EXPECT_FALSE(ReadUploadAnswer(info, stream.Get()));
    EXPECT_EQ("'kept'", Show(info.imageLink));
    EXPECT_EQ("'kept too'", Show(info.thumbLink));
  }
}

TEST_F(UploadAnswerTest, ModeratelyNestedAndHugeAnswersAreRead) {
  CImageInfo info;
  // Depth 100 has to pass while 100000 is refused, so the depth limit must stay between the two.
  ComPtr<nsIInputStream> nested = Stream(Nested(100));
  ASSERT_TRUE(ReadUploadAnswer(info, nested.Get()));
  EXPECT_EQ("'deep'", Show(info.imageLink));
  ComPtr<nsIInputStream> huge = Stream(Huge());
  ASSERT_TRUE(ReadUploadAnswer(info, huge.Get()));
  EXPECT_EQ("'after the padding'", Show(info.imageLink));
}

TEST_F(UploadAnswerTest, AnswersBeyondTheLimitAreNotParsed) {
  // The padding makes the whole answer aSize bytes.
  auto padded = [](size_t aSize) {
    // aSize has to be at least 53, the length of head and tail together, or the unsigned
    // subtraction wraps.
    const std::string head = "<links><image_link>in</image_link><pad>", tail = "</pad></links>";
    return head + std::string(aSize - head.size() - tail.size(), 'p') + tail;
  };
  CImageInfo info;
  // The limit is inclusive: exactly kMaxAnswerBytes is read and one byte more is refused, although
  // both answers are well formed.
  ComPtr<nsIInputStream> atLimit = Stream(padded(CXmlDocument::kMaxAnswerBytes));
  ASSERT_TRUE(ReadUploadAnswer(info, atLimit.Get()));
  EXPECT_EQ("'in'", Show(info.imageLink));
  CImageInfo refused;
  ComPtr<nsIInputStream> beyond = Stream(padded(CXmlDocument::kMaxAnswerBytes + 1));
  EXPECT_FALSE(ReadUploadAnswer(refused, beyond.Get()));
  EXPECT_EQ("(absent)", Show(refused.imageLink));
}

TEST_F(UploadAnswerTest, MissingImageLinkStillParses) {
  CImageInfo info;
  info.imageLink = L"old";
  ComPtr<nsIInputStream> stream = Stream("<links><ad_link>A</ad_link></links>");
  // A true result says that the answer was a usable document, not that it named an image. The old
  // link is cleared, so a caller can tell by the absent imageLink.
  EXPECT_TRUE(ReadUploadAnswer(info, stream.Get()));
  EXPECT_EQ("(absent)", Show(info.imageLink));
  EXPECT_EQ("'A'", Show(info.adLink));
}

TEST_F(UploadAnswerTest, DocumentWithoutStreamOrParserIsNotLoaded) {
  // A null stream is allowed: the document stays unloaded and a lookup gives absent text.
  CXmlDocument noStream(nullptr);
  EXPECT_FALSE(noStream.IsLoaded());
  EXPECT_EQ("(absent)", Show(noStream.GetElementText(L"image_link")));
  // An exhausted stream has nothing available.
  ComPtr<nsIInputStream> stream = Stream("<links/>");
  // The answer <links/> has 8 bytes, so one read into 16 bytes takes it all.
  char buffer[16];
  PRUint32 read = 0;
  stream->Read(buffer, sizeof(buffer), &read);
  CXmlDocument drained(stream.Get());
  EXPECT_FALSE(drained.IsLoaded());

  // The slideshow answer's elements, with the same reader.
  ComPtr<nsIInputStream> slideshow =
      Stream("<slideshow><id>s3/abc</id><auth_key>k</auth_key></slideshow>");
  CXmlDocument document(slideshow.Get());
  ASSERT_TRUE(document.IsLoaded());
  EXPECT_EQ("'s3/abc'", Show(document.GetElementText(L"id")));
  EXPECT_EQ("'k'", Show(document.GetElementText(L"auth_key")));
}

TEST(UploadAnswerWithoutHostTest, NoParserMeansNoAnswer) {
  // A host left running by an earlier test would supply a parser and defeat the purpose, so its
  // absence is checked first.
  ASSERT_FALSE(Host::IsRunning());
  CImageInfo info;
  EXPECT_FALSE(ReadUploadAnswer(info, nullptr));
  CXmlDocument document(nullptr);
  EXPECT_FALSE(document.IsLoaded());
}

}  // namespace
