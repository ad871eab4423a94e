// Upload runs of many items through the real DLL while the stand-in service
// spoils about a third of the answers at random, the upload error boxes
// answered as a user would (Yes once, then No). Whatever the service does,
// the run ends, each item is uploaded once or skipped, and the history, the
// pasted text and the service's log tell the same story.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "host/runtime/MessageLoop.h"
#include "host/runtime/dom/HtmlDocument.h"
#include "idl/nsIUploadHistorySink.h"
#include "platform/Services.h"
#include "tests/reliability/ReliabilityFixture.h"
#include "tests/support/DialogDriver.h"

namespace {

struct FaultMode {
  const char* mode;
  bool fails;  // the item fails and its box comes up; a delay only waits
};

const FaultMode kFaultModes[] = {
    {"notxml", true}, {"empty", true}, {"noimage", true},
    {"drop", true},   {"500", true},   {"delay:1200", false},
};

// What the service will do to each request of a run, and what the run must
// end with under the retry policy, worked out in advance.
struct Plan {
  std::string script;                              // the service's fault script for "/"
  std::vector<std::vector<std::string>> attempts;  // per item: the fault of each request ("" ok)
  std::vector<bool> uploaded;                      // per item
  size_t injected = 0;                             // requests given a fault
  size_t boxes = 0;
};

Plan MakePlan(size_t aItems, std::mt19937& aRandom) {
  Plan plan;
  std::uniform_int_distribution<int> third(0, 2);
  std::uniform_int_distribution<size_t> mode(0, std::size(kFaultModes) - 1);
  for (size_t item = 0; item < aItems; ++item) {
    std::vector<std::string> attempts;
    bool uploaded = false;
    // The policy allows two requests per item: the first and its retry.
    for (int attempt = 0; attempt < 2 && !uploaded; ++attempt) {
      const FaultMode* fault = third(aRandom) == 0 ? &kFaultModes[mode(aRandom)] : nullptr;
      attempts.push_back(fault ? fault->mode : "");
      plan.script += std::string(fault ? fault->mode : "ok") + "@1,";
      if (fault) ++plan.injected;
      if (fault && fault->fails)
        ++plan.boxes;
      else
        uploaded = true;
    }
    plan.attempts.push_back(attempts);
    plan.uploaded.push_back(uploaded);
  }
  plan.script += "ok";
  return plan;
}

std::wstring Wide(const std::string& aText) { return std::wstring(aText.begin(), aText.end()); }

// What one run showed.
struct RunFigures {
  size_t requests = 0, injected = 0, boxes = 0, uploaded = 0, held = 0, skipped = 0;
  size_t hangs = 0, lost = 0, duplicates = 0;
};

class FaultInjectionTest : public ReliabilityTest {
 protected:
  static constexpr size_t kItems = 50;

  // The file name of item aIndex of run aRun.
  static std::string ItemName(unsigned aRun, size_t aIndex) {
    char name[32];
    std::snprintf(name, sizeof name, "r%u-item%02u.png", aRun, static_cast<unsigned>(aIndex));
    return name;
  }
  // The item of run aRun that a text names by its file name, or -1.
  static int ItemIn(const std::wstring& aText, unsigned aRun) {
    for (size_t i = 0; i < kItems; ++i)
      if (aText.find(Wide(ItemName(aRun, i))) != std::wstring::npos) return static_cast<int>(i);
    return -1;
  }

