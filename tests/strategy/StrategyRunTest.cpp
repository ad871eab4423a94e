// Whole upload runs of the file strategy against the stand-in service: the
// uploader's real run with its poster and progress window, real message
// boxes and the refused files dialog, answered as a user would.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>

#include "ServiceConfig.h"
#include "base/ModuleResources.h"
#include "formats/AnsiText.h"
#include "resources/resource.h"
#include "tests/strategy/StrategyRunFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/HostFetch.h"
#include "tests/support/WindowReaders.h"

namespace {

// The file strategy whose fourth item cannot be posted: its endpoint is no URL.
class CFourthFailsStrategy : public CFileUploadStrategy {
 public:
  using CFileUploadStrategy::CFileUploadStrategy;
  std::wstring GetEndpointUrl() override {
    // The index counts from 0, so 3 is the fourth file; the other items keep the endpoint of the
    // base class.
    return mCurrentIndex == 3 ? std::wstring() : CFileUploadStrategy::GetEndpointUrl();
  }
};

TEST_F(StrategyRunTest, EachFileIsPostedWithItsFieldsInOrder) {
  const std::wstring a = Image(L"a.png");
  const std::wstring b = Image(L"b.gif");
  // Written again over the 200 bytes from Image, so that the two uploads differ in length.
  MakeTestFile(b, 300);
  CFileUploadStrategy& strategy = mUploader->MakeFileStrategy();
  ASSERT_EQ(0u, strategy.SetOption(L"remove_size_bar", Bool(true).Get()));
  // The tags list has one text for two files, so the second upload must come without a tags field.
  ASSERT_EQ(0u,
            mUploader->Start(TextList({a, b}).Get(), Text(L"640x480 (for message boards)").Get(), 1,
                             TextList({L"sun sea"}).Get()));
  ASSERT_TRUE(mUploader->WaitUntilFinished());

  const std::vector<LoggedUpload> uploads = Uploads();
  ASSERT_EQ(2u, uploads.size());
  // The service stands in as the host's proxy, and a request to a proxy names the whole URL
  // instead of just the path.
  EXPECT_EQ("http://tavlora.test:80/", uploads[0].url);
  EXPECT_EQ("toolbar,public,xml,tags,optimage,optsize,rembar,fileupload", uploads[0].Names());
  EXPECT_EQ("toolbar,public,xml,optimage,optsize,rembar,fileupload", uploads[1].Names());
  EXPECT_EQ("FFTavloraToolbar-1.0.0.20", uploads[0].Field("toolbar"));
  EXPECT_EQ("no", uploads[0].Field("public")) << "isPublic 1 is not -1";
  EXPECT_EQ("yes", uploads[0].Field("xml"));
  // The form itself holds a plain blank. Uploads splits a log line at blanks, so the value has to
  // be escaped in the log to stay one word.
  EXPECT_EQ("sun%20sea", uploads[0].Field("tags"));
  EXPECT_EQ("1", uploads[0].Field("optimage"));
  EXPECT_EQ("640x480", uploads[0].Field("optsize"));
  EXPECT_EQ("1", uploads[0].Field("rembar"));
  EXPECT_EQ("a.png", uploads[0].Field("fileupload"));
  EXPECT_EQ("b.gif", uploads[1].Field("fileupload"));

  // The window followed the batch: item 2 of 2, finished.
  EXPECT_EQ(L"Uploading Image 2 of 2", Progress());
  EXPECT_EQ(20000, ProgressPos());
  EXPECT_TRUE(ProgressVisible());
  EXPECT_EQ(1, mUploader->finished);
  EXPECT_EQ(2, strategy.uploadedCount());
}

TEST_F(StrategyRunTest, TheEndOfARunOpensThePageThatFitsIt) {
  struct Case {
    const char* name;
    int files;
    bool loggedIn;
  } cases[] = {{"one image", 1, false}, {"two, logged in", 2, true}, {"two, not logged in", 2, false}};
  // Each round signs out first, so the third case does not inherit the sign-in of the second.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The run finds the account state in the service's sign-in cookie.
    ASSERT_NO_FATAL_FAILURE(FetchThroughHost(TAVLORA_IMAGES_PAGE_URL "?logout=1"));
    if (c.loggedIn) {
      ASSERT_NO_FATAL_FAILURE(FetchThroughHost(TAVLORA_IMAGES_PAGE_URL "?login=ann"));
    }
    // A new uploader for each case starts with an empty taskLog; the one from the fixture is not
    // used here.
    CTestUploader owner;
    std::vector<std::wstring> files = {Image(L"one.png"), Image(L"two.png")};
    // Cuts the list to the case's count: with files == 1 only one.png is uploaded.
    files.resize(static_cast<size_t>(c.files));
    CFileUploadStrategy& strategy = owner.MakeFileStrategy();
    ASSERT_EQ(0u, owner.Start(TextList(files).Get(), Empty().Get(), VARIANT_TRUE, Empty().Get()));
    ASSERT_TRUE(owner.WaitUntilFinished());
    ASSERT_EQ(static_cast<size_t>(c.files), strategy.results().size());

    std::vector<std::wstring> expected = {L"AddItem one.png"};
    if (c.files == 2) expected.push_back(L"AddItem two.png");
    expected.push_back(L"SetResults " + std::to_wstring(c.files));
    // The service makes up the links during the upload, so the expected page calls are put
    // together from the results of this very run.
    const auto& results = strategy.results();
    if (c.files == 1) {
      // donePage is optional and is dereferenced below, so a missing one has to end the test here.
      ASSERT_TRUE(results[0].donePage);
      EXPECT_EQ(0u, results[0].donePage->find(L"http://www.tavlora.test/done.php?id="))
          << *results[0].donePage;
      expected.push_back(L"OpenPage " + *results[0].donePage);
      EXPECT_EQ("one.png", owner.progress().GetText());
    } else if (c.loggedIn) {
      expected.push_back(L"OpenPage http://reg.tavlora.test/v_images.php");
    } else {
      // Without an account the page gets the pictures in a form, one id[] per short link in upload
      // order; the signed-in case above opens its page without any.
      ASSERT_TRUE(results[0].shortLink && results[1].shortLink);
      expected.push_back(L"OpenPageWithForm http://tavlora.test/toolbar/pictures.php id[]=" +
                         *results[0].shortLink + L" id[]=" + *results[1].shortLink);
    }
    EXPECT_EQ(expected, owner.taskLog);
  }
}

