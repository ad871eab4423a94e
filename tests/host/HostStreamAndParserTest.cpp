// The reference host's string input streams and DOM parser, as the module
// reaches them by contract ID.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "host/runtime/StringInputStream.h"
#include "platform/ComPtr.h"
#include "platform/Services.h"
#include "platform/nsIDOMParser.h"
#include "platform/nsIStringInputStream.h"
#include "platform/nsMemory.h"
#include "tests/support/TestHost.h"

namespace {

class HostStreamAndParserTest : public ::testing::Test {
 protected:
  // The contract IDs are looked up in a running host, so a failed start ends the test before its
  // body.
  void SetUp() override { ASSERT_EQ(NS_OK, mHost.Start(false)); }

  // EXPECT, not ASSERT, because a function that returns a value cannot use ASSERT; callers check
  // the pointer where they need it.
  ComPtr<nsIStringInputStream> NewStream() {
    ComPtr<nsIStringInputStream> stream;
    EXPECT_EQ(NS_OK, CreateInstanceByContractID("@mozilla.org/io/string-input-stream;1", stream));
    return stream;
  }

  // Reads until a Read succeeds with 0 bytes, which is how the stream tells its end. aChunk must
  // not exceed the 64 bytes of buffer. "hello, stream" in chunks of 5 comes as 5, 5 and 3 bytes,
  // then 0.
  static std::string ReadAll(nsIInputStream* aStream, PRUint32 aChunk) {
    std::string text;
    char buffer[64];
    for (;;) {
      PRUint32 read = 0;
      EXPECT_EQ(NS_OK, aStream->Read(buffer, aChunk, &read));
      if (read == 0) return text;
      text.append(buffer, read);
    }
  }

