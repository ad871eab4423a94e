// One upload run end to end: the uploader made by contract ID from the real
// DLL, real image files posted to the stand-in service, the answers turned
// into pasted links, history entries and the service's pages.
#include <gtest/gtest.h>

#include "host/runtime/Host.h"
#include "host/runtime/HostObject.h"
#include "host/runtime/MessageLoop.h"
#include "idl/nsIUploadHistorySink.h"
#include "platform/Services.h"
#include "tests/e2e/E2eHarness.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/TestHost.h"

namespace {

// A history sink that forwards to the toolbar service and notes what the
// text area held at each entry, to show the history hears first.
class RecordingSink final : public HostObject<nsIUploadHistorySink> {
 public:
  RecordingSink(nsIUploadHistorySink* aTarget, HtmlTextAreaElement* aTextArea)
      : mTarget(aTarget), mTextArea(aTextArea) {}
  NS_IMETHOD AddHistoryEntry(CImageInfo* aRecord) override {
    textAtEntry.push_back(mTextArea->value());
    return mTarget->AddHistoryEntry(aRecord);
  }
  std::vector<std::wstring> textAtEntry;

 private:
  ComPtr<nsIUploadHistorySink> mTarget;
  HtmlTextAreaElement* mTextArea;
};

// References an object has now, as its AddRef tells.
PRUint32 References(nsISupports* aObject) {
  aObject->AddRef();
  return aObject->Release();
}

// The links of a text area: its lines that are not empty (a filled text
// area gets the separator before and after each new link).
std::vector<std::wstring> Links(const std::wstring& aText) {
  std::vector<std::wstring> lines;
  size_t start = 0;
  for (size_t end; (end = aText.find(L'\n', start)) != std::wstring::npos; start = end + 1)
    if (end > start) lines.push_back(aText.substr(start, end - start));
  if (start < aText.size()) lines.push_back(aText.substr(start));
  return lines;
}

}  // namespace

TEST_F(E2eTest, TextAreaRunFeedsTheHistoryFirstThenPastesEachLink) {
  ComPtr<HtmlDocument> page = MakePage(1, L"http://forum.test/post");
  ComPtr<HtmlTextAreaElement> textArea = page->TextAreas()[0];
  ComPtr<nsIUploadHistorySink> history;
  ASSERT_EQ(NS_OK, GetServiceByContractID("@TavloraCorp/TavloraCom;1", history));
  ComPtr<RecordingSink> sink(new RecordingSink(history.Get(), textArea.Get()));
  PRUint32 targetReferences = References(textArea->AsNode());

  {
    ComPtr<nsIFileUploader> uploader = NewUploader();
    ASSERT_TRUE(uploader);
    ASSERT_EQ(NS_OK, uploader->SetTarget(textArea->AsNode()));
    ASSERT_EQ(NS_OK, uploader->SetCallback(sink.Get()));
    ASSERT_EQ(NS_OK, UploadFiles(uploader.Get(), {MakeImage(L"one.png"), MakeImage(L"two.png")}));
  }
  ASSERT_TRUE(WaitForRunsToEnd());
  Pump(200);

  // The history heard of each image before its link reached the page.
  ASSERT_EQ(2u, sink->textAtEntry.size());
  EXPECT_EQ(L"", sink->textAtEntry[0]);
  EXPECT_EQ(1u, Links(sink->textAtEntry[1]).size()) << "only the first link";
  // link, separator (a line feed by default), then separator, link, separator.
  std::vector<std::wstring> lines = Links(textArea->value());
  EXPECT_EQ(lines[0] + L"\n\n" + lines[1] + L"\n", textArea->value());
  ASSERT_EQ(2u, lines.size()) << std::string(textArea->value().begin(), textArea->value().end());
  EXPECT_NE(std::wstring::npos, lines[0].find(L"one.png"));
  EXPECT_NE(std::wstring::npos, lines[1].find(L"two.png"));
  EXPECT_EQ(L'\n', textArea->value().back());
  EXPECT_EQ(1u, mScripts.pasteNotifications());
  EXPECT_TRUE(textArea->HasFocus());
  EXPECT_EQ(2u, RegistryHistoryEntries());
  EXPECT_EQ(2u, UploadLog().size());

  // Nothing of the run is left: no progress window, and the uploader has
  // let go of its target.
  EXPECT_EQ(nullptr, dialog_driver::FindDialog(kProgressCaption));
  EXPECT_EQ(targetReferences, References(textArea->AsNode()));
}

