// What the strategy tests share: an uploader stand-in with the real poster
// and the real progress window, a post task that records its calls and
// readers of multipart bodies.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "formats/ImageInfo.h"
#include "platform/nsIStreamListener.h"
#include "tests/support/TestVariants.h"
#include "ui/ProgressDialog.h"
#include "uploader/FileUploadStrategy.h"
#include "uploader/HttpPoster.h"
#include "uploader/PostUploadTask.h"
#include "uploader/UploadOwner.h"

// One call a post task received, as text: "AddItem name=a.png",
// "SetResults 2", "OpenPage URL", "OpenPageWithForm URL id[]=... id[]=...".
class CRecordingTask final : public CPostUploadTask {
 public:
  using Hook = std::function<void(const std::wstring& aEntry)>;
  explicit CRecordingTask(std::vector<std::wstring>* aLog, std::wstring aTag = L"",
                          Hook aHook = nullptr)
      : mLog(aLog), mTag(std::move(aTag)), mHook(std::move(aHook)) {}
  void AddItem(const CImageInfo& aItem) override;
  void SetResults(const std::vector<CImageInfo>& aResults) override;
  void OpenPage(const wchar_t* aUrl) override;
  void OpenPageWithForm(const wchar_t* aUrl, CFormSource& aForm) override;

 private:
  void Record(std::wstring aEntry);

  std::vector<std::wstring>* mLog;
  std::wstring mTag;
  Hook mHook;
};

// The uploader as the strategies see it: owner, stream listener of its own
// poster, holder of the progress window. Not reference-counted for real: it
// lives on the test's stack and waits in its destructor for the host to let
// go of it.
class CTestUploader final : public CUploadOwner, public nsIStreamListener {
 public:
  CTestUploader();
  ~CTestUploader() override;

  // nsISupports
  NS_IMETHOD QueryInterface(const nsIID& aIID, void** aResult) override;
  NS_IMETHOD_(PRUint32) AddRef() override { return ++mRefs; }
  NS_IMETHOD_(PRUint32) Release() override { return --mRefs; }
  // nsIStreamListener, as the uploader component routes it.
  NS_IMETHOD OnStartRequest(nsIRequest* aRequest, nsISupports* aContext) override;
  NS_IMETHOD OnDataAvailable(nsIRequest* aRequest, nsISupports* aContext, nsIInputStream* aStream,
                             PRUint32 aOffset, PRUint32 aCount) override;
  NS_IMETHOD OnStopRequest(nsIRequest* aRequest, nsISupports* aContext, nsresult aStatus) override;

  // CUploadOwner
  CHttpPoster* GetPoster() override { return &mPoster; }
  void CancelUpload() override;
  void OnRunFinished() override { ++finished; }
  bool IsAborted() override { return aborted; }
  bool IsLoggedIn() override { return loggedIn; }
  CProgressDialog* GetProgressWindow() override { return &mProgress; }

  // A file upload strategy that sends its results to a recording task.
  CFileUploadStrategy& MakeFileStrategy();
  // The uploader's run: Init, the progress window, the first item. The
  // result of Init.
  nsresult Start(const VARIANT& aItems, const VARIANT& aResize, VARIANT_BOOL aIsPublic,
                 const VARIANT& aTags);
  // Runs the message loop until the run has finished and the host has let
  // go of every request, or aTimeoutMs pass; true when it finished.
  bool WaitUntilFinished(DWORD aTimeoutMs = 15000);

  CProgressDialog& progress() { return mProgress; }
  const CProgressDialog& progress() const { return mProgress; }
  CHttpPoster& poster() { return mPoster; }

  std::unique_ptr<CUploadStrategy> strategy;
  std::vector<std::wstring> taskLog;
  // Runs after each call the post task records.
  CRecordingTask::Hook onTaskCall;
  bool aborted = false;
  bool loggedIn = false;
  int finished = 0;
  int cancels = 0;
  int requestsEnded = 0;
  std::vector<int> failureResults;  // what OnRequestFailed answered

 private:
  PRUint32 mRefs = 0;
  CHttpPoster mPoster;
  CProgressDialog mProgress;
};

// The parts of a multipart body in order: (name, value) of each text field,
// ("fileupload", "<file NAME SIZE>") of a file part.
std::vector<std::pair<std::string, std::string>> ParseParts(const CMultipartForm& aForm);
// The names of ParseParts, joined with ",".
std::string PartNames(const CMultipartForm& aForm);

// A file of aSize bytes (a tiny valid PNG when aPng, else zeros); its path.
std::string MakeTestFile(const std::wstring& aPath, size_t aSize, bool aPng = true);
std::string Narrow(const std::wstring& aText);