  // One run of kItems files under the faults of a plan made from aSeed.
  RunFigures Run(unsigned aRun, unsigned aSeed);
};

RunFigures FaultInjectionTest::Run(unsigned aRun, unsigned aSeed) {
  RunFigures figures;
  std::mt19937 random(aSeed);
  const Plan plan = MakePlan(kItems, random);
  EXPECT_TRUE(mService.ResetFaults());
  EXPECT_TRUE(mService.SetFault("/", plan.script)) << plan.script;
  const size_t historyBefore = RegistryHistoryEntries();
  const size_t logBefore = UploadLog().size();

  std::vector<std::wstring> paths;
  for (size_t i = 0; i < kItems; ++i) paths.push_back(MakeImage(Wide(ItemName(aRun, i))));
  ComPtr<HtmlDocument> page = MakePage(1, L"http://forum.test/post");
  ComPtr<HtmlTextAreaElement> textArea = page->TextAreas()[0];
  const PRUint32 targetReferences = References(textArea->AsNode());
  ComPtr<nsIUploadHistorySink> history;
  EXPECT_EQ(NS_OK, GetServiceByContractID("@TavloraCorp/TavloraCom;1", history));

  RetryPolicy policy;
  {
    ComPtr<nsIFileUploader> uploader = NewUploader();
    EXPECT_TRUE(uploader);
    if (!uploader) return figures;
    EXPECT_EQ(NS_OK, uploader->SetTarget(textArea->AsNode()));
    EXPECT_EQ(NS_OK, uploader->SetCallback(history.Get()));
    EXPECT_EQ(NS_OK, UploadFiles(uploader.Get(), paths));
  }
  // Fifty items, a few delays of 1.2 s and their boxes: far less than this.
  const bool ended = WaitForRunsToEnd(120000) &&
                     MessageLoop::RunUntil(
                         [&] { return References(textArea->AsNode()) == targetReferences; }, 5000);
  const std::vector<RetryPolicy::Box> boxes = policy.Stop();

  // What the run delivered: the history, the text area, the service's log.
  std::vector<int> historyItems, pastedItems;
  for (size_t n = historyBefore; n < RegistryHistoryEntries(); ++n)
    historyItems.push_back(
        ItemIn(RegistryHistoryValue(static_cast<unsigned>(n), L"image_link"), aRun));
  const std::vector<std::wstring> pasted = Links(textArea->value());
  for (const std::wstring& link : pasted) pastedItems.push_back(ItemIn(link, aRun));
  std::vector<size_t> requests(kItems), goodAnswers(kItems);
  const std::vector<std::string> log = UploadLog();
  for (size_t n = logBefore; n < log.size(); ++n) {
    const int item = ItemIn(Wide(LogFileName(log[n])), aRun);
    EXPECT_GE(item, 0) << log[n];
    if (item < 0) continue;
    ++requests[item];
    const bool faulted = log[n].find(" fault=") != std::string::npos;
    if (faulted) ++figures.injected;
    if (!faulted || log[n].find(" fault=delay:") != std::string::npos) ++goodAnswers[item];
  }
  // Skipped: the items whose last box was answered No.
  std::vector<bool> skipped(kItems);
  for (const RetryPolicy::Box& box : boxes) {
    const int item = ItemIn(box.message, aRun);
    if (item >= 0) skipped[item] = box.button == IDNO;
  }
  figures.skipped = static_cast<size_t>(std::count(skipped.begin(), skipped.end(), true));
  // Uploaded: entered in the history, and held by the service.
  figures.uploaded = historyItems.size();
  for (size_t n = 0; n < historyItems.size(); ++n) {
    const std::wstring link =
        RegistryHistoryValue(static_cast<unsigned>(historyBefore + n), L"image_link");
    const bool holds =
        historyItems[n] >= 0 && ServiceHolds(link, FileBytes(paths[historyItems[n]]));
    figures.held += holds ? 1 : 0;
    EXPECT_TRUE(holds) << "the service does not serve " << Narrow(link);
  }

  std::vector<int> expected;
  for (size_t i = 0; i < kItems; ++i)
    if (plan.uploaded[i]) expected.push_back(static_cast<int>(i));
  for (int item : expected)
    if (std::count(historyItems.begin(), historyItems.end(), item) == 0) ++figures.lost;
  for (size_t i = 0; i < kItems; ++i) {
    const auto times = std::count(historyItems.begin(), historyItems.end(), static_cast<int>(i));
    if (times > 1) figures.duplicates += static_cast<size_t>(times - 1);
  }
  figures.requests = log.size() - logBefore;
  figures.boxes = boxes.size();
  figures.hangs = ended ? 0 : 1;

  EXPECT_TRUE(ended) << "the run did not end";
  EXPECT_EQ(plan.injected, figures.injected) << "requests the service's log shows spoilt";
  EXPECT_EQ(kItems - expected.size(), figures.skipped) << "items whose last box was answered No";
  // Uploaded items in upload order, and only those.
  EXPECT_EQ(expected, historyItems);
  // The pasted text: one link per history entry, in the same order, each
  // made of the entry's own links (its page around its thumbnail).
  EXPECT_EQ(historyItems, pastedItems);
  if (historyItems.size() == pasted.size()) {
    for (size_t n = 0; n < pasted.size(); ++n) {
      const unsigned entry = static_cast<unsigned>(historyBefore + n);
      EXPECT_EQ(0u, pasted[n].find(L"<a href=\"" + RegistryHistoryValue(entry, L"ad_link") + L"\""))
          << Narrow(pasted[n]);
      EXPECT_NE(std::wstring::npos,
                pasted[n].find(L"src=\"" + RegistryHistoryValue(entry, L"thumb_link") + L"\""))
          << Narrow(pasted[n]);
    }
  }
  // A box came for each failed request, in turn, naming its item.
  EXPECT_EQ(plan.boxes, boxes.size());
  size_t box = 0;
  for (size_t i = 0; i < kItems; ++i) {
    SCOPED_TRACE(ItemName(aRun, i));
    // The service saw each planned request, and answered one of them well
    // for an uploaded item and none for a skipped one.
    EXPECT_EQ(plan.attempts[i].size(), requests[i]);
    EXPECT_EQ(plan.uploaded[i] ? 1u : 0u, goodAnswers[i]);
    for (const std::string& fault : plan.attempts[i]) {
      if (fault.empty() || fault.rfind("delay:", 0) == 0) continue;
      if (box < boxes.size()) {
        EXPECT_EQ(static_cast<int>(i), ItemIn(boxes[box].message, aRun)) << fault;
      }
      ++box;
    }
  }
  EXPECT_EQ(0u, OpenDialogs()) << "no box and no progress window is left";
  return figures;
}

TEST_F(FaultInjectionTest, RandomFaultsLoseAndDoubleNothing) {
  constexpr unsigned kRuns = 3;
  const unsigned seed = RunSeed("faults", 1224);
  unsigned runs = 0;
  size_t items = 0;
  RunFigures total;
  FigureLine line("faults");
  line.Add("runs", runs);
  line.Add("items", items);
  line.Add("requests", total.requests);
  line.Add("injected", total.injected);
  line.Add("boxes", total.boxes);
  line.Add("uploaded", total.uploaded);
  line.Add("held by the service", total.held);
  line.Add("skipped", total.skipped);
  line.Add("hangs", total.hangs);
  line.Add("lost", total.lost);
  line.Add("duplicates", total.duplicates);
  for (; runs < kRuns; ++runs) {
    SCOPED_TRACE(::testing::Message() << "run " << runs << ", plan seed " << seed + runs);
    const RunFigures f = Run(runs, seed + runs);
    items += kItems;
    total.requests += f.requests;
    total.injected += f.injected;
    total.boxes += f.boxes;
    total.uploaded += f.uploaded;
    total.held += f.held;
    total.skipped += f.skipped;
    total.hangs += f.hangs;
    total.lost += f.lost;
    total.duplicates += f.duplicates;
    if (f.hangs) {
      ++runs;
      break;
    }
  }
  EXPECT_EQ(0u, total.lost);
  EXPECT_EQ(0u, total.duplicates);
  EXPECT_EQ(0u, total.hangs);
  EXPECT_EQ(total.uploaded, total.held);
}

}  // namespace
