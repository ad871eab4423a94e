// uploadDroppedFilesToTextArea: files dropped onto a text area are uploaded,
// each entering the history before its link is pasted into the text area.
#include <gtest/gtest.h>

#include "host/runtime/HostObject.h"
#include "host/runtime/NotImplemented.h"
#include "host/runtime/dom/HtmlDocument.h"
#include "tests/commands_page/PageCommandsFixture.h"
#include "tests/support/DialogDriver.h"

namespace {

// A text area of a page that notes, at each change of its text, how many
// history entries the registry holds; everything else goes to the real one.
class RecordingTextArea final : public HostObject<nsIDOMHTMLTextAreaElement> {
 public:
  // The test keeps its own pointer to the same inner element and reads the final text and focus
  // there; this object only watches the writes.
  explicit RecordingTextArea(ComPtr<HtmlTextAreaElement> aInner) : mInner(std::move(aInner)) {}

  NS_IMETHOD GetNodeValue(nsAString& aValue) override { return mInner->GetNodeValue(aValue); }
  NS_IMETHOD GetFirstChild(nsIDOMNode** aChild) override { return mInner->GetFirstChild(aChild); }
  NS_IMETHOD GetValue(nsAString& aValue) override { return mInner->GetValue(aValue); }
  NS_IMETHOD SetValue(const nsAString& aValue) override {
    // Counted before the write goes on, so each number is what the registry held while the new
    // link was still missing from the text.
    historyAtWrite.push_back(RegistryHistoryEntries());
    return mInner->SetValue(aValue);
  }
  NS_IMETHOD Focus() override { return mInner->Focus(); }

  std::vector<size_t> historyAtWrite;

  HOST_DOM_NODE_NOT_IMPLEMENTED
  HOST_NOT_IMPLEMENTED(GetOwnerDocument(nsIDOMDocument**))
  HOST_DOM_ELEMENT_NOT_IMPLEMENTED
  HOST_DOM_HTML_ELEMENT_NOT_IMPLEMENTED
  HOST_DOM_HTML_TEXT_AREA_NOT_IMPLEMENTED

 protected:
  void* FindInterface(const nsIID& aIID) override {
    // The result travels as a void*, so the cast to the requested interface has to happen here,
    // while the type is still known.
    if (aIID.Equals(nsIDOMHTMLElement::GetIID())) return static_cast<nsIDOMHTMLElement*>(this);
    if (aIID.Equals(nsIDOMNode::GetIID())) return static_cast<nsIDOMNode*>(this);
    return nullptr;
  }

