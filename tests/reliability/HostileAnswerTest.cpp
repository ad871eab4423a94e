// Answers made to hurt their reader, each given to one upload through the
// real DLL: the run must neither crash nor hang nor keep the memory, and no
// link of such an answer may leave its place in the pasted text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>

#include "host/runtime/MessageLoop.h"
#include "host/runtime/dom/HtmlDocument.h"
#include "idl/nsIUploadHistorySink.h"
#include "platform/Services.h"
#include "platform/nsICookie.h"
#include "platform/nsICookieManager.h"
#include "platform/nsISimpleEnumerator.h"
#include "platform/nsStringAPI.h"
#include "tests/reliability/ReliabilityFixture.h"

namespace {

size_t CountOf(const std::wstring& aText, wchar_t aChar) {
  return static_cast<size_t>(std::count(aText.begin(), aText.end(), aChar));
}

std::wstring Lower(std::wstring aText) {
  for (wchar_t& c : aText) c = static_cast<wchar_t>(std::towlower(c));
  return aText;
}

// The hosts of the cookies the host's cookie jar holds.
std::vector<std::string> CookieHosts() {
  std::vector<std::string> hosts;
  ComPtr<nsICookieManager> cookies;
  if (NS_FAILED(GetServiceByContractID("@mozilla.org/cookiemanager;1", cookies))) return hosts;
  ComPtr<nsISimpleEnumerator> all;
  if (NS_FAILED(cookies->GetEnumerator(all.Receive())) || !all) return hosts;
  PRBool more = PR_FALSE;
  while (NS_SUCCEEDED(all->HasMoreElements(&more)) && more) {
    ComPtr<nsISupports> next;
    if (NS_FAILED(all->GetNext(next.Receive())) || !next) break;
    ComPtr<nsICookie> cookie;
    if (NS_FAILED(cookie.QueryFrom(next.Get())) || !cookie) continue;
    nsCStringContainer host;
    cookie->GetHost(host);
    hosts.push_back(host.Str());
  }
  return hosts;
}

struct HostileCase {
  const char* mode;
  int linkStyle;       // the paste style (0 HTML, 1 and 2 bulletin-board code)
  int timeoutSeconds;  // the host's deadline of an exchange; 0 its default
  bool box;            // the answer is refused: its box comes, the retry is answered well
};

const HostileCase kCases[] = {
    {"huge:52428800", 0, 0, true},  // 50 MB
    {"deep:100000", 0, 0, true},    // nested 100,000 deep
    {"links:10000", 0, 0, false},   // the first one counts
    {"trickle:1000", 0, 3, true},   // a byte a second: the deadline ends it
    {"cookies:1000", 0, 0, false},     {"foreigncookies", 0, 0, false},
    {"longlink:1000000", 0, 0, false},  // a link of 1 MB
    {"quotelink", 0, 0, false},        {"anglelink", 0, 0, false},
    {"anglelink", 1, 0, false},        {"scriptlink", 0, 0, false},
    {"scriptlink", 2, 0, false},
};

using HostileAnswerTest = ReliabilityTest;

TEST_F(HostileAnswerTest, NoAnswerCrashesHangsOrBreaksOutOfThePaste) {
  ComPtr<nsIUploadHistorySink> history;
  ASSERT_EQ(NS_OK, GetServiceByContractID("@TavloraCorp/TavloraCom;1", history));
  // The quiet figures of this process before the first hostile answer.
  {
    ComPtr<HtmlDocument> page = MakePage(1);
    ComPtr<nsIFileUploader> uploader = NewUploader();
    ASSERT_EQ(NS_OK, uploader->SetTarget(page->TextAreas()[0]->AsNode()));
    ASSERT_EQ(NS_OK, UploadFiles(uploader.Get(), {MakeImage(L"warm.png")}));
  }
  ASSERT_TRUE(WaitForRunsToEnd());
  const std::string imageBytes = FileBytes(mFiles.File(L"warm.png"));
  ProcessFigures before;
  size_t answers = 0, boxes = 0, hangs = 0, uploaded = 0, held = 0, cookiesKept = 0;
  DWORD longest = 0;
  size_t peakRow = 0, peakAbove = 0;  // the row with the highest peak, and that peak
  long long growth = 0;
  FigureLine line("hostile");
  line.Add("answers", answers);
  line.Add("uploaded", uploaded);
  line.Add("held by the service", held);
  line.Add("boxes", boxes);
  line.Add("hangs", hangs);
  line.Add("longest run ms", longest);
  line.Add("cookies kept of 1000", cookiesKept);
  line.Add("peak above start MB", peakAbove);
  line.Add("peak row", peakRow);
  line.Add("private growth MB", growth);

  // The first pass settles what the process keeps of such answers (its
  // heap, the history's last entries); the second one is measured.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) {
      before = MeasureProcess();
      answers = boxes = hangs = uploaded = held = cookiesKept = 0;
      longest = 0;
      peakRow = peakAbove = 0;
    }
    for (size_t row = 0; row < std::size(kCases); ++row) {
      const HostileCase& c = kCases[row];
      SCOPED_TRACE(::testing::Message() << c.mode << ", link style " << c.linkStyle);
      ASSERT_TRUE(mService.ResetFaults());
      ASSERT_TRUE(mService.SetFault("/", c.mode, 1));
      SetIntPref("linkStyle", c.linkStyle);
      SetExchangeTimeout(c.timeoutSeconds);
      const size_t historyBefore = RegistryHistoryEntries();
      ComPtr<HtmlDocument> page = MakePage(1, L"http://forum.test/post");
      ComPtr<HtmlTextAreaElement> textArea = page->TextAreas()[0];
      const PRUint32 targetReferences = References(textArea->AsNode());

      const DWORD start = GetTickCount();
      PrivatePeak peak;
      RetryPolicy policy;
      {
        ComPtr<nsIFileUploader> uploader = NewUploader();
        ASSERT_EQ(NS_OK, uploader->SetTarget(textArea->AsNode()));
        ASSERT_EQ(NS_OK, uploader->SetCallback(history.Get()));
        ASSERT_EQ(NS_OK, UploadFiles(uploader.Get(),
                                     {MakeImage(L"row" + std::to_wstring(row) + L".png")}));
      }
      const bool ended =
          WaitForRunsToEnd(30000) &&
          MessageLoop::RunUntil([&] { return References(textArea->AsNode()) == targetReferences; },
                                5000);
      const std::vector<RetryPolicy::Box> answered = policy.Stop();
      longest = std::max(longest, GetTickCount() - start);
      const size_t rowPeak = peak.Stop();
      ++answers;
      const size_t rowAboveMB =
          rowPeak > before.privateBytes ? (rowPeak - before.privateBytes) >> 20 : 0;
      if (pass == 1 && rowAboveMB > peakAbove) {
        peakAbove = rowAboveMB;
        peakRow = row;
      }
      boxes += answered.size();
      if (!ended) ++hangs;
      EXPECT_TRUE(ended) << "the run did not end";
      EXPECT_EQ(c.box ? 1u : 0u, answered.size()) << [&] {
        std::string log;  // the service's view of the row
        const std::vector<std::string> lines = UploadLog();
        for (size_t n = lines.size() > 3 ? lines.size() - 3 : 0; n < lines.size(); ++n)
          log += lines[n].substr(0, 300) + "\n";
        return log;
      }();
      EXPECT_EQ(0u, OpenDialogs());

      // The item is uploaded in the end: at once, or by its retry.
      if (RegistryHistoryEntries() == historyBefore + 1) ++uploaded;
      ASSERT_EQ(historyBefore + 1, RegistryHistoryEntries());
      const std::vector<std::wstring> pasted = Links(textArea->value());
      ASSERT_EQ(1u, pasted.size());
      const std::wstring& link = pasted[0];
      // Only the template's own quotes, tags and brackets, and no script.
      const bool html = c.linkStyle == 0;
      EXPECT_EQ(html ? 12u : 0u, CountOf(link, L'"')) << Narrow(link.substr(0, 400));
      EXPECT_EQ(html ? 3u : 0u, CountOf(link, L'<')) << Narrow(link.substr(0, 400));
      EXPECT_EQ(html ? 3u : 0u, CountOf(link, L'>')) << Narrow(link.substr(0, 400));
      EXPECT_EQ(html               ? 0u
                : c.linkStyle == 1 ? 4u
                                   : 3u,
                CountOf(link, L'['))
          << Narrow(link.substr(0, 400));
      EXPECT_EQ(std::wstring::npos, Lower(link).find(L"script:")) << Narrow(link.substr(0, 400));
      EXPECT_EQ(std::wstring::npos, link.find(L"%img%")) << Narrow(link.substr(0, 400));

      const std::string mode = c.mode;
      const std::wstring imageLink =
          HistoryValue(static_cast<unsigned>(historyBefore), L"image_link");
      // The service holds the picture: the link it gave, up to where the
      // answer's own addition begins, serves its bytes. A script link is
      // no address of it at all.
      if (mode != "scriptlink") {
        const std::wstring own = imageLink.substr(0, imageLink.find_first_of(L"?\"'<>"));
        const bool holds = ServiceHolds(own, imageBytes);
        held += holds ? 1 : 0;
        EXPECT_TRUE(holds) << Narrow(own);
      }
      if (mode.rfind("links:", 0) == 0) {
        EXPECT_EQ(std::wstring::npos, imageLink.find(L"?copy=")) << "the first image_link counts";
      } else if (mode.rfind("longlink:", 0) == 0) {
        EXPECT_EQ(1000000u, imageLink.size()) << "the history keeps the link whole";
        const std::wstring thumbLink =
            HistoryValue(static_cast<unsigned>(historyBefore), L"thumb_link");
        EXPECT_EQ(1000000u, thumbLink.size());
        EXPECT_NE(std::wstring::npos, link.find(L"src=\"" + thumbLink + L"\""))
            << "a long link is pasted whole";
      } else if (mode == "foreigncookies") {
        for (const std::string& host : CookieHosts())
          EXPECT_NE(std::string::npos, host.find("tavlora.test")) << host;
        EXPECT_FALSE(BoolPref("logged").value_or(false)) << "a foreign cookie signs no one in";
      } else if (mode.rfind("cookies:", 0) == 0) {
        // The host's cookie jar keeps a host's newest fifty, so the rows after
        // this one still send a header the service takes.
        cookiesKept = CookieHosts().size();
        EXPECT_LE(cookiesKept, 50u + 2u) << "the flood's host keeps fifty, the sign-in its own";
      } else if (mode == "scriptlink") {
        EXPECT_EQ(L"javascript:alert(1)", imageLink) << "the history keeps what came";
      }
    }
  }
  SetExchangeTimeout(0);

  const ProcessFigures after = MeasureProcess();
  growth =
      (static_cast<long long>(after.privateBytes) - static_cast<long long>(before.privateBytes)) /
      (1024 * 1024);
  // The 50 MB answer is held by the host's network layer while it arrives
  // and by its reader (about 100 MB in all); nothing of it, or of any other
  // answer, stays.
  EXPECT_LT(peakAbove, 192u) << "row " << peakRow;
  EXPECT_LT(growth, 16);
}

}  // namespace
