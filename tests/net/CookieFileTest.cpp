// The host's cookies kept in the profile: what one jar writes another reads,
// expired cookies and damaged lines are left out, a damaged or oversized
// file costs its cookies and nothing else, and a sign-in outlives the host.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/runtime/net/CookieFile.h"
#include "host/runtime/net/CookieJar.h"
#include "tests/support/HostFetch.h"
#include "tests/support/StandInService.h"
#include "tests/support/TestHost.h"
#include "win/ScopedHandle.h"

namespace {

std::string ReadText(const std::wstring& aFile) {
  std::string text;
  CookieFile::Read(aFile, text);
  return text;
}

// Goes through CookieFile::Write, so the tests can put text into the file that no jar would have
// written. A failed ASSERT here ends this function, not the test that called it.
void WriteText(const std::wstring& aFile, const std::string& aText) {
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), CookieFile::Write(aFile, aText));
}

// "name=value@host" of each cookie, in order.
std::string Listed(const std::vector<StoredCookie>& aCookies) {
  // The space goes before every cookie but the first, so an empty list gives an empty string,
  // which the tests use to say "no cookies".
  std::string list;
  for (const StoredCookie& cookie : aCookies)
    list += (list.empty() ? "" : " ") + cookie.name + "=" + cookie.value + "@" + cookie.host;
  return list;
}
std::string Listed(CookieJar& aJar) { return Listed(aJar.Cookies()); }

TEST(CookieFileTest, AnotherJarReadsWhatOneKept) {
  TempFolder folder;
  const std::wstring file = folder.File(CookieFile::kName);
  {
    // The first jar is gone before the second one reads, so the file is all that can carry the
    // cookies over.
    CookieJar jar;
    jar.KeepIn(file);
    // Each cookie tries something else: a session cookie for the whole domain, one for this host
    // with a lifetime, and one with its own path whose value holds the escape character and a tab,
    // the file's separator.
    jar.SetFromHeaders("reg.tavlora.test", "/v_images.php",
                       {"vazizive_session=ann; Path=/; Domain=.tavlora.test",
                        "lasting=1; Max-Age=3600", "odd=a%b\tc; Path=/sub/"});
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), jar.keepError());
  }
  CookieJar again;
  again.KeepIn(file);
  const std::vector<StoredCookie> cookies = again.Cookies();
  ASSERT_EQ(3u, cookies.size()) << ReadText(file);
  EXPECT_EQ(".tavlora.test", cookies[0].host);
  EXPECT_TRUE(cookies[0].isDomain);
  EXPECT_EQ(0u, cookies[0].expires) << "a session cookie stays one";
  // Without a Domain attribute the cookie belongs to the host that set it, and its name has no
  // leading dot.
  EXPECT_EQ("reg.tavlora.test", cookies[1].host);
  EXPECT_FALSE(cookies[1].isDomain);
  // The lifetime is 3600 seconds; asking for more than 3500 leaves 100 seconds for a slow run.
  EXPECT_GT(cookies[1].expires, CookieJar::Now() + 3500);
  EXPECT_EQ("/sub/", cookies[2].path);
  EXPECT_EQ("a%b\tc", cookies[2].value) << "escaped in the file, itself again in the jar";
  // Of the three cookies, only the domain's fits another host: the other two belong to
  // reg.tavlora.test alone.
  EXPECT_EQ("vazizive_session=ann", again.HeaderFor("www.tavlora.test", "/"));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((file + L".new").c_str()))
      << "the new file was renamed into place";
}

TEST(CookieFileTest, ChangesReachTheFileAndExpiredCookiesStayOut) {
  TempFolder folder;
  const std::wstring file = folder.File(CookieFile::kName);
  const std::string past = std::to_string(CookieJar::Now() - 60);
  const std::string future = std::to_string(CookieJar::Now() + 600);
  // The fields of a line are host, 1 for a domain cookie or 0 for a host's, path, expiry in
  // seconds, name and value, with tabs between. An expiry of 0 marks a session cookie, so the
  // third line is not an expired one.
  WriteText(file, "gone.test\t0\t/\t" + past + "\told\t1\n" +
                      "kept.test\t0\t/\t" + future + "\tfresh\t2\n" +
                      ".tavlora.test\t1\t/\t0\tvazizive_session\tann\n");
  CookieJar jar;
  jar.KeepIn(file);
  EXPECT_EQ("fresh=2@kept.test vazizive_session=ann@.tavlora.test", Listed(jar));

  // The sign-out removes the cookie from the file too, and the expired
  // cookie is not written back.
  jar.SetFromHeader("reg.tavlora.test", "/v_images.php",
                    "vazizive_session=; Path=/; Max-Age=0; Domain=.tavlora.test");
  // Reads the file while the first jar is still alive, so the change must have been written when
  // it was made and not when the jar is destroyed.
  CookieJar later;
  later.KeepIn(file);
  EXPECT_EQ("fresh=2@kept.test", Listed(later));
  EXPECT_EQ(std::string::npos, ReadText(file).find("old")) << ReadText(file);

  // Emptying the jar must reach the file as well, or the next jar would bring the cookies back.
  jar.Clear();
  CookieJar cleared;
  cleared.KeepIn(file);
  EXPECT_EQ("", Listed(cleared));
}

