/*
 * Lets a test start an upload run, follow it to its end and compare what it did as plain text. The
 * test uploader is the stream listener that the host calls; it hands each request callback on to
 * its run object, and the run reports to a recording task, which turns calls into log lines.
 * Nothing moves on unless messages are dispatched, so a test calls Start and then
 * WaitUntilFinished, which pumps the loop. Form bodies are parsed back into name and content
 * pairs, so that logs and tests show fields instead of raw multipart bytes.
 */
#include "tests/strategy/StrategyHarness.h"

#include "formats/AnsiText.h"
#include "formats/MultipartForm.h"
#include "host/runtime/MessageLoop.h"
#include "platform/nsIRequest.h"
#include "tests/support/DialogDriver.h"
#include "uploader/FormSource.h"
#include "win/ScopedHandle.h"

namespace {

// An absent text and an empty one stay distinguishable in the log.
std::wstring Show(const CImageInfo::Text& aText) { return aText ? *aText : L"(absent)"; }

}  // namespace

void CRecordingTask::Record(std::wstring aEntry) {
  // Logged before the hook is called, so a hook that looks at the log already finds this entry at
  // its end.
  mLog->push_back(aEntry);
  if (mHook) mHook(aEntry);
}

void CRecordingTask::AddItem(const CImageInfo& aItem) {
  Record(mTag + L"AddItem " + Show(aItem.name));
}

void CRecordingTask::SetResults(const std::vector<CImageInfo>& aResults) {
  Record(mTag + L"SetResults " + std::to_wstring(aResults.size()));
}

void CRecordingTask::OpenPage(const wchar_t* aUrl) {
  Record(mTag + L"OpenPage " + (aUrl ? aUrl : L"(null)"));
}

void CRecordingTask::OpenPageWithForm(const wchar_t* aUrl, CFormSource& aForm) {
  CMultipartForm form;
  // The result is kept until the entry is built: a refusing form is logged too, with whatever
  // parts it had added by then.
  const bool added = aForm.AddFields(form);
  std::wstring entry = mTag + L"OpenPageWithForm " + (aUrl ? aUrl : L"(null)");
  for (const auto& part : ParseParts(form))
    entry += L" " + AnsiToWide(part.first) + L"=" + AnsiToWide(part.second);
  if (!added) entry += L" (refused)";
  Record(entry);
}

int CFailureNotingStrategy::OnRequestFailed() {
  // The base class decides; its answer is noted and returned unchanged, so the run behaves as it
  // would without the noting.
  const int answer = CFileUploadStrategy::OnRequestFailed();
  mAnswers->push_back(answer);
  return answer;
}

CTestUploader::CTestUploader() : mRun(this, this) {}

CTestUploader::~CTestUploader() {
  // The host may still hold the listener of a cancelled request; one it
  // keeps for good would be called on a listener that is gone.
  if (!MessageLoop::RunUntil([this] { return mRefs == 0; }, 5000))
    ADD_FAILURE() << "the host still holds the test uploader's listener (" << mRefs
                  << " reference(s)) 5000 ms after the test let go of it; dialogs shown: "
                  << dialog_driver::DescribeShownDialogs();
}

NS_IMETHODIMP CTestUploader::QueryInterface(const nsIID& aIID, void** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  // One pointer serves all three interfaces because nsIStreamListener derives from
  // nsIRequestObserver, and that from nsISupports.
  if (aIID.Equals(nsIStreamListener::GetIID()) || aIID.Equals(nsIRequestObserver::GetIID()) ||
      aIID.Equals(nsISupports::GetIID())) {
    *aResult = static_cast<nsIStreamListener*>(this);
    AddRef();
    return NS_OK;
  }
  return NS_NOINTERFACE;
}

NS_IMETHODIMP CTestUploader::OnStartRequest(nsIRequest*, nsISupports*) {
  return mRun.OnStartRequest();
}

NS_IMETHODIMP CTestUploader::OnDataAvailable(nsIRequest* aRequest, nsISupports*,
                                             nsIInputStream* aStream, PRUint32, PRUint32 aCount) {
  return mRun.OnDataAvailable(aRequest, aStream, aCount);
}

NS_IMETHODIMP CTestUploader::OnStopRequest(nsIRequest* aRequest, nsISupports*, nsresult aStatus) {
  // Counted before the run handles the end, so the count already includes this request if the run
  // finishes inside the call.
  ++requestsEnded;
  return mRun.OnStopRequest(aRequest, aStatus);
}