TEST_F(StrategyRunTest, AnItemThatCannotBePostedIsDroppedSilently) {
  std::vector<std::wstring> files;
  for (const wchar_t* name : {L"1.png", L"2.png", L"3.png", L"4.png", L"5.png"})
    files.push_back(Image(name));
  mUploader->MakeStrategy<CFourthFailsStrategy>();
  ASSERT_EQ(0u,
            mUploader->Start(TextList(files).Get(), Empty().Get(), VARIANT_TRUE, Empty().Get()));
  // A box would block the run: finishing in time means none was shown.
  ASSERT_TRUE(mUploader->WaitUntilFinished());
  EXPECT_EQ("1.png,2.png,3.png,5.png", UploadedFiles());
  const std::vector<std::wstring> expected = {L"AddItem 1.png", L"AddItem 2.png", L"AddItem 3.png",
                                              L"AddItem 5.png", L"SetResults 4"};
  // Guards the iterator arithmetic below. The log also holds the call for the page, so only its
  // first five entries are compared.
  ASSERT_GE(mUploader->taskLog.size(), expected.size());
  EXPECT_EQ(expected,
            std::vector<std::wstring>(mUploader->taskLog.begin(), mUploader->taskLog.begin() + 5));
  // The window counts places in the batch, not successes: it ends at 5 of 5 although four files
  // were uploaded.
  EXPECT_EQ(L"Uploading Image 5 of 5", Progress());
}

// The retry box of an upload that failed, answered with each button.
struct RetryCase {
  const char* name;
  // The fault lasts for one request, so a retry of the same file goes through.
  const char* fault;  // service fault of the second upload
  int button;
  // The failed attempt counts too, since the service logs it: with Yes b.png appears twice, with
  // No or Cancel once.
  std::string uploaded;                // files the service received, in order
  std::vector<std::wstring> delivered;  // post task calls before the page
  bool windowShown;
  // Gets an entry only when the connection failed, not for an answer that arrived but was of no
  // use. The value is 1 when the failure ended the run and 0 when the run went on.
  std::vector<int> failureResults;
};

// gtest finds this overload by argument lookup and prints the case name; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const RetryCase& aCase, std::ostream* aOut) { *aOut << aCase.name; }

class StrategyRetryTest : public StrategyRunTest,
                          public ::testing::WithParamInterface<RetryCase> {};