TEST_F(E2eTest, ToolbarServiceTargetOpensTheServicePageThatFitsTheRun) {
  struct Case {
    const char* name;
    int images;
    bool signedIn;
    const wchar_t* pageStart;
    bool posted;
  };
  // The sign-in stays for the rest of the host's life: signed-in case last.
  const Case cases[] = {
      {"one image: its done page", 1, false, L"http://www.tavlora.test/done.php?id=", false},
      {"several, not signed in: the pictures page", 3, false,
       L"http://tavlora.test/toolbar/pictures.php", true},
      {"several, signed in: the image list", 2, true, L"http://reg.tavlora.test/v_images.php",
       false},
  };
  size_t windowsBefore = 0;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    if (row.signedIn) SignIn("alice");
    std::vector<std::wstring> paths;
    for (int i = 0; i < row.images; ++i)
      paths.push_back(MakeImage(L"img" + std::to_wstring(i) + L".png"));
    {
      ComPtr<nsIFileUploader> uploader = NewUploader();
      ComPtr<nsIToolbarService> toolbar = Toolbar();
      ASSERT_EQ(NS_OK, uploader->SetTarget(toolbar.Get()));
      ASSERT_EQ(NS_OK, UploadFiles(uploader.Get(), paths));
    }
    ASSERT_TRUE(WaitForRunsToEnd());
    ASSERT_TRUE(mScripts.WaitForLoads(10000));
    ASSERT_EQ(windowsBefore + 1, mScripts.windows().size());
    const OpenedWindow& window = mScripts.windows().back();
    windowsBefore = mScripts.windows().size();
    ASSERT_EQ(1u, window.navigation->loads().size());
    const PageLoad& load = window.navigation->loads()[0];
    EXPECT_EQ(0u, load.url.find(row.pageStart)) << std::string(load.url.begin(), load.url.end());
    EXPECT_EQ(row.posted, load.hasPostData);
    EXPECT_EQ(200u, load.httpStatus) << "the page the run opened is served";
    if (row.posted) {
      // The "id[]" fields carry the short links in upload order.
      size_t previous = 0;
      for (int i = 0; i < row.images; ++i) {
        size_t at = load.body.find("/img" + std::to_string(i) + ".png");
        EXPECT_NE(std::string::npos, at) << load.body;
        EXPECT_GE(at, previous);
        previous = at;
      }
      EXPECT_EQ(static_cast<size_t>(row.images), Count(load.body, "name=\"id[]\""));
    }
  }
}

TEST_F(E2eTest, OneRunPerUploaderAndItemsOfTheWrongTypeStartNothing) {
  ComPtr<HtmlDocument> page = MakePage(1);
  ComPtr<HtmlTextAreaElement> textArea = page->TextAreas()[0];
  {
    ComPtr<nsIFileUploader> uploader = NewUploader();
    ASSERT_EQ(NS_OK, uploader->SetTarget(textArea->AsNode()));
    ASSERT_EQ(NS_OK, UploadFiles(uploader.Get(), {MakeImage(L"first.png")}));
    EXPECT_EQ(NS_ERROR_FAILURE, UploadFiles(uploader.Get(), {MakeImage(L"second.png")}));
  }
  ASSERT_TRUE(WaitForRunsToEnd());
  Pump(200);
  EXPECT_NE(std::wstring::npos, textArea->value().find(L"first.png")) << "the first run went on";
  EXPECT_EQ(std::wstring::npos, textArea->value().find(L"second.png"));

  // Items as VT_I4: NS_OK, nothing posted, no progress window.
  size_t uploads = UploadLog().size();
  {
    ComPtr<nsIFileUploader> uploader = NewUploader();
    EXPECT_EQ(NS_OK, uploader->UploadFiles(Int(7).Get(), Empty().Get(), VARIANT_TRUE, Empty().Get(),
                                           Empty().Get()));
    EXPECT_EQ(nullptr, dialog_driver::FindDialog(kProgressCaption));
    EXPECT_EQ(0u, RunningUploaders()) << "a run that never starts is not kept";
  }
  Pump(300);
  EXPECT_EQ(uploads, UploadLog().size());
}

