#include "tests/support/EndToEndTest.h"

#include <sstream>

#include "host/runtime/Host.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/ObserverService.h"
#include "platform/Services.h"
#include "platform/nsIObserverService.h"
#include "tests/support/DialogDriver.h"
#include "win/ScopedHandle.h"

const wchar_t kProgressCaption[] = L"Tavlora\u00AE - Image Hosting";
const wchar_t kUploadErrorCaption[] = L"Upload error";

namespace {

// An 8 x 8 RGB PNG.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x08, 0x08, 0x02, 0x00, 0x00, 0x00, 0x4b,
    0x6d, 0x29, 0xdc, 0x00, 0x00, 0x00, 0x6a, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x15, 0x8c,
    0x41, 0x11, 0x00, 0x41, 0x0c, 0xc2, 0xaa, 0xa4, 0x4a, 0x50, 0x12, 0x25, 0x55, 0x82, 0x12,
    0x94, 0xa0, 0xe8, 0xf6, 0x78, 0x92, 0x4c, 0x66, 0x98, 0x65, 0xc4, 0xc0, 0x1c, 0x63, 0x26,
    0x4c, 0x99, 0x19, 0x76, 0x59, 0xb1, 0xb0, 0xc7, 0x9a, 0x0d, 0x5b, 0xf6, 0x01, 0x2d, 0x12,
    0x02, 0x1d, 0x32, 0x0a, 0x2a, 0x7a, 0xe0, 0x97, 0xdf, 0xfd, 0x76, 0x60, 0x08, 0xf4, 0x75,
    0x87, 0x5b, 0x4e, 0xff, 0x79, 0xc7, 0x99, 0x0b, 0x57, 0xee, 0x01, 0x2f, 0xd6, 0xaf, 0xfa,
    0xb0, 0x71, 0x70, 0xf1, 0x03, 0x59, 0xa2, 0x3f, 0x90, 0x23, 0x26, 0x21, 0x25, 0x0f, 0x74,
    0xa9, 0xfe, 0x6c, 0x8f, 0x9a, 0x86, 0x96, 0x7e, 0xff, 0xb0, 0x4b, 0x01, 0xa0, 0x70, 0x94,
    0xeb, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

// SetUp and RunningUploaders must count the same topic, or their difference means nothing.
const char kQuitTopic[] = "quit-application-granted";

// The part of aLine's space-separated parts that starts with aPrefix, less
// the prefix; nothing when there is none.
std::optional<std::string> LogPart(const std::string& aLine, const std::string& aPrefix) {
  // Extraction splits at whitespace, so a value reaches only as far as the next space.
  std::istringstream parts(aLine);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. The first match wins, and a part that is just the prefix gives an empty string, not
  // nullopt.
  for (std::string part; parts >> part;)
    if (part.rfind(aPrefix, 0) == 0) return part.substr(aPrefix.size());
  return std::nullopt;
}

}  // namespace

void EndToEndTest::SetUp() {
  // Cleared before BeforeStart, so that registry values a test writes there are still present when
  // the host starts.
  ClearToolbarRegistry();
  BeforeStart();
  // A fatal assertion leaves SetUp at once, so the later steps can rely on the earlier ones.
  ASSERT_TRUE(mService.Start()) << mService.error();
  ASSERT_EQ(NS_OK, mHost.Start());
  // Goes through the host's preferences service and hands over the port, so both starts must have
  // succeeded.
  mService.UseAsProxy();
  ASSERT_EQ(NS_OK, mScripts.Install());
  // Taken last: quit registrations made while the host and scripts came up belong to the baseline
  // and are not taken for uploads.
  mBaseQuitObservers = Host::observers()->CountObservers(kQuitTopic);
}

void EndToEndTest::TearDown() {
  // googletest calls TearDown even when SetUp failed fatally, so these steps can run before the
  // host or the scripts were ever started. The registry is cleared after the quit so that values
  // written during it go too. The service is stopped later, by its destructor.
  mScripts.Uninstall();
  mHost.Quit();
  ClearToolbarRegistry();
}

ComPtr<nsIToolbarService> EndToEndTest::Toolbar() {
  ComPtr<nsIToolbarService> toolbar;
  // ASSERT macros need a void function, so a failure here is recorded without ending the test, and
  // the caller still gets the pointer.
  EXPECT_EQ(NS_OK, GetServiceByContractID("@TavloraCorp/TavloraCom;1", toolbar));
  return toolbar;
}