nsresult CTestUploader::Start(const VARIANT& aItems, const VARIANT& aResize,
                              VARIANT_BOOL aIsPublic, const VARIANT& aTags) {
  // The hook looks up onTaskCall at each entry rather than copying it here, so a test may set or
  // change it after the start.
  return mRun.Start(std::make_unique<CRecordingTask>(&taskLog, L"",
                                                     [this](const std::wstring& aEntry) {
                                                       if (onTaskCall) onTaskCall(aEntry);
                                                     }),
                    aItems, aResize, aIsPublic, aTags);
}

::testing::AssertionResult CTestUploader::WaitUntilFinished(DWORD aTimeoutMs) {
  // Both conditions are needed: the run can report its end while the host still holds the
  // listener, and the destructor would then have to wait for that reference.
  if (MessageLoop::RunUntil([this] { return finished > 0 && mRefs == 0; }, aTimeoutMs))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the run did not finish within " << aTimeoutMs << " ms: "
         << (finished > 0 ? "it ended, but the host still holds its listener"
                          : "it never said it was over")
         << " (" << requestsEnded << " request(s) ended, progress \"" << progress().GetText()
         << "\"); dialogs shown: " << dialog_driver::DescribeShownDialogs();
}

std::vector<std::pair<std::string, std::string>> ParseParts(const CMultipartForm& aForm) {
  // Built from pointer and length, so zero bytes inside file content do not cut the body short.
  const std::string body(reinterpret_cast<const char*>(aForm.body().data()), aForm.body().length());
  const std::string delimiter = "--" + aForm.boundary();
  std::vector<std::pair<std::string, std::string>> parts;
  size_t at = body.find(delimiter);
  while (at != std::string::npos) {
    const size_t start = at + delimiter.size();
    if (body.compare(start, 2, "--") == 0) break;  // the closing delimiter
    const size_t next = body.find("\r\n" + delimiter, start);
    // A part with no delimiter after it is incomplete and is left out.
    if (next == std::string::npos) break;
    // The 2 skips the line break after the delimiter. With boundary B, a one-letter head and
    // content "v", start is 3 and next is 11, so the part is the 6 bytes from 5 on.
    const std::string part = body.substr(start + 2, next - start - 2);
    const size_t headEnd = part.find("\r\n\r\n");
    const std::string head = part.substr(0, headEnd);
    const std::string content = headEnd == std::string::npos ? "" : part.substr(headEnd + 4);
    // Takes the first match, so name must stand before filename in the head: the text searched for
    // also occurs inside filename="
    const size_t nameAt = head.find("name=\"") + 6;
    const std::string name = head.substr(nameAt, head.find('"', nameAt) - nameAt);
    const size_t fileAt = head.find("filename=\"");
    if (fileAt != std::string::npos) {
      const std::string file = head.substr(fileAt + 10, head.find('"', fileAt + 10) - fileAt - 10);
      parts.emplace_back(name, "<file " + file + " " + std::to_string(content.size()) + ">");
    } else {
      parts.emplace_back(name, content);
    }
    // Steps over the line break only, which puts the position on the delimiter that opens the next
    // part.
    at = next + 2;
  }
  return parts;
}

std::string PartNames(const CMultipartForm& aForm) {
  std::string names;
  for (const auto& part : ParseParts(aForm)) names += (names.empty() ? "" : ",") + part.first;
  return names;
}

std::string MakeTestFile(const std::wstring& aPath, size_t aSize, bool aPng) {
  static const unsigned char kPng[] = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
      0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F,
      0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8,
      0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00,
      0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  const win::ScopedHandle file(
      CreateFileW(aPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  if (file.IsValid()) {
    DWORD written = 0;
    if (aPng) {
      ::WriteFile(file.Get(), kPng, sizeof(kPng), &written, nullptr);
    }
    // Only ever lengthens: a size below that of the picture leaves the picture whole. The end is
    // moved without writing the bytes between, so big files need no buffer.
    if (aSize > written) {
      LARGE_INTEGER size;
      size.QuadPart = static_cast<LONGLONG>(aSize);
      SetFilePointerEx(file.Get(), size, nullptr, FILE_BEGIN);
      SetEndOfFile(file.Get());
    }
  }
  return Narrow(aPath);
}

std::string Narrow(const std::wstring& aText) { return WideToAnsi(aText); }