TEST_F(E2eTest, ACallbackWithoutTargetSendsResultsNowhere) {
  ComPtr<nsIUploadHistorySink> history;
  ASSERT_EQ(NS_OK, GetServiceByContractID("@TavloraCorp/TavloraCom;1", history));
  {
    ComPtr<nsIFileUploader> uploader = NewUploader();
    ASSERT_EQ(NS_OK, uploader->SetCallback(history.Get()));
    ASSERT_EQ(NS_OK, UploadFiles(uploader.Get(), {MakeImage(L"alone.png")}));
  }
  ASSERT_TRUE(WaitForRunsToEnd());
  Pump(200);
  EXPECT_EQ(1u, UploadLog().size()) << "the image is uploaded";
  EXPECT_EQ(0u, RegistryHistoryEntries());
  EXPECT_EQ(0u, mScripts.pasteNotifications());
  EXPECT_TRUE(mScripts.windows().empty());
}

TEST_F(E2eTest, QuitWhileARequestIsInFlightStopsTheRunWithoutAsking) {
  ASSERT_TRUE(mService.SetFault("/", "delay:1500"));
  ComPtr<HtmlDocument> page = MakePage(1);
  ComPtr<HtmlTextAreaElement> textArea = page->TextAreas()[0];
  {
    ComPtr<nsIFileUploader> uploader = NewUploader();
    ASSERT_EQ(NS_OK, uploader->SetTarget(textArea->AsNode()));
    ASSERT_EQ(NS_OK, UploadFiles(uploader.Get(), {MakeImage(L"a.png"), MakeImage(L"b.png")}));
  }
  Pump(300);
  Host::observers()->NotifyObservers(nullptr, "quit-application-granted", nullptr);
  Pump(2500);
  EXPECT_EQ(nullptr, dialog_driver::FindDialog(kUploadErrorCaption));
  EXPECT_EQ(L"", textArea->value()) << "the answer that came after the quit is not used";
  EXPECT_EQ(1u, UploadLog().size()) << "no further item is posted";
}

TEST_F(E2eTest, CancelInTheProgressWindowHidesItAndCancelsTheRequestWithoutAsking) {
  ASSERT_TRUE(mService.SetFault("/", "delay:1500"));
  ComPtr<HtmlDocument> page = MakePage(1);
  ComPtr<HtmlTextAreaElement> textArea = page->TextAreas()[0];
  PRUint32 targetReferences = References(textArea->AsNode());
  {
    ComPtr<nsIFileUploader> uploader = NewUploader();
    ASSERT_EQ(NS_OK, uploader->SetTarget(textArea->AsNode()));
    ASSERT_EQ(NS_OK, UploadFiles(uploader.Get(), {MakeImage(L"a.png"), MakeImage(L"b.png")}));
  }
  Pump(300);
  HWND progress = dialog_driver::FindDialog(kProgressCaption);
  ASSERT_NE(nullptr, progress);
  ASSERT_TRUE(dialog_driver::PressButton(progress, IDCANCEL));
  Pump(100);
  EXPECT_FALSE(IsWindow(progress) && IsWindowVisible(progress)) << "hidden at once";
  Pump(2500);
  EXPECT_EQ(nullptr, dialog_driver::FindDialog(kUploadErrorCaption));
  EXPECT_EQ(L"", textArea->value());
  EXPECT_EQ(targetReferences, References(textArea->AsNode())) << "the uploader is gone";
}

namespace {

// Watches the progress window's Cancel: whether the window (and with it the
// uploader that owns it) still existed when its handler had returned.
WNDPROC gProgressProcedure = nullptr;
bool gCancelHandled = false;
bool gWindowAliveAfterCancel = false;

LRESULT CALLBACK WatchCancel(HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam) {
  const LRESULT result = CallWindowProcA(gProgressProcedure, aWindow, aMessage, aWParam, aLParam);
  if (aMessage == WM_COMMAND && LOWORD(aWParam) == IDCANCEL) {
    gCancelHandled = true;
    gWindowAliveAfterCancel = IsWindow(aWindow) != FALSE;
  }
  return result;
}

}  // namespace

