// The cookie jar's limits: an answer that sets thousands of cookies, or
// one cookie of megabytes, leaves the jar and the Cookie header of every
// later request within what servers take.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "host/runtime/net/CookieJar.h"

namespace {

// Feeds a CookieJar with the texts of Set-Cookie headers, without host or network, and reads it
// back in two ways: Cookies(), counted per stored host by CountFor, and HeaderFor, the text a
// request would carry. Each test starts with an empty jar and pushes it past one limit: cookies
// per host, cookies in total, or bytes per cookie. The order of arrival matters, since the oldest
// cookies are the ones given up.
size_t CountFor(CookieJar& aJar, const std::string& aHost) {
  size_t count = 0;
  for (const StoredCookie& cookie : aJar.Cookies()) count += cookie.host == aHost;
  return count;
}

TEST(CookieJarTest, AFloodKeepsTheHostsNewestAndSparesOtherHosts) {
  CookieJar jar;
  // Set before the flood, so it is the oldest in the jar. It survives because it is stored under
  // ".tavlora.test", which is counted apart from "tavlora.test".
  jar.SetFromHeader("reg.tavlora.test", "/", "vazizive_session=ann; Domain=.tavlora.test; Path=/");
  for (int i = 0; i < 1000; ++i)
    jar.SetFromHeader("tavlora.test", "/", "crumb" + std::to_string(i) + "=" + std::to_string(i));

  EXPECT_EQ(CookieJar::kMaxCookiesPerHost, CountFor(jar, "tavlora.test"));
  EXPECT_EQ(1u, CountFor(jar, ".tavlora.test")) << "the sign-in cookie of the domain stays";
  const std::string header = jar.HeaderFor("tavlora.test", "/");
  EXPECT_LT(header.size(), 8192u);
  EXPECT_NE(std::string::npos, header.find("vazizive_session=ann"));
  EXPECT_NE(std::string::npos, header.find("crumb999=999"));
  EXPECT_EQ(std::string::npos, header.find("crumb949=")) << "the oldest made room";
}

TEST(CookieJarTest, TheJarAsAWholeGivesUpItsOldest) {
  CookieJar jar;
  // Five hosts more than fit when each holds its full share, so the cookies of h0, the first to
  // arrive, must all go.
  const size_t hosts = CookieJar::kMaxCookies / CookieJar::kMaxCookiesPerHost + 5;
  for (size_t h = 0; h < hosts; ++h)
    for (size_t i = 0; i < CookieJar::kMaxCookiesPerHost; ++i)
      jar.SetFromHeader("h" + std::to_string(h) + ".test", "/", "c" + std::to_string(i) + "=1");
  EXPECT_EQ(CookieJar::kMaxCookies, jar.Cookies().size());
  EXPECT_EQ(0u, CountFor(jar, "h0.test"));
  EXPECT_EQ(CookieJar::kMaxCookiesPerHost, CountFor(jar, "h" + std::to_string(hosts - 1) + ".test"));
}

TEST(CookieJarTest, ACookieLargerThanTheLimitIsRefusedAndLeavesTheOldOne) {
  CookieJar jar;
  jar.SetFromHeader("tavlora.test", "/", "big=small");
  // The limit covers name and value without the "=": 3 bytes of "big" and kMaxCookieBytes - 3 of
  // value are exactly at it, and one "y" more is too much.
  const std::string atLimit(CookieJar::kMaxCookieBytes - 3, 'x');
  jar.SetFromHeader("tavlora.test", "/", "big=" + atLimit + "y");  // one byte over
  EXPECT_EQ("big=small", jar.HeaderFor("tavlora.test", "/"));
  jar.SetFromHeader("tavlora.test", "/", "big=" + atLimit);
  EXPECT_EQ("big=" + atLimit, jar.HeaderFor("tavlora.test", "/"));
}

}  // namespace
