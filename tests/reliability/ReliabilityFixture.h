// The fixture of the reliability runs: the shared end-to-end fixture with a
// seed that each randomised run prints and can be given again, the one-line
// figures every run ends with, and what must be gone once a run is over.
#pragma once

#include <windows.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/EndToEndTest.h"

// The seed of a randomised run: TAVLORA_SEED when it is set, else aDefault.
// Printed, so that a failed run can be repeated.
unsigned RunSeed(const char* aRun, unsigned aDefault);

// Prints "aName: key value, key value, ..." as one line.
void PrintFigures(const std::string& aName,
                  const std::vector<std::pair<std::string, long long>>& aFigures);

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

// Figures of this process: open handles, committed private memory, and the
// peak of the commit charge as the system reports it.
struct ProcessFigures {
  unsigned long handles = 0;
  size_t privateBytes = 0;
  size_t peakPrivateBytes = 0;
};
ProcessFigures MeasureProcess();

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
  // The host's deadline of one exchange ("network.http.exchange_timeout");
  // 0 gives the host's default again.
  static void SetExchangeTimeout(int aSeconds);
};
