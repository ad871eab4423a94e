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
  constexpr size_t kUploads = 1000, kPerRun = 10, kSettleAfter = 100;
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
  size_t uploads = 0, runs = 0, leftAfterRuns = 0, hangs = 0;
  size_t byKind[3] = {};
  ProcessFigures settled, last;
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
    // The service's side: one request per item.
    if (kind == RunKind::kTransload) {
      EXPECT_EQ(kPerRun, mService.LogLines().size() - transloadsBefore);
    } else {
      EXPECT_EQ(kPerRun, UploadLog().size() - logBefore);
    }
    // The newest history entries give the next transloads their addresses.
    for (size_t n = 0; n < RegistryHistoryEntries(); ++n) {
      const std::wstring link = RegistryHistoryValue(static_cast<unsigned>(n), L"image_link");
      if (!link.empty() && std::find(mHosted.begin(), mHosted.end(), link) == mHosted.end())
        mHosted.push_back(link);
    }
    if (mHosted.size() > 40) mHosted.erase(mHosted.begin(), mHosted.end() - 40);

    if (uploads == kSettleAfter) settled = MeasureProcess();
  }
  last = MeasureProcess();
  auto percent = [](size_t aNow, size_t aThen) {
    return aThen ? (static_cast<long long>(aNow) - static_cast<long long>(aThen)) * 100 /
                       static_cast<long long>(aThen)
                 : 0;
  };
  PrintFigures("longrun",
               {{"uploads", static_cast<long long>(uploads)},
                {"runs", static_cast<long long>(runs)},
                {"drops", static_cast<long long>(byKind[0])},
                {"text areas", static_cast<long long>(byKind[1])},
                {"transloads", static_cast<long long>(byKind[2])},
                {"seconds", static_cast<long long>((GetTickCount() - start) / 1000)},
                {"live after runs", static_cast<long long>(leftAfterRuns)},
                {"hangs", static_cast<long long>(hangs)},
                {"handles at 100", static_cast<long long>(settled.handles)},
                {"handles at end", static_cast<long long>(last.handles)},
                {"private KB at 100", static_cast<long long>(settled.privateBytes >> 10)},
                {"private KB at end", static_cast<long long>(last.privateBytes >> 10)},
                {"handle growth %", percent(last.handles, settled.handles)},
                {"private growth %", percent(last.privateBytes, settled.privateBytes)}});
  EXPECT_EQ(kUploads, uploads);
  ASSERT_GT(settled.handles, 0u) << "the process counts no handles";
  ASSERT_GT(settled.privateBytes, 0u) << "the process counts no private bytes";
  EXPECT_LE(last.handles * 10, settled.handles * 11);
  EXPECT_LE(last.privateBytes * 10, settled.privateBytes * 11);
}

// The growth checks rest on these counts: they must see what is added.
TEST(ProcessFiguresTest, SeeHandlesAndMemoryComeAndGo) {
  const ProcessFigures before = MeasureProcess();
  std::vector<HANDLE> events;
  for (int i = 0; i < 20; ++i) events.push_back(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  std::vector<char> block(16u << 20, 'x');  // touched, so committed
  const ProcessFigures during = MeasureProcess();
  for (HANDLE event : events) CloseHandle(event);
  block = std::vector<char>();
  const ProcessFigures after = MeasureProcess();
  EXPECT_EQ(before.handles + 20, during.handles);
  EXPECT_GE(during.privateBytes, before.privateBytes + (16u << 20));
  EXPECT_EQ(before.handles, after.handles);
  EXPECT_LT(after.privateBytes, during.privateBytes - (15u << 20));
}

}  // namespace
