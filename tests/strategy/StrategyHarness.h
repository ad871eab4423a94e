// What the strategy tests share: the uploader's real run with a recording
// post task around it, and readers of multipart bodies.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <gtest/gtest.h>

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
#include "uploader/UploadRun.h"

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

// The file strategy as the uploader makes it, noting what each of its
// OnRequestFailed calls answered.
class CFailureNotingStrategy final : public CFileUploadStrategy {
 public:
  CFailureNotingStrategy(CUploadOwner* aOwner, std::vector<int>* aAnswers)
      : CFileUploadStrategy(aOwner), mAnswers(aAnswers) {}
  int OnRequestFailed() override;

 private:
  std::vector<int>* mAnswers;
};

// The uploader component's run, held the way the component holds it: the
// real routing, cancel and abort state, poster and progress window. Around
// it, a stream listener that is not reference-counted for real (it lives on
// the test's stack and waits in its destructor for the host to let go of
// it), a holder that counts what the run tells it, and a post task that
// records its calls.
class CTestUploader final : public nsIStreamListener, private CUploadRunHolder {
 public:
  CTestUploader();
  ~CTestUploader();

  // nsISupports
  NS_IMETHOD QueryInterface(const nsIID& aIID, void** aResult) override;
  NS_IMETHOD_(PRUint32) AddRef() override { return ++mRefs; }
  NS_IMETHOD_(PRUint32) Release() override { return --mRefs; }
  // nsIStreamListener, handed to the run as the component hands it.
  NS_IMETHOD OnStartRequest(nsIRequest* aRequest, nsISupports* aContext) override;
  NS_IMETHOD OnDataAvailable(nsIRequest* aRequest, nsISupports* aContext, nsIInputStream* aStream,
                             PRUint32 aOffset, PRUint32 aCount) override;
  NS_IMETHOD OnStopRequest(nsIRequest* aRequest, nsISupports* aContext, nsresult aStatus) override;

  // The strategies' owner.
  CUploadOwner* owner() { return &mRun; }
  // A strategy of class S made with the run as its owner (and aArguments),
  // kept by the run.
  template <class S, class... Arguments>
  S& MakeStrategy(Arguments&&... aArguments) {
    auto strategy = std::make_unique<S>(owner(), std::forward<Arguments>(aArguments)...);
    S& made = *strategy;
    mRun.Adopt(std::move(strategy));
    return made;
  }
  // The file strategy, noting its OnRequestFailed answers in failureResults.
  CFileUploadStrategy& MakeFileStrategy() {
    return MakeStrategy<CFailureNotingStrategy>(&failureResults);
  }
  // The uploader's start with a recording task: Init, the progress window,
  // the first item. The result of Init.
  nsresult Start(const VARIANT& aItems, const VARIANT& aResize, VARIANT_BOOL aIsPublic,
                 const VARIANT& aTags);
  // Runs the message loop until the run has finished and the host has let
  // go of every request, or aTimeoutMs pass; true when it finished, else a
  // failure that says what was still awaited and which dialogs were shown.
  ::testing::AssertionResult WaitUntilFinished(DWORD aTimeoutMs = 15000);

  bool aborted() { return mRun.IsAborted(); }
  CProgressDialog& progress() { return mRun.progress(); }
  const CProgressDialog& progress() const { return mRun.progress(); }

  std::vector<std::wstring> taskLog;
  // Runs after each call the post task records.
  CRecordingTask::Hook onTaskCall;
  int finished = 0;                 // times the run said it was over
  int cancels = 0;                  // user's cancels the run took
  int requestsEnded = 0;            // stops the host delivered
  std::vector<int> failureResults;  // what OnRequestFailed answered

 private:
  // CUploadRunHolder
  void OnRunFinished() override { ++finished; }
  void OnRunCancelled() override { ++cancels; }

  PRUint32 mRefs = 0;
  CUploadRun mRun;
};

// The parts of a multipart body in order: (name, value) of each text field,
// ("fileupload", "<file NAME SIZE>") of a file part.
std::vector<std::pair<std::string, std::string>> ParseParts(const CMultipartForm& aForm);
// The names of ParseParts, joined with ",".
std::string PartNames(const CMultipartForm& aForm);

// A file of aSize bytes (a tiny valid PNG when aPng, else zeros); its path.
std::string MakeTestFile(const std::wstring& aPath, size_t aSize, bool aPng = true);
std::string Narrow(const std::wstring& aText);