  // A member of the fixture, so the host outlives the ComPtr locals of a test's body.
  TestHost mHost;
};

TEST_F(HostStreamAndParserTest, StringStreamsCopyAdoptAndShare) {
  ComPtr<nsIStringInputStream> copied = NewStream();
  ASSERT_TRUE(copied);
  char text[] = "hello, stream";
  // A length of -1 has the stream count up to the terminating zero, here 13 bytes.
  ASSERT_EQ(NS_OK, copied->SetData(text, -1));
  text[0] = 'J';  // the stream holds its own copy
  PRUint32 available = 0;
  EXPECT_EQ(NS_OK, copied->Available(&available));
  EXPECT_EQ(13u, available);
  EXPECT_EQ("hello, stream", ReadAll(copied.Get(), 5));
  EXPECT_EQ(NS_OK, copied->Available(&available));
  EXPECT_EQ(0u, available);

  ComPtr<nsIStringInputStream> adopted = NewStream();
  // AdoptData hands the block over to the stream, so it comes from nsMemory's allocator and the
  // test does not free it. The zero in the middle shows that the given length counts, not a
  // terminator.
  char* block = static_cast<char*>(nsMemory::Clone("ab\0cd", 5));
  ASSERT_EQ(NS_OK, adopted->AdoptData(block, 5));
  EXPECT_EQ(std::string("ab\0cd", 5), ReadAll(adopted.Get(), 64));

  ComPtr<nsIStringInputStream> shared = NewStream();
  // Static, because a shared buffer has to outlive the stream's use of it. Only 6 of its 12
  // characters are given, so reading stops after "shared".
  static const char kShared[] = "shared bytes";
  ASSERT_EQ(NS_OK, shared->ShareData(kShared, 6));
  EXPECT_EQ("shared", ReadAll(shared.Get(), 64));

  // Setting new data starts again from the first byte.
  ASSERT_EQ(NS_OK, shared->SetData("xyz", 2));
  EXPECT_EQ("xy", ReadAll(shared.Get(), 1));

  EXPECT_EQ(NS_OK, copied->Close());
  // A closed stream reports an error, unlike one read to its end, which above still gave NS_OK and
  // 0 bytes.
  EXPECT_EQ(NS_BASE_STREAM_CLOSED, copied->Available(&available));
  EXPECT_EQ(NS_ERROR_INVALID_ARG, copied->SetData(nullptr, -1));
  // -1 is the only negative length with a meaning; anything below it is refused.
  EXPECT_EQ(NS_ERROR_INVALID_ARG, copied->SetData("x", -2));

  ComPtr<nsIInputStream> input;
  EXPECT_EQ(NS_OK, input.QueryFrom(adopted.Get()));
}

TEST_F(HostStreamAndParserTest, HostSideStreamFromAString) {
  // The length is given because a string made from the bare literal would stop at the zero: 6 + 1
  // + 4 = 11 bytes. Reads of 4 put the zero inside the second chunk.
  ComPtr<nsIInputStream> stream(new StringInputStream(std::string("answer\0body", 11)));
  PRUint32 available = 0;
  EXPECT_EQ(NS_OK, stream->Available(&available));
  EXPECT_EQ(11u, available);
  EXPECT_EQ(std::string("answer\0body", 11), ReadAll(stream.Get(), 4));
}

TEST_F(HostStreamAndParserTest, ParserReadsTheGivenLengthAndRefusesOtherTypes) {
  ComPtr<nsIDOMParser> parser;
  ASSERT_EQ(NS_OK, CreateInstanceByContractID("@mozilla.org/xmlextras/domparser;1", parser));
  ComPtr<nsIStringInputStream> stream = NewStream();
  // The markup takes 3 + 10 + 10 + 4 = 27 bytes, the length passed to the parser below, while the
  // stream itself holds the whole string.
  const std::string xml = "<a><b>one</b><b>two</b></a>trailing garbage";
  ASSERT_EQ(NS_OK, stream->SetData(xml.data(), static_cast<PRInt32>(xml.size())));
  ComPtr<nsIDOMDocument> document;
  // Only the document's bytes are parsed, so the garbage behind them does not count.
  ASSERT_EQ(NS_OK, parser->ParseFromStream(stream.Get(), nullptr, 27, "text/xml",
                                           document.Receive()));
  ASSERT_TRUE(document);

  ComPtr<nsIDOMNodeList> list;
  nsStringContainer name(L"b");
  ASSERT_EQ(NS_OK, document->GetElementsByTagName(name, list.Receive()));
  PRUint32 length = 0;
  ASSERT_EQ(NS_OK, list->GetLength(&length));
  ASSERT_EQ(2u, length);
  ComPtr<nsIDOMNode> second, text, none;
  ASSERT_EQ(NS_OK, list->Item(1, second.Receive()));
  ASSERT_EQ(NS_OK, second->GetFirstChild(text.Receive()));
  ASSERT_TRUE(text);
  nsStringContainer value;
  ASSERT_EQ(NS_OK, text->GetNodeValue(value));
  EXPECT_EQ(L"two", value.Str());
  // A missing node is no error in this DOM: the call gives NS_OK and a null pointer, both for a
  // text node's child and for an index one past the list's end.
  EXPECT_EQ(NS_OK, text->GetFirstChild(none.Receive()));
  EXPECT_FALSE(none);
  EXPECT_EQ(NS_OK, list->Item(2, none.Receive()));
  EXPECT_FALSE(none);
  // An element's own value is empty.
  ASSERT_EQ(NS_OK, second->GetNodeValue(value));
  EXPECT_EQ(L"", value.Str());

  ComPtr<nsIStringInputStream> again = NewStream();
  again->SetData("<a/>", -1);
  // The document from the first parse is still held when this call starts, so the check after it
  // shows that a refused parse leaves no old result behind.
  EXPECT_EQ(NS_ERROR_NOT_IMPLEMENTED,
            parser->ParseFromStream(again.Get(), nullptr, 4, "text/html", document.Receive()));
  EXPECT_FALSE(document);
  EXPECT_EQ(NS_ERROR_NULL_POINTER,
            parser->ParseFromStream(nullptr, nullptr, 4, "text/xml", document.Receive()));
}

TEST_F(HostStreamAndParserTest, UtfSixteenDocumentsAndTheirDoctypesAreRecognised) {
  ComPtr<nsIDOMParser> parser;
  ASSERT_EQ(NS_OK, CreateInstanceByContractID("@mozilla.org/xmlextras/domparser;1", parser));
  auto utf16 = [](const wchar_t* aText) {
    // The little-endian byte order mark, then two bytes for each wchar_t, as on Windows. The 41
    // characters of the plain text below make 2 + 82 = 84 bytes. ASCII characters have a zero high
    // byte here, so the length must be passed on and never counted to a terminator.
    std::string bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(aText), wcslen(aText) * 2);
    return bytes;
  };
  const std::string plain = utf16(L"<links><image_link>w</image_link></links>");
  const std::string withDoctype = utf16(L"<!DOCTYPE links SYSTEM \"x.dtd\"><links/>");
  ComPtr<nsIStringInputStream> stream = NewStream();
  ComPtr<nsIDOMDocument> document;
  stream->SetData(plain.data(), static_cast<PRInt32>(plain.size()));
  EXPECT_EQ(NS_OK, parser->ParseFromStream(stream.Get(), nullptr,
                                           static_cast<PRInt32>(plain.size()), "text/xml",
                                           document.Receive()));
  EXPECT_TRUE(document);
  // The same stream and parser serve again, and document still holds the plain parse, so the
  // failure must also clear it.
  stream->SetData(withDoctype.data(), static_cast<PRInt32>(withDoctype.size()));
  EXPECT_EQ(NS_ERROR_FAILURE,
            parser->ParseFromStream(stream.Get(), nullptr,
                                    static_cast<PRInt32>(withDoctype.size()), "text/xml",
                                    document.Receive()));
  EXPECT_FALSE(document);
}

