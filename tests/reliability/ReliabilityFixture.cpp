#include "tests/reliability/ReliabilityFixture.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/Services.h"
#include "platform/nsIPrefBranch.h"
#include "platform/nsIPrefService.h"
#include "tests/support/DialogDriver.h"
#include "win/ScopedHandle.h"
#include "win/ScopedRegKey.h"

unsigned RunSeed(const char* aRun, unsigned aDefault) {
  unsigned seed = aDefault;
  // An empty variable counts as unset, and text that does not start with a number gives seed 0.
  if (const char* given = std::getenv("TAVLORA_SEED"); given && *given)
    seed = static_cast<unsigned>(std::strtoul(given, nullptr, 10));
  std::printf("%s: seed %u (TAVLORA_SEED=%u repeats it)\n", aRun, seed, seed);
  // Flushed at once, so that the seed is already out if the process dies during the run.
  std::fflush(stdout);
  return seed;
}

void PrintFigures(const std::string& aName,
                  const std::vector<std::pair<std::string, long long>>& aFigures) {
  std::string line = aName + ":";
  for (size_t i = 0; i < aFigures.size(); ++i)
    line += (i ? ", " : " ") + aFigures[i].first + " " + std::to_string(aFigures[i].second);
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

FigureLine::~FigureLine() {
  std::vector<std::pair<std::string, long long>> figures;
  for (const auto& [key, read] : mFigures) figures.emplace_back(key, read());
  PrintFigures(mName, figures);
}

// The thread starts inside this initialiser and uses mStop and mBoxes at once, so mThread must
// stay the last member declared.
RetryPolicy::RetryPolicy()
    : mThread([this] {
        std::map<std::wstring, int> asked;  // boxes so far, by message
        while (!mStop.load()) {
          HWND box = dialog_driver::FindDialog(kUploadErrorCaption);
          if (!box) {
            Sleep(10);
            continue;
          }
          const std::wstring message = dialog_driver::GetDialogMessage(box);
          // A message not seen before starts at 0, so three boxes with the same text get IDYES,
          // IDNO, IDNO.
          const int button = asked[message]++ == 0 ? IDYES : IDNO;
          if (!dialog_driver::PressButton(box, button)) continue;
          mBoxes.push_back({message, button});
          // The next box is another one, not this one on its way out.
          while (!mStop.load() && IsWindow(box) && IsWindowVisible(box)) Sleep(5);
        }
      }) {}

RetryPolicy::~RetryPolicy() { Stop(); }

std::vector<RetryPolicy::Box> RetryPolicy::Stop() {
  mStop = true;
  // The join must come before mBoxes is read, as the thread appends to it without a lock. A second
  // call, such as the destructor's, finds nothing to join.
  if (mThread.joinable()) mThread.join();
  return mBoxes;
}

void ReliabilityTest::SetUp() {
  EndToEndTest::SetUp();
  // A fatal failure in the base SetUp returns only from that function, so it has to be checked
  // here.
  if (HasFatalFailure()) return;
  SetIntPref("pasteMax", 1000);  // every entry of a run stays to be compared
}

nsresult ReliabilityTest::UploadFiles(nsIFileUploader* aUploader,
                                      const std::vector<std::wstring>& aPaths) {
  return aUploader->UploadFiles(TextList(aPaths).Get(), Empty().Get(), VARIANT_TRUE, Empty().Get(),
                                Empty().Get());
}

PRUint32 ReliabilityTest::References(nsISupports* aObject) {
  // Release returns the count that remains: an object with 3 references goes to 4 and back, and 3
  // is returned. aObject must not be null.
  aObject->AddRef();
  return aObject->Release();
}

namespace {

struct DialogCount {
  DWORD process;
  size_t count;
};

BOOL CALLBACK CountDialog(HWND aWindow, LPARAM aCount) {
  auto* count = reinterpret_cast<DialogCount*>(aCount);
  DWORD process = 0;
  GetWindowThreadProcessId(aWindow, &process);
  char name[16] = {};
  GetClassNameA(aWindow, name, sizeof name);
  // "#32770" is the window class of standard Windows dialogs. A longer class name is cut to 15
  // characters and cannot match.
  if (process == count->process && IsWindowVisible(aWindow) && std::string(name) == "#32770")
    ++count->count;
  return TRUE;
}

}  // namespace

size_t ReliabilityTest::OpenDialogs() {
  DialogCount count{GetCurrentProcessId(), 0};
  EnumWindows(CountDialog, reinterpret_cast<LPARAM>(&count));
  return count.count;
}

std::vector<std::wstring> ReliabilityTest::Links(const std::wstring& aText) {
  std::vector<std::wstring> lines;
  size_t start = 0;
  // For "a\n\nb" the second newline is found at start itself, so the empty line is skipped; "b",
  // which has no newline after it, is added below the loop.
  for (size_t end; (end = aText.find(L'\n', start)) != std::wstring::npos; start = end + 1)
    if (end > start) lines.push_back(aText.substr(start, end - start));
  if (start < aText.size()) lines.push_back(aText.substr(start));
  return lines;
}

std::vector<std::wstring> ReliabilityTest::HistoryLinks() {
  std::vector<std::wstring> links;
  const size_t entries = RegistryHistoryEntries();
  for (size_t n = 0; n < entries; ++n)
    links.push_back(RegistryHistoryValue(static_cast<unsigned>(n), L"image_link"));
  return links;
}

std::wstring ReliabilityTest::HistoryValue(unsigned aIndex, const wchar_t* aField) {
  win::ScopedRegKey key;
  if (key.Open(HKEY_CURRENT_USER, L"Software\\GeckoTavloraToolbar\\History", KEY_READ) !=
      ERROR_SUCCESS)
    return std::wstring();
  const std::wstring name = L"history(" + std::to_wstring(aIndex) + L")." + aField;
  DWORD size = 0, type = 0;
  if (RegQueryValueExW(key.Get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      type != REG_SZ)
    return std::wstring();
  // One character more than the stored size, because registry text need not end in a zero. "abc"
  // stored with its zero takes 8 bytes, gets 5 characters here and is cut to 3 below.
  std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
  if (RegQueryValueExW(key.Get(), name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&text[0]),
                       &size) != ERROR_SUCCESS)
    return std::wstring();
  text.resize(wcsnlen(text.c_str(), text.size()));
  return text;
}

void ReliabilityTest::SetExchangeTimeout(int aSeconds) {
  ComPtr<nsIPrefService> prefs;
  ASSERT_EQ(NS_OK, GetServiceByContractID("@mozilla.org/preferences-service;1", prefs));
  ComPtr<nsIPrefBranch> branch;
  ASSERT_EQ(NS_OK, prefs->GetBranch("network.http.", branch.Receive()));
  if (aSeconds > 0)
    branch->SetIntPref("exchange_timeout", aSeconds);
  else
    branch->ClearUserPref("exchange_timeout");
}

ProcessFigures MeasureProcess() {
  ProcessFigures figures;
  figures.handles = static_cast<unsigned long>(OpenHandles().size());
  figures.privateBytes = CommittedPrivateBytes();
  figures.heapBytes = HeapBytesInUse();
  const win::ScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  THREADENTRY32 thread = {};
  thread.dwSize = sizeof thread;
  for (BOOL more = snapshot.IsValid() && Thread32First(snapshot.Get(), &thread); more;
       more = Thread32Next(snapshot.Get(), &thread))
    if (thread.th32OwnerProcessID == GetCurrentProcessId()) ++figures.threads;
  return figures;
}

PrivatePeak::PrivatePeak()
    : mPeak(CommittedPrivateBytes()),
      mThread([this] {
        // One walk of the address space takes a few milliseconds; a block
        // that a step fills and frees takes far longer to fill.
        while (!mStop.load()) {
          mPeak = std::max(mPeak, CommittedPrivateBytes());
          ++mSamples;
          Sleep(1);
        }
      }) {}

size_t PrivatePeak::Stop() {
  mStop = true;
  if (mThread.joinable()) mThread.join();
  return mPeak;
}

std::string FileBytes(const std::wstring& aPath) {
  const win::ScopedHandle file(CreateFileW(aPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
  std::string bytes;
  if (!file.IsValid()) return bytes;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0)
    bytes.append(buffer, read);
  return bytes;
}

bool ReliabilityTest::ServiceHolds(const std::wstring& aImageLink,
                                   const std::string& aBytes) const {
  // Straight to 127.0.0.1 the service serves every host's paths: the
  // link's path alone is asked for.
  const size_t scheme = aImageLink.find(L"://");
  const size_t path = scheme == std::wstring::npos ? scheme : aImageLink.find(L'/', scheme + 3);
  if (path == std::wstring::npos) return false;
  std::string answer;
  return RawHttp(mService.port(), L"GET", aImageLink.substr(path), std::string(), std::wstring(),
                 &answer) == 200 &&
         answer == aBytes;
}