 private:
  ~RecordingTextArea() override = default;
  ComPtr<HtmlTextAreaElement> mInner;
};

// An element that claims the text area interface but gives no object.
class HollowElement final : public HostObject<nsISupports> {
 public:
  NS_IMETHOD QueryInterface(const nsIID& aIID, void** aResult) override {
    // Any other interface goes to the base class, so the object still behaves as an ordinary
    // nsISupports.
    if (!aIID.Equals(nsIDOMHTMLTextAreaElement::GetIID()))
      return HostObject::QueryInterface(aIID, aResult);
    *aResult = nullptr;
    // Success with a null pointer: a caller that looks only at the result code would go on to use
    // the null.
    return NS_OK;
  }
};

// Keeps empty lines, as the doubled separator between two links must stay visible: "a\n\nb\n"
// gives "a", "" and "b".
std::vector<std::wstring> Lines(const std::wstring& aText) {
  std::vector<std::wstring> lines;
  size_t start = 0;
  for (size_t end; (end = aText.find(L'\n', start)) != std::wstring::npos; start = end + 1)
    lines.push_back(aText.substr(start, end - start));
  // A line feed at the very end adds no empty last line.
  if (start < aText.size()) lines.push_back(aText.substr(start));
  return lines;
}

TEST_F(PageCommandsTest, TextAreaDropFeedsTheHistoryThenPastesEachLink) {
  ComPtr<HtmlDocument> page = MakePage(1, L"http://forum.test/post");
  ComPtr<HtmlTextAreaElement> real = page->TextAreas()[0];
  real->SetText(L"my post");
  ComPtr<RecordingTextArea> textArea(new RecordingTextArea(real));
  std::wstring first = MakeImage(L"first.png");
  std::wstring second = MakeImage(L"second.png");
  // The array borrows its pointers from the two strings, which therefore have to outlive it.
  const PRUnichar* files[] = {first.c_str(), second.c_str()};

  ComPtr<nsIToolbarService> toolbar = Toolbar();
  ASSERT_TRUE(toolbar);
  ASSERT_EQ(NS_OK, toolbar->UploadDroppedFilesToTextArea(
                       files, 2, static_cast<nsIDOMHTMLTextAreaElement*>(textArea.Get())));
  // The call returns while the uploads are still to come; what they leave behind can be checked
  // only after this wait.
  ASSERT_TRUE(WaitForRunsToEnd());
  Pump(200);

  // The registry held each image before its link reached the text area.
  ASSERT_EQ((std::vector<size_t>{1, 2}), textArea->historyAtWrite);
  EXPECT_EQ(2u, RegistryHistoryEntries());
  // Starts as false, so the true expected below can come only from the call.
  PRBool hasHistory = PR_FALSE;
  EXPECT_EQ(NS_OK, toolbar->GetHasHistory(&hasHistory));
  EXPECT_EQ(PR_TRUE, hasHistory);
  // The text kept; each paste adds the separator (the text is not empty),
  // the link and the separator again.
  const std::wstring text = real->value();
  std::vector<std::wstring> lines = Lines(text);
  // The text should be "my post\nlink1\n\nlink2\n", which splits into four lines, the third one
  // empty. The indexes below rely on this count.
  ASSERT_EQ(4u, lines.size()) << Narrow(text);
  EXPECT_EQ(L"my post", lines[0]);
  EXPECT_NE(std::wstring::npos, lines[1].find(L"/first.png")) << Narrow(lines[1]);
  EXPECT_EQ(L"", lines[2]);
  EXPECT_NE(std::wstring::npos, lines[3].find(L"/second.png")) << Narrow(lines[3]);
  // Checked on the text itself, because Lines drops the final line feed.
  EXPECT_EQ(L'\n', text.back());
  // One notification for the whole run, although two links were pasted.
  EXPECT_EQ(1u, mScripts.pasteNotifications());
  EXPECT_TRUE(real->HasFocus());
  EXPECT_TRUE(mScripts.windows().empty()) << "a text-area drop opens no window";
  ASSERT_EQ(2u, UploadLog().size());
  EXPECT_EQ("first.png", LogFileName(UploadLog()[0]));
  EXPECT_EQ("second.png", LogFileName(UploadLog()[1]));
  EXPECT_EQ(nullptr, dialog_driver::FindDialog(kProgressCaption));
}

// Each row has to fail in the call itself, with its own code, and leave no uploader behind. A DIV
// has no text area interface and gives NS_NOINTERFACE, while the hollow element answers NS_OK with
// null and gives NS_ERROR_FAILURE.
TEST_F(PageCommandsTest, TextAreaDropRefusesWhatIsNoTextArea) {
  ComPtr<HtmlDocument> page = MakePage(1);
  ComPtr<HtmlElement> division = page->AppendElement(L"DIV");
  ComPtr<HollowElement> hollow(new HollowElement());
  std::wstring image = MakeImage(L"image.png");
  // A real image, so that in the rows that pass it only the element can be the reason for the
  // refusal.
  const PRUnichar* files[] = {image.c_str()};
  ComPtr<nsIToolbarService> toolbar = Toolbar();
  ASSERT_TRUE(toolbar);

  struct Case {
    const char* name;
    const PRUnichar** files;
    nsISupports* element;
    nsresult expected;
  };
  const Case cases[] = {
      {"no element", files, nullptr, NS_ERROR_NULL_POINTER},
      {"a DIV", files, division->AsNode(), NS_NOINTERFACE},
      {"the page itself", files, static_cast<nsIDOMHTMLDocument*>(page.Get()), NS_NOINTERFACE},
      {"a text area face that is null", files, hollow.Get(), NS_ERROR_FAILURE},
      {"no file list", nullptr, page->TextAreas()[0]->AsNode(), NS_ERROR_ILLEGAL_VALUE},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.expected, toolbar->UploadDroppedFilesToTextArea(row.files, 1, row.element));
    // Looked at inside the loop, so that a started uploader is reported under the row that started
    // it.
    EXPECT_EQ(0u, RunningUploaders()) << "no uploader was started";
  }
  // An upload started by mistake would need the message loop to get to the service, so time is
  // given before the log is read.
  Pump(300);
  EXPECT_TRUE(UploadLog().empty());
  // The last row passed this real text area, so its text shows that the refusal left it alone.
  EXPECT_EQ(L"", page->TextAreas()[0]->value());
}

}  // namespace