TEST(CookieFileTest, DamagedLinesAreLeftOutAndTheRestIsRead) {
  const struct {
    const char* what;
    // A std::string and not a char pointer, because the last row holds zero bytes, which would end
    // a C string; its length of 10 is given for the same reason.
    std::string line;
  } kDamaged[] = {
      {"too few fields", "a.test\t0\t/\t0\tname"},
      {"too many fields", "a.test\t0\t/\t0\tname\tvalue\textra"},
      {"a kind other than 0 or 1", "a.test\t2\t/\t0\tname\tvalue"},
      {"a domain cookie without its dot", "a.test\t1\t/\t0\tname\tvalue"},
      {"a host cookie with a dot", ".a.test\t0\t/\t0\tname\tvalue"},
      {"no host", "\t0\t/\t0\tname\tvalue"},
      {"a path that is no path", "a.test\t0\tsub\t0\tname\tvalue"},
      {"an expiry that is no number", "a.test\t0\t/\tsoon\tname\tvalue"},
      {"a negative expiry", "a.test\t0\t/\t-5\tname\tvalue"},
      {"an escape cut short", "a.test\t0\t/\t0\tname\tvalue%4"},
      {"an escape that is no number", "a.test\t0\t/\t0\tname\t%G1"},
      {"no name", "a.test\t0\t/\t0\t\tvalue"},
      {"a name with '='", "a.test\t0\t/\t0\ta=b\tvalue"},
      {"a value with a line break", "a.test\t0\t/\t0\tname\tx%0D%0ASet: y"},
      {"a value with ';'", "a.test\t0\t/\t0\tname\tx;y=z"},
      {"bytes of another file", std::string("\x89PNG\x1a\x00\x00\xff\t\xfe", 10)},
  };
  for (const auto& damaged : kDamaged) {
    SCOPED_TRACE(damaged.what);
    // Lines of a file edited on Windows, and a last line without its end.
    const std::string text = "# a comment\r\nfirst.test\t0\t/\t0\tone\t1\r\n" + damaged.line +
                             "\nlast.test\t0\t/\t0\ttwo\t2";
    // The damaged line stands between two good ones and both must be read, so neither a skipped
    // line nor an odd byte may shift where the next line starts.
    EXPECT_EQ("one=1@first.test two=2@last.test", Listed(CookieFile::Parse(text)));
  }
}

TEST(CookieFileTest, AFileThatCannotBeReadCostsItsCookiesOnly) {
  TempFolder folder;
  const std::wstring file = folder.File(CookieFile::kName);
  std::string garbage(4096, '\0');
  // Gives the same bytes in every run: 7, 138, 13 and so on. As 131 is odd, each 256 bytes in a
  // row hold every byte value once, tabs and line breaks among them.
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 131 + 7) % 256);
  const struct {
    const char* what;
    std::string text;
    // Lets a row ask for a 17 MB file without holding that much text: the file is written empty
    // and then lengthened.
    LONGLONG size;  // made this long when not 0
  } kFiles[] = {
      {"binary garbage", garbage, 0},
      {"a file far larger than a full jar", "", 17 * 1024 * 1024},
  };
  for (const auto& damaged : kFiles) {
    SCOPED_TRACE(damaged.what);
    WriteText(file, damaged.text);
    if (damaged.size) {
      // The handle lives in this block alone. It is opened with share mode 0, which would keep the
      // jar below from opening the file.
      win::ScopedHandle handle(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
      LARGE_INTEGER size;
      size.QuadPart = damaged.size;
      ASSERT_TRUE(SetFilePointerEx(handle.Get(), size, nullptr, FILE_BEGIN));
      // Sets the file's end at the position moved to in the line before, so the order of the two
      // calls matters.
      ASSERT_TRUE(SetEndOfFile(handle.Get()));
    }
    CookieJar jar;
    jar.KeepIn(file);
    EXPECT_EQ("", Listed(jar));
    // The next change writes a whole file again.
    jar.SetFromHeader("tavlora.test", "/", "after=1");
    // The unreadable content must not block later writes: the new cookie is saved, and the jar
    // after this one finds it and nothing else.
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), jar.keepError());
    CookieJar next;
    next.KeepIn(file);
    EXPECT_EQ("after=1@tavlora.test", Listed(next));
  }
}

