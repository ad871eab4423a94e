// The fixture of the reliability runs: the shared end-to-end fixture with a
// seed that each randomised run prints and can be given again, the one-line
// figures every run ends with, and what must be gone once a run is over.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/runtime/ProcessHoldings.h"
#include "tests/support/EndToEndTest.h"

// The seed of a randomised run: TAVLORA_SEED when it is set, else aDefault.
// Printed, so that a failed run can be repeated.
unsigned RunSeed(const char* aRun, unsigned aDefault);

// Prints "aName: key value, key value, ..." as one line.
void PrintFigures(const std::string& aName,
                  const std::vector<std::pair<std::string, long long>>& aFigures);

// The figures of a run, printed by PrintFigures when the line goes out of
// scope, however the run ends (an assertion that ends it included): each
// figure is read from its variable then, so it shows what was counted.
// The variables must outlive the line: declare them before it.
class FigureLine {
 public:
  explicit FigureLine(std::string aName) : mName(std::move(aName)) {}
  ~FigureLine();
  FigureLine(const FigureLine&) = delete;
  FigureLine& operator=(const FigureLine&) = delete;

  template <typename T>
  void Add(std::string aKey, const T& aVariable) {
    mFigures.emplace_back(std::move(aKey),
                          [&aVariable] { return static_cast<long long>(aVariable); });
  }
  template <typename T>
  void Add(std::string aKey, const T&& aTemporary) = delete;  // gone when the line is printed

 private:
  std::string mName;
  std::vector<std::pair<std::string, std::function<long long()>>> mFigures;
};

// Answers the upload error boxes by a policy: the first box about an item
// with Yes (retry), every later box about the same item with No (skip).
// The item is told by the box's message, which names it. Works on a thread
// of its own from construction to Stop.
class RetryPolicy {
 public:
  RetryPolicy();
  ~RetryPolicy();
  RetryPolicy(const RetryPolicy&) = delete;
  RetryPolicy& operator=(const RetryPolicy&) = delete;

  struct Box {
    std::wstring message;
    int button;
  };
  // Ends the thread; the boxes answered, in order.
  std::vector<Box> Stop();

 private:
  std::atomic<bool> mStop{false};
  std::vector<Box> mBoxes;
  std::thread mThread;
};

// Figures of this process: open handles, committed private memory, the
// bytes its heaps have given out, and threads.
struct ProcessFigures {
  unsigned long handles = 0;
  size_t privateBytes = 0;
  size_t heapBytes = 0;
  size_t threads = 0;
};
ProcessFigures MeasureProcess();

// The peak of this process's committed private memory while it lives: a
// thread of its own measures it again and again, so that a block held for
// a moment inside a step is seen too. (Wine reports no peak of its own:
// its peak commit charge stays where the process started.)
class PrivatePeak {
 public:
  PrivatePeak();
  ~PrivatePeak() { Stop(); }
  PrivatePeak(const PrivatePeak&) = delete;
  PrivatePeak& operator=(const PrivatePeak&) = delete;

  // Measurements taken so far.
  size_t Samples() const { return mSamples.load(); }
  // Ends the measuring; the largest committed private bytes seen.
  size_t Stop();

 private:
  std::atomic<bool> mStop{false};
  std::atomic<size_t> mSamples{0};
  size_t mPeak = 0;
  std::thread mThread;
};

// The bytes of the file aPath; empty when it cannot be read.
std::string FileBytes(const std::wstring& aPath);

class ReliabilityTest : public EndToEndTest {
 protected:
  void SetUp() override;

  // uploadFiles with no resize, public, no tags, no size bar option.
  static nsresult UploadFiles(nsIFileUploader* aUploader, const std::vector<std::wstring>& aPaths);
  // References aObject has now.
  static PRUint32 References(nsISupports* aObject);
  // Top-level windows of this process that are visible dialogs.
  static size_t OpenDialogs();

  // The lines of a text area that are not empty.
  static std::vector<std::wstring> Links(const std::wstring& aText);
  // The history in the registry: the image_link of each entry, in order.
  static std::vector<std::wstring> HistoryLinks();
  // Value aField of history entry aIndex, however long; empty when missing.
  static std::wstring HistoryValue(unsigned aIndex, const wchar_t* aField);
  // Whether aImageLink ("http://imgN.D/i/CODE/NAME") answers, asked of the
  // stand-in service straight, with exactly aBytes.
  bool ServiceHolds(const std::wstring& aImageLink, const std::string& aBytes) const;
  // The host's deadline of one exchange ("network.http.exchange_timeout");
  // 0 gives the host's default again.
  static void SetExchangeTimeout(int aSeconds);
};