// A run that the quit notice stopped keeps its progress window and its quit
// registration; Cancel there lets the last reference go, but only once the
// window's handler has returned: no object dies inside its own window.
TEST_F(E2eTest, CancelThatReleasesTheUploaderLetsGoAfterTheWindowsHandler) {
  ComPtr<HtmlDocument> page = MakePage(1);
  ComPtr<HtmlTextAreaElement> textArea = page->TextAreas()[0];
  const PRUint32 targetReferences = References(textArea->AsNode());
  ComPtr<nsIFileUploader> uploader = NewUploader();
  ASSERT_EQ(NS_OK, uploader->SetTarget(textArea->AsNode()));
  ASSERT_EQ(NS_OK, UploadFiles(uploader.Get(), {MakeImage(L"a.png"), MakeImage(L"b.png")}));
  // Before the message loop can bring the first answer.
  Host::observers()->NotifyObservers(nullptr, "quit-application-granted", nullptr);
  // The answer comes and is refused; then only this test and the quit
  // registration hold the uploader.
  ASSERT_TRUE(MessageLoop::RunUntil([&] { return References(uploader.Get()) == 2; }, 5000))
      << References(uploader.Get());
  HWND progress = dialog_driver::FindDialog(kProgressCaption);
  ASSERT_NE(nullptr, progress) << "the stopped run keeps its window";
  uploader.Reset();

  gCancelHandled = false;
  gWindowAliveAfterCancel = false;
  gProgressProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(progress, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchCancel)));
  ASSERT_NE(nullptr, gProgressProcedure);
  ASSERT_TRUE(dialog_driver::PressButton(progress, IDCANCEL));
  EXPECT_TRUE(MessageLoop::RunUntil(
      [&] { return References(textArea->AsNode()) == targetReferences; }, 5000))
      << "the uploader is still alive";
  EXPECT_TRUE(gCancelHandled);
  EXPECT_TRUE(gWindowAliveAfterCancel) << "the uploader died inside its window's handler";
  EXPECT_FALSE(IsWindow(progress)) << "the window goes with its uploader";
  EXPECT_EQ(0u, RunningUploaders());
  EXPECT_EQ(L"", textArea->value());
}

// A failed exchange brings the retry box; its answer decides what follows.
TEST_F(E2eTest, FailedExchangesAskToRetrySkipOrStop) {
  struct Case {
    const char* fault;
    int button;
    size_t links;    // pasted at the end
    size_t uploads;  // requests the service saw
  };
  const Case cases[] = {
      {"drop", IDYES, 2, 3},    {"drop", IDNO, 1, 2},    {"drop", IDCANCEL, 0, 1},
      {"notxml", IDYES, 2, 3},  {"notxml", IDNO, 1, 2},  {"notxml", IDCANCEL, 0, 1},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string(row.fault) + " answered " + std::to_string(row.button));
    ASSERT_TRUE(mService.ResetFaults());
    size_t uploadsBefore = UploadLog().size();
    ASSERT_TRUE(mService.SetFault("/", row.fault, 1));
    ComPtr<HtmlDocument> page = MakePage(1);
    ComPtr<HtmlTextAreaElement> textArea = page->TextAreas()[0];
    DialogAnswer answer(kUploadErrorCaption, L"", row.button, 15000);
    {
      ComPtr<nsIFileUploader> uploader = NewUploader();
      ASSERT_EQ(NS_OK, uploader->SetTarget(textArea->AsNode()));
      ASSERT_EQ(NS_OK, UploadFiles(uploader.Get(), {MakeImage(L"a.png"), MakeImage(L"b.png")}));
    }
    ASSERT_TRUE(WaitForRunsToEnd());
    EXPECT_TRUE(answer.Wait());
    Pump(200);
    EXPECT_EQ(row.links, Links(textArea->value()).size());
    EXPECT_EQ(row.uploads, UploadLog().size() - uploadsBefore);
    EXPECT_EQ(nullptr, dialog_driver::FindDialog(kProgressCaption));
  }
}

