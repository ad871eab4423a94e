// Runs of several large files through the real DLL: at no moment does a run
// hold more than the bodies of one item, so its peak of committed private
// memory stays near that of its largest file alone, and what it held is
// given back once it is over. Beside them, the host's allocator, which
// keeps the last large block freed for the next large request.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/runtime/MessageLoop.h"
#include "host/runtime/dom/HtmlDocument.h"
#include "idl/nsIUploadHistorySink.h"
#include "platform/PlatformMemory.h"
#include "platform/Services.h"
#include "tests/reliability/ReliabilityFixture.h"

namespace {

constexpr size_t kMiB = 1u << 20;

struct RunCase {
  const char* name;
  std::vector<size_t> sizesMiB;  // the files of the run, in order
};

const RunCase kRuns[] = {
    {"three alike", {24, 24, 24}},
    {"largest in the middle", {8, 24, 16}},
    {"growing", {4, 8, 16, 24}},
    {"eight alike", {12, 12, 12, 12, 12, 12, 12, 12}},
};

// The design's copies of one body (the file read, the form's byte array,
// the request's own block) and room for the rest of a run: its window, its
// answers and the host's share of the exchange.
constexpr double kPeakPerLargest = 3.2;
// What may stay committed once a run is over, beyond where it started.
constexpr size_t kLeftAfterRun = 2 * kMiB;

class RunPeakMemoryTest : public ReliabilityTest {
 protected:
  // A PNG that the service reads, padded after its end to aSize bytes.
  std::wstring MakeLargeImage(const std::wstring& aName, size_t aSize) {
    const std::wstring path = MakeImage(aName);
    std::string bytes = FileBytes(path);
    EXPECT_LT(bytes.size(), aSize);
    size_t at = bytes.size();
    bytes.resize(aSize);
    for (; at < aSize; ++at) bytes[at] = static_cast<char>((at * 131) >> 7);
    EXPECT_TRUE(WriteFileBytes(path, bytes.data(), static_cast<DWORD>(bytes.size())));
    return path;
  }