// The text of the first <b> of aDocument; "<none>" when there is none.
std::wstring FirstB(nsIDOMDocument* aDocument) {
  ComPtr<nsIDOMNodeList> list;
  ComPtr<nsIDOMNode> element, text;
  nsStringContainer value;
  // The pointers are tested besides the result codes because a missing node comes back as NS_OK
  // with null. The order matters: each step uses the pointer that the one before it checked.
  if (NS_FAILED(aDocument->GetElementsByTagName(nsStringContainer(L"b"), list.Receive())) ||
      !list || NS_FAILED(list->Item(0, element.Receive())) || !element ||
      NS_FAILED(element->GetFirstChild(text.Receive())) || !text ||
      NS_FAILED(text->GetNodeValue(value)))
    return L"<none>";
  return value.Str();
}

// Documents made one after the other stay apart; parsing goes on working
// on another thread, and in a host started again after the first one quit.
TEST_F(HostStreamAndParserTest, EveryParseGivesADocumentOfItsOwn) {
  // Makes a new parser and stream for each call, on the calling thread, so calls share nothing but
  // the host. Gives a null document on failure, which the callers check.
  auto parse = [this](const std::string& aXml) {
    ComPtr<nsIDOMParser> parser;
    EXPECT_EQ(NS_OK, CreateInstanceByContractID("@mozilla.org/xmlextras/domparser;1", parser));
    ComPtr<nsIStringInputStream> stream = NewStream();
    ComPtr<nsIDOMDocument> document;
    if (!parser || !stream) return document;
    stream->SetData(aXml.data(), static_cast<PRInt32>(aXml.size()));
    EXPECT_EQ(NS_OK, parser->ParseFromStream(stream.Get(), nullptr,
                                             static_cast<PRInt32>(aXml.size()), "text/xml",
                                             document.Receive()));
    return document;
  };
  ComPtr<nsIDOMDocument> first = parse("<a><b>one</b></a>");
  ComPtr<nsIDOMDocument> second = parse("<a><b>two</b></a>");
  // Both documents are alive before either is read, so a second parse that overwrote the first
  // would show up as "two" in both.
  ASSERT_TRUE(first && second);
  EXPECT_EQ(L"one", FirstB(first.Get()));
  EXPECT_EQ(L"two", FirstB(second.Get()));

  std::wstring elsewhere;
  std::thread worker([&] {
    // The document is made, read and released on the worker; only its text crosses to the test's
    // thread, which reads it after the join.
    ComPtr<nsIDOMDocument> document = parse("<a><b>worker</b></a>");
    elsewhere = document ? FirstB(document.Get()) : L"<no document>";
  });
  worker.join();
  EXPECT_EQ(L"worker", elsewhere);

  // The documents of the first host are let go before it quits in Restart.
  first.Reset();
  second.Reset();
  ASSERT_EQ(NS_OK, mHost.Restart(false));
  ComPtr<nsIDOMDocument> again = parse("<a><b>again</b></a>");
  ASSERT_TRUE(again);
  EXPECT_EQ(L"again", FirstB(again.Get()));
}

}  // namespace