// A failure that follows an unreadable answer in the same run is asked about
// like any other, whatever the boxes before it were answered, and the run
// ends with the last box: nothing waits for a time limit. Each row scripts
// the service's answers to the run's uploads; the answer to the box of the
// unreadable one comes first, the row's button answers the failure's box.
TEST_F(E2eTest, FailuresAfterAnUnreadableAnswerAreAskedAboutAndTheRunEnds) {
  struct Case {
    const char* script;  // the service's answers to the uploads, in turn
    int files;
    std::vector<int> buttons;
    std::vector<std::string> boxes;      // the file each box named
    std::vector<std::string> delivered;  // pasted and in the history, in order
    size_t uploads;                      // requests the service saw
  };
  const std::vector<Case> cases = {
      // Unreadable, then the next file dropped.
      {"notxml@1,drop@1", 2, {IDNO, IDYES}, {"a", "b"}, {"b"}, 3},
      {"notxml@1,drop@1", 2, {IDNO, IDNO}, {"a", "b"}, {}, 2},
      {"notxml@1,drop@1", 2, {IDNO, IDCANCEL}, {"a", "b"}, {}, 2},
      // Unreadable, a good answer, then the last file dropped.
      {"notxml@1,ok@1,drop@1", 3, {IDNO, IDYES}, {"a", "c"}, {"b", "c"}, 4},
      {"notxml@1,ok@1,drop@1", 3, {IDNO, IDNO}, {"a", "c"}, {"b"}, 3},
      {"notxml@1,ok@1,drop@1", 3, {IDNO, IDCANCEL}, {"a", "c"}, {"b"}, 3},
      // Unreadable, Yes, the retry dropped, then good answers.
      {"notxml@1,drop@1,ok", 2, {IDYES, IDYES}, {"a", "a"}, {"a", "b"}, 4},
      {"notxml@1,drop@1,ok", 2, {IDYES, IDNO}, {"a", "a"}, {"b"}, 3},
      {"notxml@1,drop@1,ok", 2, {IDYES, IDCANCEL}, {"a", "a"}, {}, 2},
  };
  ComPtr<nsIUploadHistorySink> history;
  ASSERT_EQ(NS_OK, GetServiceByContractID("@TavloraCorp/TavloraCom;1", history));
  SetIntPref("pasteMax", 100);  // every row's entries stay
  // The file, box, link or history entry of item i is named by its letter.
  const char letters[] = "abc";
  auto letterIn = [&](const std::wstring& aText, const std::wstring& aBefore,
                      const std::wstring& aAfter, size_t aRow) {
    for (int i = 0; i < 3; ++i) {
      const std::wstring name = std::wstring(1, letters[i]) + std::to_wstring(aRow) + L".png";
      if (aText.find(aBefore + name + aAfter) != std::wstring::npos)
        return std::string(1, letters[i]);
    }
    return std::string("?");
  };
  for (size_t row = 0; row < cases.size(); ++row) {
    const Case& c = cases[row];
    SCOPED_TRACE(std::string(c.script) + " answered " + std::to_string(c.buttons[0]) + ", " +
                 std::to_string(c.buttons[1]));
    ASSERT_TRUE(mService.ResetFaults());
    ASSERT_TRUE(mService.SetFault("/", c.script));
    const size_t uploadsBefore = UploadLog().size();
    const size_t historyBefore = RegistryHistoryEntries();
    std::vector<std::wstring> paths;
    for (int i = 0; i < c.files; ++i)
      paths.push_back(MakeImage(std::wstring(1, letters[i]) + std::to_wstring(row) + L".png"));
    ComPtr<HtmlDocument> page = MakePage(1);
    ComPtr<HtmlTextAreaElement> textArea = page->TextAreas()[0];
    const PRUint32 targetReferences = References(textArea->AsNode());

    DialogSequenceAnswer boxes(kUploadErrorCaption, c.buttons, 15000);
    {
      ComPtr<nsIFileUploader> uploader = NewUploader();
      ASSERT_EQ(NS_OK, uploader->SetTarget(textArea->AsNode()));
      ASSERT_EQ(NS_OK, uploader->SetCallback(history.Get()));
      ASSERT_EQ(NS_OK, UploadFiles(uploader.Get(), paths));
    }
    // The run is over once the last box is answered: the quit registration
    // goes, then the host lets go of the last request and the uploader of
    // its target.
    ASSERT_TRUE(WaitForRunsToEnd(20000)) << "the run still waits";
    EXPECT_TRUE(MessageLoop::RunUntil(
        [&] { return References(textArea->AsNode()) == targetReferences; }, 5000))
        << "the uploader is still alive";
    const std::vector<std::wstring>& messages = boxes.Wait();

    std::vector<std::string> boxed;
    for (const std::wstring& message : messages)
      boxed.push_back(letterIn(message, L"\\", L"\n", row));
    EXPECT_EQ(c.boxes, boxed);
    EXPECT_EQ(nullptr, dialog_driver::FindDialog(kUploadErrorCaption)) << "no further box";
    EXPECT_EQ(nullptr, dialog_driver::FindDialog(kProgressCaption));

    std::vector<std::string> pasted;
    for (const std::wstring& link : Links(textArea->value()))
      pasted.push_back(letterIn(link, L"/", L"", row));
    EXPECT_EQ(c.delivered, pasted) << Narrow(textArea->value());
    std::vector<std::string> historyNames;
    for (size_t n = historyBefore; n < RegistryHistoryEntries(); ++n)
      historyNames.push_back(letterIn(
          RegistryHistoryValue(static_cast<unsigned>(n), L"image_name"), L"", L"", row));
    EXPECT_EQ(c.delivered, historyNames);
    EXPECT_EQ(c.uploads, UploadLog().size() - uploadsBefore);
  }
}