  // Uploads aPaths in one run into a text area of a new page, with the
  // toolbar's history, and waits for its end with the uploader let go; the
  // image links the run added to the history, in upload order.
  std::vector<std::wstring> Upload(const std::vector<std::wstring>& aPaths) {
    ComPtr<nsIUploadHistorySink> history;
    EXPECT_EQ(NS_OK, GetServiceByContractID("@TavloraCorp/TavloraCom;1", history));
    ComPtr<HtmlDocument> page = MakePage(1, L"http://forum.test/post");
    ComPtr<HtmlTextAreaElement> textArea = page->TextAreas()[0];
    {
      ComPtr<nsIFileUploader> uploader = NewUploader();
      EXPECT_TRUE(uploader);
      if (!uploader) return {};
      EXPECT_EQ(NS_OK, uploader->SetTarget(textArea->AsNode()));
      EXPECT_EQ(NS_OK, uploader->SetCallback(history.Get()));
      EXPECT_EQ(NS_OK, UploadFiles(uploader.Get(), aPaths));
    }
    EXPECT_TRUE(WaitForRunsToEnd(60000));
    EXPECT_EQ(aPaths.size(), Links(textArea->value()).size()) << "links pasted";
    // New entries come last; a full history lets its oldest go.
    const std::vector<std::wstring> all = HistoryLinks();
    const size_t added = std::min(aPaths.size(), all.size());
    return std::vector<std::wstring>(all.end() - static_cast<std::ptrdiff_t>(added), all.end());
  }
};

TEST_F(RunPeakMemoryTest, ARunHoldsOneBodyAtATime) {
  // The module's and the host's lasting parts are in place after one run.
  ASSERT_EQ(1u, Upload({MakeImage(L"warm.png")}).size());

  for (const RunCase& run : kRuns) {
    SCOPED_TRACE(run.name);
    std::vector<std::wstring> paths;
    std::vector<std::string> contents;
    size_t largest = 0;
    for (size_t i = 0; i < run.sizesMiB.size(); ++i) {
      const size_t size = run.sizesMiB[i] * kMiB + 1000 * i;  // not all alike to the byte
      paths.push_back(MakeLargeImage(L"large" + std::to_wstring(i) + L".png", size));
      contents.push_back(FileBytes(paths.back()));
      largest = std::max(largest, size);
    }

    const size_t before = CommittedPrivateBytes();
    PrivatePeak peak;
    const std::vector<std::wstring> links = Upload(paths);
    const size_t highest = peak.Stop();
    const double perLargest =
        highest > before ? double(highest - before) / double(largest) : 0.0;
    std::printf("run peak, %s: %.2f x the largest file above the start\n", run.name, perLargest);
    EXPECT_LE(perLargest, kPeakPerLargest)
        << "peak " << (highest >> 20) << " MiB, start " << (before >> 20) << " MiB, largest "
        << (largest >> 20) << " MiB";

    // Every file arrived whole, in order.
    ASSERT_EQ(paths.size(), links.size());
    for (size_t i = 0; i < links.size(); ++i)
      EXPECT_TRUE(ServiceHolds(links[i], contents[i])) << Narrow(links[i]);

    // Nothing of the run's bodies stays once it is over.
    const bool returned = MessageLoop::RunUntil(
        [&] { return CommittedPrivateBytes() <= before + kLeftAfterRun; }, 5000);
    EXPECT_TRUE(returned) << "still " << ((CommittedPrivateBytes() - before) >> 10)
                          << " KiB above the start after the run";
  }
}

// Large blocks for the allocator's checks, and what the process's other
// threads may commit or free meanwhile.
constexpr size_t kBlock = 32 * kMiB, kOthersMay = 4 * kMiB;

char* Touched(size_t aSize) {
  char* block = static_cast<char*>(nsMemory::Alloc(aSize));
  if (block)
    for (size_t at = 0; at < aSize; at += 4096) block[at] = 'x';
  return block;
}

TEST(PlatformAllocatorTest, KeepsTheLastLargeBlockFreedForTheNextThatFits) {
  MinimizePlatformMemory();
  char* const first = Touched(kBlock);
  ASSERT_TRUE(first);
  nsMemory::Free(first);
  // A small request leaves it; a large one of about its size gets it.
  PlatformMemory small(static_cast<char*>(nsMemory::Alloc(1000)));
  EXPECT_NE(first, small.Get());
  PlatformMemory again(static_cast<char*>(nsMemory::Alloc(kBlock - 5000)));
  EXPECT_EQ(first, again.Get());
  // Taken, it is no longer kept: the next one is a block of its own.
  PlatformMemory other(Touched(kBlock));
  EXPECT_NE(again.Get(), other.Get());
}

TEST(PlatformAllocatorTest, NeverHoldsTheKeptBlockBesideOneItDoesNotFit) {
  MinimizePlatformMemory();
  nsMemory::Free(Touched(kBlock));
  const size_t kept = CommittedPrivateBytes();
  // Too small a request for it (it would waste more than half), then one
  // too large: each time the kept block goes first.
  PlatformMemory smaller(Touched(kBlock / 4));
  EXPECT_LT(CommittedPrivateBytes(), kept - kBlock + kBlock / 4 + kOthersMay);
  smaller.Reset();
  const size_t keptSmaller = CommittedPrivateBytes();
  PlatformMemory larger(Touched(2 * kBlock));
  EXPECT_LT(CommittedPrivateBytes(), keptSmaller - kBlock / 4 + 2 * kBlock + kOthersMay);
}

TEST(PlatformAllocatorTest, HeapMinimizeGivesTheKeptBlockBack) {
  MinimizePlatformMemory();
  const size_t start = CommittedPrivateBytes();
  nsMemory::Free(Touched(kBlock));
  const size_t kept = CommittedPrivateBytes();
  EXPECT_GE(kept, start + kBlock - kOthersMay) << "the freed block is kept";
  MinimizePlatformMemory();
  EXPECT_LT(CommittedPrivateBytes(), start + kOthersMay);
}

}  // namespace