TEST(CookieFileTest, AFileOfMoreThanAJarHoldsKeepsTheJarsLimits) {
  TempFolder folder;
  const std::wstring file = folder.File(CookieFile::kName);
  std::string text;
  // Ten cookies too many for one host, c0 to c59 with a limit of 50. The last fifty, c10 to c59,
  // are the ones that remain.
  for (size_t i = 0; i < CookieJar::kMaxCookiesPerHost + 10; ++i)
    text += "a.test\t0\t/\t0\tc" + std::to_string(i) + "\t1\n";
  // The value alone takes up the whole size limit, so with its name the cookie is beyond it. Had
  // it been kept, it would be the last cookie and would have pushed c10 out.
  text += "a.test\t0\t/\t0\tbig\t" + std::string(CookieJar::kMaxCookieBytes, 'x') + "\n";
  WriteText(file, text);
  CookieJar jar;
  jar.KeepIn(file);
  const std::vector<StoredCookie> cookies = jar.Cookies();
  ASSERT_EQ(CookieJar::kMaxCookiesPerHost, cookies.size());
  EXPECT_EQ("c10", cookies.front().name) << "the file's oldest made room";
  EXPECT_EQ("c59", cookies.back().name) << "the cookie beyond the size limit is left out";
}

TEST(CookieFileTest, AFileThatCannotBeWrittenIsSaidAndTheJarStillWorks) {
  TempFolder folder;
  CookieJar jar;
  // The folder "missing" is never created, so the file cannot be written there.
  jar.KeepIn(folder.File(L"missing\\") + CookieFile::kName);
  jar.SetFromHeader("tavlora.test", "/", "a=1");
  EXPECT_NE(static_cast<DWORD>(ERROR_SUCCESS), jar.keepError());
  // The jar answers from memory, so a failed write shows in keepError() and not in the cookies it
  // sends.
  EXPECT_EQ("a=1", jar.HeaderFor("tavlora.test", "/"));
}

// Through the host: the service's sign-in cookie, set in one host, is sent
// by the next one on the same profile, until the sign-out.
class KeptSignInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mService.Start()) << mService.error();
    ASSERT_EQ(NS_OK, mHost.Start(false));
    mService.UseAsProxy();
  }
  void TearDown() override { mHost.Quit(); }
  void Restart() {
    ASSERT_EQ(NS_OK, mHost.Restart(false));
    mService.UseAsProxy();
  }

  // Loads aUrl through the host; the user the service saw.
  std::string Load(const std::string& aUrl) {
    FetchThroughHost(aUrl);
    const std::vector<std::string> lines = mService.LogLines();
    // The newest line belongs to the request just made, so loads must not overlap.
    const std::string line = lines.empty() ? std::string() : lines.back();
    const size_t user = line.find(" user=");
    // 6 is the length of " user=", and the name runs to the end of the line: "... user=ann" gives
    // "ann". A line without a user and an empty log both give an empty string.
    return user == std::string::npos ? std::string() : line.substr(user + 6);
  }

  StandInService mService;
  TestHost mHost;
};

// The log shows the cookie a request carried, not the one its answer sets. So the sign-in itself
// is seen without a user, and the sign-out still as ann. The last load comes after another
// restart, which shows that the removal reached the file as well.
TEST_F(KeptSignInTest, TheSignInOutlivesTheHostUntilTheSignOut) {
  EXPECT_EQ("", Load("http://reg.tavlora.test/v_images.php?login=ann"));
  Restart();
  EXPECT_EQ("ann", Load("http://www.tavlora.test/toolbar/pictures.php"));
  EXPECT_EQ("ann", Load("http://reg.tavlora.test/v_images.php?logout=1"));
  Restart();
  EXPECT_EQ("", Load("http://www.tavlora.test/toolbar/pictures.php"));
}

}  // namespace
