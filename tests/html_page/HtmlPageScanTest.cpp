// The scan of an HTML page's text and the addresses of its images, checked
// against tables of pages as they are written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/runtime/Utf8.h"
#include "host/runtime/dom/HtmlPageParser.h"
#include "host/runtime/dom/PageUrl.h"

namespace {

// "img:SRC", "img" (no src attribute) or "text:TEXT" for each part.
std::vector<std::string> Parts(const std::wstring& aHtml) {
  std::vector<std::string> parts;
  // The loop reads a member of the returned scan directly. Binding to that member keeps the whole
  // temporary alive until the loop ends; a further function call in between would not.
  for (const HtmlPagePart& part : ScanHtmlPage(aHtml).parts) {
    if (part.kind == HtmlPagePart::Kind::kTextArea)
      parts.push_back("text:" + WideToUtf8(part.text));
    else
      parts.push_back(part.hasSource ? "img:" + WideToUtf8(part.text) : "img");
  }
  return parts;
}

// Each row gives a page and the parts expected from it, so a missing, extra or misplaced part
// fails the row.
TEST(HtmlPageScanTest, ImagesAndTextAreasInDocumentOrder) {
  struct Case {
    const wchar_t* html;
    std::vector<std::string> parts;
  };
  // Character references are decoded in src: &#50; is "2" and &#x33; is "3", so "y=&#50;&#x33;"
  // reads "y=23", while the unknown &bogus; stays as written. A text area loses the newline right
  // after its tag but keeps the last one, and an img inside it is text. Comments, scripts and
  // styles yield nothing, "imgs" is not "img", and input that ends too early still gives its part.
  const Case cases[] = {
      {L"<p><IMG SRC=\"a.png\"><img src='b c.png'/><img src=d.gif alt=x></p>",
       {"img:a.png", "img:b c.png", "img:d.gif"}},
      {L"<img alt=\"no source\"><img src=\"\">", {"img", "img:"}},
      {L"<img src=\"a.png?x=1&amp;y=&#50;&#x33;&bogus;\">", {"img:a.png?x=1&y=23&bogus;"}},
      {L"<textarea name=t>\nfirst &lt;line&gt;\n<img src=x.png></textarea><img src=y.png>",
       {"text:first <line>\n<img src=x.png>", "img:y.png"}},
      {L"<!-- <img src=hidden.png> --><script>var s = '<img src=s.png>';</script>"
       L"<style>img{}</style><img src=shown.png>",
       {"img:shown.png"}},
      {L"<!DOCTYPE html>a < b <imgs src=no.png><img\nsrc\n=\n\"spaced.png\"\n>", {"img:spaced.png"}},
      {L"<textarea>never ended", {"text:never ended"}},
      {L"<img src=\"unended", {"img:unended"}},
  };
  for (const Case& row : cases) EXPECT_EQ(row.parts, Parts(row.html)) << WideToUtf8(row.html);
}

// A second base element does not replace the first, and a base without href leaves baseHref empty.
TEST(HtmlPageScanTest, TheFirstBaseElementCounts) {
  EXPECT_EQ(L"http://127.0.0.1:8/pics/",
            ScanHtmlPage(L"<base href=\"http://127.0.0.1:8/pics/\"><base href=\"/other/\">")
                .baseHref);
  EXPECT_EQ(L"", ScanHtmlPage(L"<base target=_top><img src=a.png>").baseHref);
}

TEST(HtmlPageScanTest, ReferencesResolveAgainstThePage) {
  struct Case {
    const wchar_t* base;
    const wchar_t* reference;
    const wchar_t* resolved;
  };
  // The last segment of the base is replaced, then "." and ".." are worked out:
  // "sub/../x/./red.png" beside a.html becomes /pages/x/red.png. Surplus ".." stops at the drive,
  // so "../../../up.png" gives C:/up.png. An empty reference stays empty instead of naming the
  // page, and "?p=2" keeps the path of the base.
  const Case cases[] = {
      {L"file:///C:/pages/a.html", L"red.png", L"file:///C:/pages/red.png"},
      {L"file:///C:/pages/a.html", L"sub/../x/./red.png", L"file:///C:/pages/x/red.png"},
      {L"file:///C:/pages/a.html", L"../../../up.png", L"file:///C:/up.png"},
      {L"file:///C:/pages/a.html", L"/root.png", L"file:///C:/root.png"},
      {L"file:///C:/pages/a.html", L"  spaced.png \n", L"file:///C:/pages/spaced.png"},
      {L"file:///C:/pages/a.html", L"D:\\pics\\b.png", L"file:///D:/pics/b.png"},
      {L"file:///C:/pages/a.html", L"http://h/p/x.jpg", L"http://h/p/x.jpg"},
      {L"file:///C:/pages/a.html", L"", L""},
      {L"http://h:81/a/b.html?q", L"c.png?v=1", L"http://h:81/a/c.png?v=1"},
      {L"http://h/a/b.html", L"//other/x.png", L"http://other/x.png"},
      {L"http://h/a/b.html", L"/x/../y.png", L"http://h/y.png"},
      {L"http://h", L"x.png", L"http://h/x.png"},
      {L"http://h/a/", L"?p=2", L"http://h/a/?p=2"},
  };
  for (const Case& row : cases)
    EXPECT_EQ(row.resolved, ResolvePageUrl(row.base, row.reference))
        << WideToUtf8(row.base) << " + " << WideToUtf8(row.reference);
}

TEST(HtmlPageScanTest, FileUrlsNameLocalPaths) {
  struct Case {
    const wchar_t* url;
    const wchar_t* path;
  };
  // Percent escapes are bytes of UTF-8: %C3%A9 is the one character U+00E9. A "%" without hex
  // digits after it stays, query and fragment are cut off, and an address that is not a file URL
  // gives an empty path.
  const Case cases[] = {
      {L"file:///C:/My%20Pictures/a.png", L"C:\\My Pictures\\a.png"},
      {L"FILE:///C:/a.png?x#y", L"C:\\a.png"},
      {L"file://localhost/C:/a.png", L"C:\\a.png"},
      {L"file:///C:/%C3%A9t%C3%A9.png", L"C:\\\u00e9t\u00e9.png"},
      {L"file:///C:/100%.png", L"C:\\100%.png"},
      {L"http://h/a.png", L""},
  };
  for (const Case& row : cases) EXPECT_EQ(row.path, PathOfFileUrl(row.url)) << WideToUtf8(row.url);
  // The user name and the port are not part of the host, and the host comes back in lower case. A
  // file URL has none.
  EXPECT_EQ(L"127.0.0.1", HostOf(L"http://user@127.0.0.1:8080/x"));
  EXPECT_EQ(L"www.tavlora.test", HostOf(L"HTTP://WWW.Tavlora.test/"));
  EXPECT_EQ(L"", HostOf(L"file:///C:/x"));
}

}  // namespace
