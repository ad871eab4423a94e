// The text, path and URL utilities: percent escapes, safe file names, the
// service's addresses, file URLs and the URL list for the uploader.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/FileUrls.h"
#include "commands/TextUtils.h"
#include "formats/AnsiText.h"

namespace {

// Both members are C strings, so a row ends at its first zero byte. Text with a zero inside needs
// a std::string built with an explicit length, as the safe file name test does.
struct TextCase {
  const char* input;
  const char* expected;
};

// Decoding repeats over its own output until a pass changes nothing: "%252541" becomes "%2541",
// then "%41", then "A". An escape needs two characters after the percent sign, so "50%4" stays as
// it is, while "%4gx" has them and is read as 4.
TEST(TextUtilsTest, PercentDecodePasses) {
  const TextCase cases[] = {
      {"a%20b", "a b"},
      {"50%", "50%"},
      {"50%4", "50%4"},
      {"%41%41", "AA"},
      {"%41x%41", "AxA"},
      {"%00x", "x"},
      {"%zz%41", "%zz%41"},  // stops at the first unreadable escape
      {"%41%zz%42", "A%zz%42"},
      {"%2541", "A"},        // the decoded "%" is decoded in a later pass
      {"%252541", "A"},
      {"%4", "%4"},
      {"%4gx", "\x04x"},     // one digit is enough; all three characters go
      {"% 9", "\x09"},       // leading white space skipped, as formatted input does
      {"%-1", "\xFF"},       // a sign, then the low 8 bits
      {"%+", "%+"},
      {"%0x", ""},           // reads 0: the escape disappears
      {"%7E%7e", "~~"},
      {"", ""},
      {"no escapes", "no escapes"},
  };
  for (const TextCase& row : cases) {
    SCOPED_TRACE(row.input);
    EXPECT_EQ(row.expected, PercentDecode(row.input));
  }
}

TEST(TextUtilsTest, SafeFileNameReplacesTheEighteenCharacters) {
  // Each character is replaced on its own and runs are not merged: the ")+[" in the middle gives
  // three underscores.
  EXPECT_EQ("my_pic_1___2_.jpg", MakeSafeFileName("my-pic(1)+[2].jpg"));
  // The underscore is in the set too and maps to itself, so the result has the length of the
  // input.
  const std::string unsafe = "$%-_@~!(){}^#&+=[]";
  EXPECT_EQ(std::string(unsafe.size(), '_'), MakeSafeFileName(unsafe));
  // Colon, question mark, slashes, dot and space are kept, so a result can still hold a whole path
  // or address.
  EXPECT_EQ("http:__host.test_a_b.jpg?x_1", MakeSafeFileName("http:__host.test_a-b.jpg?x=1"));
  EXPECT_EQ("a/b.c\\d e", MakeSafeFileName("a/b.c\\d e"));
  // The length of 4 carries the text past its zero byte; the replacement must go on behind it.
  const std::string withZero("a\0-b", 4);
  EXPECT_EQ(std::string("a\0_b", 4), MakeSafeFileName(withZero));
}

// An address is the service's by its host alone: the domain or a subdomain
// of it, whatever the case, port, user name, path or query say.
TEST(TextUtilsTest, ServiceUrlsAreThoseWhoseHostIsTheDomainOrASubdomain) {
  const std::string domain = ServiceDomain;
  std::string upper = domain;
  CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
  const struct {
    std::string text;
    bool expected;
  } cases[] = {
      {"http://" + domain + "/", true},
      {"http://www." + domain + "/x.jpg", true},
      {"HTTP://IMG3." + upper + "/I/ABC/X.JPG", true},
      {"http://img3." + domain + ":8080/i/abc/x.jpg", true},
      {"http://" + domain + "./x.jpg", true},
      {"https://a.b." + domain + "?q", true},
      {"http://" + domain, true},
      {"http://user:secret@www." + domain + "/x.jpg", true},
      {"http://" + domain + "#top", true},
      // The domain named anywhere but in the host.
      {"http://127.0.0.1:8080/pic.png?ref=" + domain, false},
      {"http://other.example/" + domain + "/x.jpg", false},
      {"http://other.example/#" + domain, false},
      {"http://" + domain + "@127.0.0.1/x.jpg", false},
      {"http://www." + domain + ":pw@127.0.0.1:81/x.jpg", false},
      {"http://127.0.0.1\\@" + domain + "/x.jpg", false},
      // Hosts that only look like it.
      {"http://" + domain + ".evil.example/x.jpg", false},
      {"http://evil" + domain + "/x.jpg", false},
      {"http://." + domain + "/x.jpg", false},
      {"http://" + domain + ":http/x.jpg", false},
      {"http://[::1]/" + domain, false},
      // No address at all, or one without a host.
      {domain + "/x.jpg", false},
      {"www." + domain, false},
      {"file:///C:/" + domain + "/x.jpg", false},
      {"1http://" + domain + "/", false},
      {"", false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(row.expected, IsServiceUrl(row.text));
    EXPECT_EQ(row.expected, IsServiceUrl(AnsiToWide(row.text)));
  }
}

// The prefix counts only with three slashes, in either case, and needs nothing after it.
TEST(FileUrlsTest, FileUrlPrefixTests) {
  EXPECT_TRUE(IsFileUrl("FILE:///C:/a.jpg"));
  EXPECT_TRUE(IsFileUrl("file:///"));
  EXPECT_FALSE(IsFileUrl("file://host/a.jpg"));
  EXPECT_FALSE(IsFileUrl("file:/C:/a.jpg"));
  EXPECT_FALSE(IsFileUrl("C:\\a.jpg"));

  // The prefix is put before whatever lacks it, even a web address or empty text. One that is
  // there keeps its own spelling.
  const TextCase ensure[] = {
      {"C:\\pics\\a b.jpg", "file:///C:\\pics\\a b.jpg"},
      {"File:///C:\\a.jpg", "File:///C:\\a.jpg"},
      {"http://h/x.jpg", "file:///http://h/x.jpg"},
      {"", "file:///"},
  };
  for (const TextCase& row : ensure) {
    SCOPED_TRACE(row.input);
    EXPECT_EQ(row.expected, EnsureFileUrl(row.input));
  }

  // Text without the three-slash prefix comes back untouched, forward slashes included.
  const TextCase toPath[] = {
      {"file:///C:/My%20Pictures/a.jpg", "C:\\My Pictures\\a.jpg"},
      {"FILE:///c:/a/b/c.png", "c:\\a\\b\\c.png"},
      {"http://host/x.jpg", "http://host/x.jpg"},
      {"file://host/share/a.jpg", "file://host/share/a.jpg"},
      {"file:///", ""},
      {"file:///C:/100%25.jpg", "C:\\100%.jpg"},
      {"file:///C:/a%2Fb.jpg", "C:\\a/b.jpg"},  // decoded after the slashes are turned
  };
  for (const TextCase& row : toPath) {
    SCOPED_TRACE(row.input);
    EXPECT_EQ(row.expected, FileUrlToPath(row.input));
  }
}

TEST(FileUrlsTest, PathsBecomeAUrlArrayWithNullForEmptyEntries) {
  // "ftp:/h" has one slash too few to count as an address, so it is treated as a path. The empty
  // entry keeps its place, so later indexes still match the list.
  const std::vector<std::string> list = {"C:\\a.jpg", "", "HTTP://h/y.gif", "ftp://h/z.png",
                                         "file:///C:/b.png", "ftp:/h", "C:\\caf\xE9.jpg"};
  win::ScopedSafeArray array = PathsToUrlArray(list);
  ASSERT_TRUE(array);
  VARTYPE type = VT_EMPTY;
  SafeArrayGetVartype(array.Get(), &type);
  EXPECT_EQ(VT_BSTR, type);
  EXPECT_EQ(1u, SafeArrayGetDim(array.Get()));
  LONG lower = -1, upper = -1;
  SafeArrayGetLBound(array.Get(), 1, &lower);
  SafeArrayGetUBound(array.Get(), 1, &upper);
  EXPECT_EQ(0, lower);
  // The upper bound is inclusive: seven entries give 6.
  EXPECT_EQ(static_cast<LONG>(list.size()) - 1, upper);

  const wchar_t* expected[] = {L"file:///C:\\a.jpg", nullptr, L"HTTP://h/y.gif",
                               L"ftp://h/z.png", L"file:///C:/b.png", L"file:///ftp:/h",
                               nullptr};
  // What the byte 0xE9 becomes depends on the ANSI code page, so this expectation is built at run
  // time. The string must outlive the loop, since the table only points into it.
  const std::wstring cafe = L"file:///" + AnsiToWide("C:\\caf\xE9.jpg");
  expected[6] = cafe.c_str();
  win::ScopedSafeArrayLock data(array.Get());
  ASSERT_EQ(S_OK, data.Result());
  BSTR* items = data.DataAs<BSTR>();
  for (std::size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(list[i]);
    if (!expected[i]) {
      // A null BSTR also reads as empty text, so the pointer itself is compared to tell it from an
      // allocated empty string.
      EXPECT_EQ(nullptr, items[i]);
    } else {
      ASSERT_NE(nullptr, items[i]);
      EXPECT_EQ(std::wstring(expected[i]), std::wstring(items[i], SysStringLen(items[i])));
    }
  }
  // The items pointer may not be used once the lock is released.
  data.Unlock();
  // An empty list still yields an array, not a null handle.
  EXPECT_TRUE(PathsToUrlArray({}));
}

TEST(TextUtilsTest, SearchesSkipTrailBytesOfDoubleByteCharacters) {
  // The locale belongs to the thread and would leak into later tests, so both ways out restore it.
  // The checks between are EXPECTs, which do not leave the function early.
  const LCID previous = GetThreadLocale();
  SetThreadLocale(MAKELCID(MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN), SORT_DEFAULT));
  if (ThreadAnsiCodePage() != 932) {
    SetThreadLocale(previous);
    GTEST_SKIP() << "the thread locale does not change the code page here";
  }
  // 0x95 0x5C is one character whose trail byte is a backslash; 0x83 0x7C one
  // whose trail byte is "|"; 0x81 0x40 is the ideographic space.
  const std::string text = "a\x95\x5C" "b\\c";
  // The bytes are a, 0x95, 0x5C, b, backslash, c: a bytewise search would stop at 2, the real
  // backslash is at 4.
  EXPECT_EQ(4u, MbFind(text, '\\'));
  EXPECT_EQ(4u, MbFindLast(text, '\\'));
  EXPECT_EQ(L"\u8868", AnsiToWide("\x95\x5C"));
  EXPECT_EQ("file:///C:\\\x95\x5C\\a.jpg", EnsureFileUrl("C:\\\x95\x5C\\a.jpg"));
  // Only the slashes are turned; the trail byte 0x5C must come through unchanged.
  EXPECT_EQ("C:\\\x95\x5C\\a.jpg", FileUrlToPath("file:///C:/\x95\x5C/a.jpg"));
  SetThreadLocale(previous);
}

}  // namespace