ComPtr<nsIFileUploader> EndToEndTest::NewUploader() {
  ComPtr<nsIFileUploader> uploader;
  EXPECT_EQ(NS_OK, CreateInstanceByContractID("@TavloraCorp/nsFileUploader;1", uploader));
  return uploader;
}

std::wstring EndToEndTest::MakeImage(const std::wstring& aName) {
  std::wstring path = mFiles.File(aName);
  // The path is returned even when the write failed; the failure is only recorded.
  EXPECT_TRUE(WritePngImage(path)) << Narrow(path);
  return path;
}

size_t EndToEndTest::RunningUploaders() const {
  // A quit notice may take the toolbar's own registrations away too.
  const size_t now = Host::observers()->CountObservers(kQuitTopic);
  // The counts are unsigned: with a baseline of 3 and 2 left, a plain subtraction would wrap to a
  // huge number and the wait for runs to end would time out. A baseline of 3 and 5 now gives 2.
  return now > mBaseQuitObservers ? now - mBaseQuitObservers : 0;
}

::testing::AssertionResult EndToEndTest::WaitForRunsToEnd(DWORD aTimeoutMs) {
  if (MessageLoop::RunUntil([this] { return RunningUploaders() == 0; }, aTimeoutMs))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << RunningUploaders() << " upload run(s) still going after " << aTimeoutMs
         << " ms; dialogs shown: " << dialog_driver::DescribeShownDialogs();
}

void EndToEndTest::Pump(DWORD aMs) {
  // The condition is never met, so the full time passes while messages are handled.
  MessageLoop::RunUntil([] { return false; }, aMs);
}

std::vector<std::string> EndToEndTest::UploadLog() const {
  std::vector<std::string> uploads;
  // The space at the end of both prefixes closes the URL, so a POST to a longer path on the same
  // host is left out. The host may be logged with or without its port 80.
  for (const std::string& line : mService.LogLines())
    if (line.rfind("POST http://tavlora.test/ ", 0) == 0 ||
        line.rfind("POST http://tavlora.test:80/ ", 0) == 0)
      uploads.push_back(line);
  return uploads;
}

std::optional<std::string> EndToEndTest::LogField(const std::string& aLine,
                                                  const std::string& aName) {
  // The "=" belongs to the prefix, so asking for "xml" does not match a field named "xml2". The
  // value stays as the log escaped it.
  return LogPart(aLine, "field:" + aName + "=");
}

std::string EndToEndTest::LogFileName(const std::string& aLine) {
  // "file:fileupload=NAME;TYPE;SIZE"
  std::optional<std::string> file = LogPart(aLine, "file:fileupload=");
  // Without a semicolon, find gives npos and substr keeps the whole text. A line without a file
  // part gives an empty name.
  return file ? file->substr(0, file->find(';')) : std::string();
}

void EndToEndTest::AnnounceUserPrefs() {
  ComPtr<nsIObserverService> observers;
  // A fatal failure returns from this function only; the calling test goes on unless it checks for
  // it.
  ASSERT_EQ(NS_OK, GetServiceByContractID("@mozilla.org/observer-service;1", observers));
  observers->NotifyObservers(nullptr, "prefservice:before-read-userprefs", nullptr);
}

bool WriteFileBytes(const std::wstring& aPath, const void* aData, DWORD aSize) {
  const win::ScopedHandle file(CreateFileW(aPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) return false;
  DWORD written = 0;
  // With size 0, creating the file has already done the work, so aData may be null. A short write
  // counts as a failure.
  return aSize == 0 || (WriteFile(file.Get(), aData, aSize, &written, nullptr) && written == aSize);
}

bool WritePngImage(const std::wstring& aPath) {
  return WriteFileBytes(aPath, kPng, sizeof kPng);
}

std::string Narrow(const std::wstring& aText) {
  std::string text;
  // Works per UTF-16 unit, so a character outside the basic plane gives two question marks.
  for (wchar_t c : aText) text += c < 0x80 ? static_cast<char>(c) : '?';
  return text;
}

size_t Count(const std::string& aText, const std::string& aPart) {
  size_t count = 0;
  // Steps past each match, so matches do not overlap: "aa" is found twice in "aaaa". aPart must
  // not be empty, or the search would never advance.
  for (size_t at = 0; (at = aText.find(aPart, at)) != std::string::npos; at += aPart.size())
    ++count;
  return count;
}