TEST_P(StrategyRetryTest, RetryBoxDecidesWhatHappens) {
  const RetryCase& c = GetParam();
  const std::wstring a = Image(L"a.png");
  const std::wstring b = Image(L"b.png");
  const std::wstring cc = Image(L"c.png");
  // Has to come before Start: it hooks the post task's calls and sets the fault when a.png is
  // reported as accepted, so b.png is the next request.
  FaultAfter(1, c.fault);
  mUploader->MakeFileStrategy();
  std::atomic<HWND> boxOwner{nullptr};
  // Must be waiting before the run begins, because the box blocks the run until somebody answers
  // it. The owner is read inside the callback, while the box still exists.
  DialogAnswer box(kErrorCaption, L"Cannot upload file: " + b + L"\nRetry?", c.button, 10000,
                   [&boxOwner](HWND aBox) {
                     boxOwner = GetWindow(aBox, GW_OWNER);
                     EXPECT_NE(nullptr, GetDlgItem(aBox, IDYES));
                     EXPECT_NE(nullptr, GetDlgItem(aBox, IDNO));
                     EXPECT_NE(nullptr, GetDlgItem(aBox, IDCANCEL));
                   });
  ASSERT_EQ(
      0u, mUploader->Start(TextList({a, b, cc}).Get(), Empty().Get(), VARIANT_TRUE, Empty().Get()));
  ASSERT_TRUE(mUploader->WaitUntilFinished()) << "finished " << mUploader->finished;
  EXPECT_TRUE(box.Wait());
  EXPECT_EQ(mUploader->progress().GetHwnd(), boxOwner.load())
      << "the box belongs to the progress window";

  EXPECT_EQ(c.uploaded, UploadedFiles());
  std::vector<std::wstring> calls = mUploader->taskLog;
  // Only the calls before the page are compared. The cut would also hide surplus calls after a
  // Cancel, which is why the full length is checked separately below.
  if (calls.size() > c.delivered.size()) calls.resize(c.delivered.size());  // the page is checked elsewhere
  EXPECT_EQ(c.delivered, calls);
  if (c.button == IDCANCEL) {
    EXPECT_EQ(c.delivered.size(), mUploader->taskLog.size()) << "Cancel delivers no results";
  }
  EXPECT_EQ(c.windowShown, ProgressVisible());
  EXPECT_EQ(c.failureResults, mUploader->failureResults);
  EXPECT_EQ(1, mUploader->finished);
}

