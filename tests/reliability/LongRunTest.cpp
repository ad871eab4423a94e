// A thousand uploads in one host process, in runs of three kinds (files
// dropped on a text area, files uploaded into a text area, images fetched
// by the service from their addresses): nothing of a run outlives it, and
// the process does not grow from run to run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "host/runtime/MessageLoop.h"
#include "host/runtime/dom/HtmlDocument.h"
#include "idl/nsIUploadHistorySink.h"
#include "platform/Services.h"
#include "tests/reliability/ReliabilityFixture.h"
#include "win/ScopedHandle.h"
#include "win/ScopedVirtualMemory.h"

namespace {

enum class RunKind { kTextAreaDrop, kTextAreaUpload, kTransload };

class LongRunTest : public ReliabilityTest {
 protected:
  // Starts one run of aKind with aCount items into aTextArea.
  void StartRun(RunKind aKind, size_t aRun, size_t aCount, HtmlTextAreaElement* aTextArea);

  // Image addresses on the service, from earlier runs, for transloads.
  std::vector<std::wstring> mHosted;
};

void LongRunTest::StartRun(RunKind aKind, size_t aRun, size_t aCount,
                           HtmlTextAreaElement* aTextArea) {
  std::vector<std::wstring> items;
  for (size_t i = 0; i < aCount; ++i) {
    if (aKind == RunKind::kTransload && !mHosted.empty()) {
      items.push_back(mHosted[(aRun * aCount + i) % mHosted.size()]);
    } else {
      // One file per item, written anew: the same few names again and again.
      items.push_back(MakeImage(L"long" + std::to_wstring(i) + L".png"));
    }
  }
  switch (aKind) {
    case RunKind::kTextAreaDrop: {
      std::vector<const PRUnichar*> files;
      for (const std::wstring& item : items) files.push_back(item.c_str());
      ComPtr<nsIToolbarService> toolbar = Toolbar();
      ASSERT_TRUE(toolbar);
      ASSERT_EQ(NS_OK, toolbar->UploadDroppedFilesToTextArea(
                           files.data(), static_cast<PRUint32>(files.size()),
                           static_cast<nsIDOMHTMLTextAreaElement*>(aTextArea)));
      break;
    }
    case RunKind::kTextAreaUpload:
    case RunKind::kTransload: {
      ComPtr<nsIUploadHistorySink> history;
      ASSERT_EQ(NS_OK, GetServiceByContractID("@TavloraCorp/TavloraCom;1", history));
      ComPtr<nsIFileUploader> uploader = NewUploader();
      ASSERT_TRUE(uploader);
      ASSERT_EQ(NS_OK, uploader->SetTarget(aTextArea->AsNode()));
      ASSERT_EQ(NS_OK, uploader->SetCallback(history.Get()));
      if (aKind == RunKind::kTextAreaUpload) {
        ASSERT_EQ(NS_OK, UploadFiles(uploader.Get(), items));
      } else {
        ASSERT_EQ(NS_OK, uploader->TransloadUrls(TextList(items).Get(), Empty().Get(), VARIANT_TRUE,
                                                 Empty().Get(), Empty().Get()));
      }
      break;
    }
  }
}

TEST_F(LongRunTest, AThousandUploadsLeaveNothingBehindAndDoNotGrow) {
  // After the warm-up the process holds what it keeps for good; from there
  // on, growth is bounded in absolute terms, well below a leak of one
  // handle per 250 uploads or of 1 KB per upload. A thread that the
  // system's pools keep brings its stack (a few MB under Wine), so each
  // thread more allows that much more committed memory.
  constexpr size_t kUploads = 1000, kPerRun = 10, kWarmUp = 200;
  constexpr long long kHandleGrowth = 1, kHeapGrowthKB = 128, kPrivateGrowthKB = 256;
  constexpr long long kThreadGrowth = 2, kStackKB = 4096;
  SetIntPref("pasteMax", 10);  // the default: a full history from the second run on
  // Whether this build has the transload strategy: items of the wrong type
  // start no run, and answer NS_OK only where the strategy exists.
  bool transloads = false;
  {
    ComPtr<nsIFileUploader> probe = NewUploader();
    ASSERT_TRUE(probe);
    transloads = probe->TransloadUrls(Int(7).Get(), Empty().Get(), VARIANT_TRUE, Empty().Get(),
                                      Empty().Get()) == NS_OK;
  }
  if (!transloads)
    std::printf("longrun: this build has no transload strategy; no transload runs\n");
  const size_t kindCount = transloads ? 3 : 2;
  const RunKind kinds[] = {RunKind::kTextAreaDrop, RunKind::kTextAreaUpload, RunKind::kTransload};
  const std::string imageBytes = FileBytes(MakeImage(L"long0.png"));
  size_t uploads = 0, runs = 0, held = 0, leftAfterRuns = 0, hangs = 0, seconds = 0;
  size_t byKind[3] = {};
  ProcessFigures settled, last;
  size_t settledKB = 0, settledHeapKB = 0;
  long long handleGrowth = 0, heapGrowthKB = 0, privateGrowthKB = 0, threadGrowth = 0;
  FigureLine line("longrun");
  line.Add("uploads", uploads);
  line.Add("held by the service", held);
  line.Add("runs", runs);
  line.Add("drops", byKind[0]);
  line.Add("text areas", byKind[1]);
  line.Add("transloads", byKind[2]);
  line.Add("seconds", seconds);
  line.Add("live after runs", leftAfterRuns);
  line.Add("hangs", hangs);
  line.Add("handles after warm-up", settled.handles);
  line.Add("handle growth", handleGrowth);
  line.Add("heap KB after warm-up", settledHeapKB);
  line.Add("heap growth KB", heapGrowthKB);
  line.Add("private KB after warm-up", settledKB);
  line.Add("private growth KB", privateGrowthKB);
  line.Add("thread growth", threadGrowth);
  const DWORD start = GetTickCount();

  for (size_t run = 0; uploads < kUploads; ++run) {
    const RunKind kind = kinds[run % kindCount];
    SCOPED_TRACE(::testing::Message() << "run " << run << " of kind " << static_cast<int>(kind));
    const size_t logBefore = UploadLog().size();
    const size_t transloadsBefore = mService.LogLines().size();
    ComPtr<HtmlDocument> page = MakePage(1, L"http://forum.test/post");
    ComPtr<HtmlTextAreaElement> textArea = page->TextAreas()[0];
    const PRUint32 targetReferences = References(textArea->AsNode());

    StartRun(kind, run, kPerRun, textArea.Get());
    if (HasFatalFailure()) break;
    const bool ended =
        WaitForRunsToEnd(30000) &&
        MessageLoop::RunUntil([&] { return References(textArea->AsNode()) == targetReferences; },
                              5000);
    seconds = (GetTickCount() - start) / 1000;
    if (!ended) ++hangs;
    ASSERT_TRUE(ended) << "the run did not end";

    // Live objects of the run: uploaders, their windows, their hold on the
    // target.
    const size_t left =
        RunningUploaders() + OpenDialogs() + (References(textArea->AsNode()) - targetReferences);
    leftAfterRuns += left;
    EXPECT_EQ(0u, left);
    const std::vector<std::wstring> pasted = Links(textArea->value());
    EXPECT_EQ(kPerRun, pasted.size());
    const size_t delivered = std::min(pasted.size(), kPerRun);
    uploads += delivered;
    byKind[run % kindCount] += delivered;
    ++runs;
    // The service's side: one request per item, and each picture kept.
    if (kind == RunKind::kTransload) {
      EXPECT_EQ(kPerRun, mService.LogLines().size() - transloadsBefore);
    } else {
      EXPECT_EQ(kPerRun, UploadLog().size() - logBefore);
    }
    const size_t entries = RegistryHistoryEntries();
    for (size_t n = entries > delivered ? entries - delivered : 0; n < entries; ++n) {
      const std::wstring link = RegistryHistoryValue(static_cast<unsigned>(n), L"image_link");
      const bool holds = ServiceHolds(link, imageBytes);
      held += holds ? 1 : 0;
      EXPECT_TRUE(holds) << "the service does not serve " << Narrow(link);
    }
    // The newest history entries give the next transloads their addresses.
    for (size_t n = 0; n < entries; ++n) {
      const std::wstring link = RegistryHistoryValue(static_cast<unsigned>(n), L"image_link");
      if (!link.empty() && std::find(mHosted.begin(), mHosted.end(), link) == mHosted.end())
        mHosted.push_back(link);
    }
    if (mHosted.size() > 40) mHosted.erase(mHosted.begin(), mHosted.end() - 40);

    if (uploads == kWarmUp) settled = MeasureProcess();
  }
  last = MeasureProcess();
  handleGrowth = static_cast<long long>(last.handles) - static_cast<long long>(settled.handles);
  privateGrowthKB = (static_cast<long long>(last.privateBytes) -
                     static_cast<long long>(settled.privateBytes)) / 1024;
  heapGrowthKB =
      (static_cast<long long>(last.heapBytes) - static_cast<long long>(settled.heapBytes)) / 1024;
  threadGrowth = static_cast<long long>(last.threads) - static_cast<long long>(settled.threads);
  settledKB = settled.privateBytes >> 10;
  settledHeapKB = settled.heapBytes >> 10;
  EXPECT_EQ(kUploads, uploads);
  EXPECT_EQ(uploads, held);
  ASSERT_GT(settled.handles, 0u) << "the process counts no handles";
  ASSERT_GT(settled.privateBytes, 0u) << "the process counts no private bytes";
  EXPECT_LE(handleGrowth, kHandleGrowth) << "handles from upload " << kWarmUp << " to the end";
  EXPECT_LE(heapGrowthKB, kHeapGrowthKB) << "heap KB from upload " << kWarmUp << " to the end";
  EXPECT_LE(threadGrowth, kThreadGrowth);
  EXPECT_LE(privateGrowthKB, kPrivateGrowthKB + std::max(0LL, threadGrowth) * kStackKB)
      << "private KB from upload " << kWarmUp << " to the end";
}

// The growth checks rest on these counts: they must see what is added.
// Threads that an earlier test left may end meanwhile and take handles and
// stacks with them, so the handles are told by their values and the memory
// is allowed that much less.
TEST(ProcessFiguresTest, SeeHandlesAndMemoryComeAndGo) {
  // Threads of the system's pools left by earlier tests may end meanwhile
  // and free their stacks (megabytes each): the block dwarfs that.
  constexpr size_t kBlock = 256u << 20, kOthersMayFree = 64u << 20;
  std::vector<win::ScopedHandle> events;
  std::vector<HANDLE> values;  // still known once the events are closed
  for (int i = 0; i < 20; ++i) {
    events.emplace_back(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    values.push_back(events.back().Get());
  }
  auto openEvents = [&values] {
    const std::vector<HANDLE> open = OpenHandles();
    return std::count_if(values.begin(), values.end(), [&open](HANDLE aEvent) {
      return std::find(open.begin(), open.end(), aEvent) != open.end();
    });
  };
  EXPECT_EQ(20, openEvents());
  events.clear();
  EXPECT_EQ(0, openEvents());

  const size_t before = CommittedPrivateBytes();
  std::vector<char> block(kBlock, 'x');  // touched, so committed
  const size_t during = CommittedPrivateBytes();
  block = std::vector<char>();
  const size_t after = CommittedPrivateBytes();
  EXPECT_GE(during, before + kBlock - kOthersMayFree);
  EXPECT_LT(after, during - kBlock + kOthersMayFree);
}

// A block of 500 MB that a step fills and frees again, as the hostile
// answers' peak would meet it: the peak sees it although it is gone when
// the step ends.
TEST(ProcessFiguresTest, PeakSeesABlockHeldForAMoment) {
  constexpr size_t kSpike = 500u << 20, kOthersMayFree = 4u << 20;
  PrivatePeak peak;
  const size_t start = CommittedPrivateBytes();
  {
    const size_t samples = peak.Samples();
    win::ScopedVirtualMemory block(VirtualAlloc(nullptr, kSpike, MEM_COMMIT, PAGE_READWRITE));
    ASSERT_TRUE(block) << "no room for the block";
    char* const bytes = static_cast<char*>(block.Get());
    for (size_t at = 0; at < kSpike; at += 4096) bytes[at] = 'x';
    // Held until the peak's thread has measured at least once with it.
    while (peak.Samples() < samples + 2) Sleep(1);
    block.Reset();
  }
  const size_t end = CommittedPrivateBytes();
  const size_t highest = peak.Stop();
  EXPECT_GE(highest, start + kSpike - kOthersMayFree);
  EXPECT_LT(end, start + kOthersMayFree) << "the block is gone at the end";
}

}  // namespace
