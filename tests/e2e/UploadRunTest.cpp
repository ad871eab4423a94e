// One upload run end to end: the uploader made by contract ID from the real
// DLL, real image files posted to the stand-in service, the answers turned
// into pasted links, history entries and the service's pages.
#include <gtest/gtest.h>

#include "host/runtime/Host.h"
#include "host/runtime/HostObject.h"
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
    VARIANT number;
    VariantInit(&number);
    V_VT(&number) = VT_I4;
    V_I4(&number) = 7;
    EXPECT_EQ(NS_OK, uploader->UploadFiles(number, EmptyVariant(), VARIANT_TRUE, EmptyVariant(),
                                           EmptyVariant()));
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