// For the same button, a useless answer and a dropped connection lead to the same uploads, task
// calls and window state; the cases differ only in failureResults.
INSTANTIATE_TEST_SUITE_P(
    , StrategyRetryTest,
    ::testing::Values(
        RetryCase{"unreadable answer, Cancel", "notxml", IDCANCEL, "a.png,b.png", {L"AddItem a.png"},
                  false, {}},
        RetryCase{"no image link, Yes", "noimage", IDYES, "a.png,b.png,b.png,c.png",
                  {L"AddItem a.png", L"AddItem b.png", L"AddItem c.png", L"SetResults 3"}, true, {}},
        RetryCase{"unreadable answer, No", "notxml", IDNO, "a.png,b.png,c.png",
                  {L"AddItem a.png", L"AddItem c.png", L"SetResults 2"}, true, {}},
        RetryCase{"dropped connection, Cancel", "drop", IDCANCEL, "a.png,b.png", {L"AddItem a.png"},
                  false, {1}},
        RetryCase{"dropped connection, Yes", "drop", IDYES, "a.png,b.png,b.png,c.png",
                  {L"AddItem a.png", L"AddItem b.png", L"AddItem c.png", L"SetResults 3"}, true,
                  {0}},
        RetryCase{"dropped connection, No", "drop", IDNO, "a.png,b.png,c.png",
                  {L"AddItem a.png", L"AddItem c.png", L"SetResults 2"}, true, {0}}),
    [](const ::testing::TestParamInfo<RetryCase>& aInfo) {
      // gtest takes only letters, digits and underscores in a test name, so the rest is dropped:
      // "no image link, Yes" becomes "noimagelinkYes". The shortened names must still be unique.
      std::string name;
      for (const char* p = aInfo.param.name; *p; ++p)
        if (isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

TEST_F(StrategyRunTest, NoForTheLastItemAfterATransportFailureEndsTheRun) {
  const std::wstring a = Image(L"a.png");
  const std::wstring b = Image(L"b.png");
  FaultAfter(1, "drop");
  CFileUploadStrategy& strategy = mUploader->MakeFileStrategy();
  DialogAnswer box(kErrorCaption, L"Cannot upload file: " + b + L"\nRetry?", IDNO, 10000);
  ASSERT_EQ(0u,
            mUploader->Start(TextList({a, b}).Get(), Empty().Get(), VARIANT_TRUE, Empty().Get()));
  ASSERT_TRUE(mUploader->WaitUntilFinished());
  EXPECT_TRUE(box.Wait());
  // One of two files is left, and the run ends with that image's own page, just as a one-image run
  // does: the choice follows the results, not the number of files given.
  ASSERT_EQ(1u, strategy.results().size());
  ASSERT_TRUE(strategy.results()[0].donePage);
  const std::vector<std::wstring> expected = {L"AddItem a.png", L"SetResults 1",
                                              L"OpenPage " + *strategy.results()[0].donePage};
  EXPECT_EQ(expected, mUploader->taskLog);
  // The same button in the middle of a batch gives 0; here no item is left to go on with, so the
  // failure ends the run.
  EXPECT_EQ(std::vector<int>{1}, mUploader->failureResults);
}

TEST_F(StrategyRunTest, RefusedFilesAreListedAndLeftOut) {
  const std::wstring a = Image(L"a.png");
  const std::wstring notes = mFolder.File(L"notes.txt");
  MakeTestFile(notes, 10, false);
  const std::wstring big = mFolder.File(L"big.jpg");
  // 134217728 bytes are 128 * 1024 * 1024. The type of this file is fine, so its size is the only
  // ground for refusal.
  MakeTestFile(big, 134217728, false);
  const std::wstring c = Image(L"c.gif");

  // The rows of the refused-files list: path and reason.
  std::vector<std::vector<std::wstring>> rows;
  // The rows must be read in the callback, while the dialog is open; after the answer its list is
  // gone.
  DialogAnswer dialog(kDialogCaption, L"", IDOK, 10000, [&rows](HWND aDialog) {
    rows = ReadListRows(GetDlgItem(aDialog, 207), 2);
  });
  CFileUploadStrategy& strategy = mUploader->MakeFileStrategy();
  ASSERT_EQ(0u, mUploader->Start(TextList({a, notes, big, c}).Get(), Empty().Get(), VARIANT_TRUE,
                                 Empty().Get()));
  EXPECT_TRUE(dialog.Wait());
  const std::vector<std::vector<std::wstring>> expectedRows = {
      {notes, L"Unsupported file type"}, {big, L"File is too big"}};
  EXPECT_EQ(expectedRows, rows);
  // By the time Start returns, the refused files have left the item list and the others have kept
  // their order.
  EXPECT_EQ((std::vector<std::string>{Narrow(a), Narrow(c)}), strategy.items());

  ASSERT_TRUE(mUploader->WaitUntilFinished());
  EXPECT_EQ("a.png,c.gif", UploadedFiles());
}

TEST_F(StrategyRunTest, NothingStartsWhenEveryFileIsRefused) {
  const std::wstring one = mFolder.File(L"one.txt");
  const std::wstring two = mFolder.File(L"two.txt");
  MakeTestFile(one, 10, false);
  MakeTestFile(two, 10, false);
  // With no file left to upload, OK and Cancel come to the same: Start returns 1 and no progress
  // window is made.
  for (int button : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(button);
    CTestUploader owner;
    owner.MakeFileStrategy();
    DialogAnswer dialog(kDialogCaption, L"", button, 10000);
    EXPECT_EQ(1u, owner.Start(TextList({one, two}).Get(), Empty().Get(), VARIANT_TRUE,
                              Empty().Get()));
    EXPECT_TRUE(dialog.Wait());
    EXPECT_EQ(nullptr, owner.progress().GetHwnd()) << "no progress window";
  }
  // A valid file beside a refused one, and Cancel: no run either.
  CTestUploader owner;
  owner.MakeFileStrategy();
  DialogAnswer dialog(kDialogCaption, L"", IDCANCEL, 10000);
  // With a valid file in the list the button matters: OK would start a run with the rest, Cancel
  // makes Start return 1.
  EXPECT_EQ(1u, owner.Start(TextList({Image(L"ok.png"), one}).Get(), Empty().Get(), VARIANT_TRUE,
                            Empty().Get()));
  EXPECT_TRUE(dialog.Wait());
  // Covers the loop above as well, since the log is read from the start of the test.
  EXPECT_EQ("", UploadedFiles());
}

// A file deleted before its turn: the open box, answered with each button.
struct OpenCase {
  const char* name;
  int button;
  // A file that cannot be opened causes no request, so b.png appears once after Yes, unlike after
  // a failed upload.
  std::string uploaded;
  std::vector<std::wstring> items;  // AddItem calls
  int cancels;
};

void PrintTo(const OpenCase& aCase, std::ostream* aOut) { *aOut << aCase.name; }

class StrategyOpenFileTest : public StrategyRunTest,
                             public ::testing::WithParamInterface<OpenCase> {};

TEST_P(StrategyOpenFileTest, OpenBoxRetriesSkipsOrCancels) {
  const OpenCase& oc = GetParam();
  const std::wstring a = Image(L"a.png");
  const std::wstring b = Image(L"b.png");
  const std::wstring c = Image(L"c.png");
  std::atomic<HWND> boxOwner{nullptr};
  // The callback runs before the button is pressed, so with Yes the file exists again by the time
  // the strategy retries to open it.
  DialogAnswer box(kErrorCaption, L"Cannot open file: " + b + L"\nRetry?", oc.button, 10000,
                   [&](HWND aBox) {
                     boxOwner = GetWindow(aBox, GW_OWNER);
                     if (oc.button == IDYES) MakeTestFile(b, 200);  // back before the retry
                   });
  mUploader->MakeFileStrategy();
  ASSERT_EQ(
      0u, mUploader->Start(TextList({a, b, c}).Get(), Empty().Get(), VARIANT_TRUE, Empty().Get()));
  // The order matters: b is already on the item list when Start returns, but is opened only when
  // its turn comes after a.
  ASSERT_TRUE(DeleteFileW(b.c_str()));  // a is in flight
  ASSERT_TRUE(mUploader->WaitUntilFinished());
  EXPECT_TRUE(box.Wait());
  EXPECT_EQ(mUploader->progress().GetHwnd(), boxOwner.load());
  EXPECT_EQ(oc.uploaded, UploadedFiles());
  std::vector<std::wstring> items;
  for (const std::wstring& call : mUploader->taskLog)
    if (call.rfind(L"AddItem", 0) == 0) items.push_back(call);
  EXPECT_EQ(oc.items, items);
  // One number decides three checks: a cancelled run counts one cancel, is marked aborted and
  // hides its window; otherwise the window stays.
  EXPECT_EQ(oc.cancels, mUploader->cancels);
  EXPECT_EQ(oc.cancels > 0, mUploader->aborted());
  EXPECT_EQ(oc.cancels == 0, ProgressVisible());
}

// The case names are single words and can serve as test names unchanged.
INSTANTIATE_TEST_SUITE_P(
    , StrategyOpenFileTest,
    ::testing::Values(
        OpenCase{"Yes", IDYES, "a.png,b.png,c.png", {L"AddItem a.png", L"AddItem b.png", L"AddItem c.png"}, 0},
        OpenCase{"No", IDNO, "a.png,c.png", {L"AddItem a.png", L"AddItem c.png"}, 0},
        OpenCase{"Cancel", IDCANCEL, "a.png", {L"AddItem a.png"}, 1}),
    [](const ::testing::TestParamInfo<OpenCase>& aInfo) { return std::string(aInfo.param.name); });

}  // namespace

namespace {

// A box that cannot be shown (its owner window is gone) counts as Cancel:
// the run is cancelled rather than the file skipped.
TEST_F(StrategyRunTest, AnOpenBoxThatCannotBeShownCancelsTheRun) {
  const std::wstring a = Image(L"a.png");
  const std::wstring b = Image(L"b.png");
  const std::wstring c = Image(L"c.png");
  mUploader->MakeFileStrategy();
  ASSERT_EQ(
      0u, mUploader->Start(TextList({a, b, c}).Get(), Empty().Get(), VARIANT_TRUE, Empty().Get()));
  ASSERT_TRUE(DeleteFileW(b.c_str()));  // a is in flight
  // The progress window goes behind its object's back, which keeps the
  // handle: every box it owns then fails.
  HWND progress = mUploader->progress().GetHwnd();
  // Clearing the window's user data first cuts its link to the object, so the object does not
  // learn of the destruction.
  SetWindowLongPtrA(progress, DWLP_USER, 0);
  ASSERT_TRUE(DestroyWindow(progress));
  // Proves the premise of the test: a box with a destroyed owner returns at once with none of the
  // three buttons. If it could appear, the run below would wait for an answer that nobody gives.
  const int noBox =
      MessageBoxA(progress, "never shown", "Upload error", MB_YESNOCANCEL | MB_ICONERROR);
  ASSERT_TRUE(noBox != IDYES && noBox != IDNO && noBox != IDCANCEL) << noBox;
  ASSERT_TRUE(mUploader->WaitUntilFinished());
  EXPECT_EQ("a.png", UploadedFiles());
  // The same outcome as the Cancel button: one cancel and an aborted run. Had b only been skipped,
  // c.png would be among the uploads.
  EXPECT_EQ(1, mUploader->cancels);
  EXPECT_TRUE(mUploader->aborted());
  EXPECT_EQ(nullptr, dialog_driver::FindDialog(kErrorCaption));
}

}  // namespace
