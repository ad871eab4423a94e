// pasteHistoryItem: a remembered link into every text area of a page, with
// the link format and the separator as the preferences hold them at the call.
#include <gtest/gtest.h>

#include "host/runtime/dom/HtmlDocument.h"
#include "host/runtime/HostObject.h"
#include "host/runtime/NotImplemented.h"
#include "tests/commands_page/PageCommandsFixture.h"

namespace {

// The digit in each name is the history index of its entry. The two entries differ in host, id and
// file name, so a link built from the wrong entry, or from parts of both, fails the comparisons
// below.
const wchar_t kAd0[] = L"http://www.tavlora.test/image.php?id=aaaa000000";
const wchar_t kThumb0[] = L"http://img1.tavlora.test/t/aaaa000000/zero.jpg";
const wchar_t kAd1[] = L"http://www.tavlora.test/image.php?id=bbbb111111";
const wchar_t kThumb1[] = L"http://img2.tavlora.test/t/bbbb111111/one.jpg";

// Bulletin-board code in capitals with the thumbnail ("linkStyle" 1,
// "imageOptions" 1).
std::wstring UpperCode(const wchar_t* aAdLink, const wchar_t* aThumbLink) {
  return std::wstring(L"[URL=") + aAdLink + L"][IMG]" + aThumbLink + L"[/IMG][/URL]";
}

class PasteHistoryTest : public PageCommandsTest {
 protected:
  // Two entries in the registry, loaded by the toolbar service at its start.
  void BeforeStart() override {
    // With indexes 0 and 1 written the history holds two entries, so 2 is the first index refused.
    // The full picture's address needs no constant, as no expected text contains it.
    WriteRegistryHistoryEntry(0, L"zero.png", L"http://img1.tavlora.test/i/aaaa000000/zero.png",
                              kThumb0, kAd0);
    WriteRegistryHistoryEntry(1, L"one.png", L"http://img2.tavlora.test/i/bbbb111111/one.png",
                              kThumb1, kAd1);
  }
};

// A document that answers the HTML document interface but lists nothing.
class ListlessDocument final : public HostObject<nsIDOMHTMLDocument> {
 public:
  NS_IMETHOD GetNodeValue(nsAString& aValue) override { return aValue.Assign(L""); }
  // Success with a null child describes an empty tree, so a walk over the nodes finds no text area
  // and no error.
  NS_IMETHOD GetFirstChild(nsIDOMNode** aChild) override {
    *aChild = nullptr;
    return NS_OK;
  }
  // The error here differs on purpose from the NS_ERROR_FAILURE that the test expects: the command
  // answers with its own code instead of passing this one on. The null result keeps the caller
  // from reading an unset pointer.
  NS_IMETHOD GetElementsByTagName(const nsAString&, nsIDOMNodeList** aResult) override {
    *aResult = nullptr;
    return NS_ERROR_NOT_AVAILABLE;
  }

  HOST_DOM_NODE_NOT_IMPLEMENTED
  HOST_DOM_DOCUMENT_NOT_IMPLEMENTED
  HOST_DOM_HTML_DOCUMENT_NOT_IMPLEMENTED
  HOST_NOT_IMPLEMENTED(GetOwnerDocument(nsIDOMDocument**))
  HOST_NOT_IMPLEMENTED(GetURL(nsAString&))
  HOST_NOT_IMPLEMENTED(GetImages(nsIDOMHTMLCollection**))

 protected:
  // Each cast must name the interface asked for, because a void pointer loses the type that would
  // adjust it to the right base.
  void* FindInterface(const nsIID& aIID) override {
    if (aIID.Equals(nsIDOMDocument::GetIID())) return static_cast<nsIDOMDocument*>(this);
    if (aIID.Equals(nsIDOMNode::GetIID())) return static_cast<nsIDOMNode*>(this);
    return nullptr;
  }

 private:
  ~ListlessDocument() override = default;
};

TEST_F(PasteHistoryTest, EveryTextAreaOfThePageReceivesTheLink) {
  SetIntPref("linkStyle", 1);
  SetIntPref("imageOptions", 1);
  ComPtr<HtmlDocument> page = MakePage(0, L"http://forum.test/reply");
  // The three areas are kept apart by other elements, and only the middle one starts with text, so
  // both the empty and the filled case are seen in one call.
  ComPtr<HtmlTextAreaElement> empty = page->AppendTextArea();
  page->AppendElement(L"DIV");
  ComPtr<HtmlTextAreaElement> filled = page->AppendTextArea(L"hello");
  page->AppendElement(L"INPUT");
  ComPtr<HtmlTextAreaElement> last = page->AppendTextArea();
  ComPtr<nsIToolbarService> toolbar = Toolbar();
  ASSERT_TRUE(toolbar);

  ASSERT_EQ(NS_OK, toolbar->PasteHistoryItem(static_cast<nsIDOMHTMLDocument*>(page.Get()), 1));
  const std::wstring link = UpperCode(kAd1, kThumb1);
  // An empty area gets the link and then the separator, here a newline. An area with text also
  // gets a separator before the link, hence "hello", newline, link, newline.
  EXPECT_EQ(link + L"\n", empty->value()) << Narrow(empty->value());
  EXPECT_EQ(L"hello\n" + link + L"\n", filled->value()) << Narrow(filled->value());
  EXPECT_EQ(link + L"\n", last->value()) << Narrow(last->value());

  // The format and the separator are read anew at each call.
  SetIntPref("linkStyle", 2);
  SetCharPref("thumbSeparator", "<br>");
  ASSERT_EQ(NS_OK, toolbar->PasteHistoryItem(static_cast<nsIDOMHTMLDocument*>(page.Get()), 0));
  const std::wstring lower = std::wstring(L"[url=") + kAd0 + L"][img=" + kThumb0 + L"][/url]";
  // After the first call no area is empty, so each one now gets a separator on both sides of the
  // link: the old text with its newline, "<br>", the link, "<br>".
  EXPECT_EQ(link + L"\n<br>" + lower + L"<br>", empty->value()) << Narrow(empty->value());
  EXPECT_EQ(L"hello\n" + link + L"\n<br>" + lower + L"<br>", filled->value())
      << Narrow(filled->value());
  // Pasting moves no focus and runs no upload.
  EXPECT_EQ(nullptr, page->focusedElement());
  EXPECT_EQ(0u, RunningUploaders());
  EXPECT_EQ(0u, mScripts.pasteNotifications());
}

TEST_F(PasteHistoryTest, RefusedCallsChangeNothing) {
  ComPtr<HtmlDocument> page = MakePage(2);
  ComPtr<HtmlTextAreaElement> textArea = page->TextAreas()[0];
  ComPtr<ListlessDocument> listless(new ListlessDocument());
  ComPtr<nsIToolbarService> toolbar = Toolbar();
  ASSERT_TRUE(toolbar);
  nsISupports* document = static_cast<nsIDOMHTMLDocument*>(page.Get());

  struct Case {
    const char* name;
    nsISupports* document;
    PRUint32 index;
    nsresult expected;
  };
  // The first two rows pair a good document with a bad index, the others the valid index 0 with a
  // bad document, so each refusal has a single cause. 0xFFFFFFFF would be -1 if the index were
  // handled as signed and could slip past a check of the upper limit alone.
  const Case cases[] = {
      {"index equal to the history size", document, 2, NS_ERROR_ILLEGAL_VALUE},
      {"index far past the end", document, 0xFFFFFFFFu, NS_ERROR_ILLEGAL_VALUE},
      {"a text area is no HTML document", textArea->AsNode(), 0, NS_ERROR_ILLEGAL_VALUE},
      {"the toolbar service is no HTML document", toolbar.Get(), 0, NS_ERROR_ILLEGAL_VALUE},
      {"no document", nullptr, 0, NS_ERROR_ILLEGAL_VALUE},
      {"a document without an element list", static_cast<nsIDOMHTMLDocument*>(listless.Get()),
       0, NS_ERROR_FAILURE},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.expected, toolbar->PasteHistoryItem(row.document, row.index));
    for (const ComPtr<HtmlTextAreaElement>& area : page->TextAreas()) {
      // Counting writes also catches an area set to the text it already had, which the value
      // cannot show. The page is shared by the rows, so a stray write fails the later rows too.
      EXPECT_EQ(0u, area->valueWrites()) << Narrow(area->value());
      EXPECT_EQ(L"", area->value());
    }
  }
}

// Without history entries every index is past the end.
TEST_F(PageCommandsTest, PasteWithAnEmptyHistoryIsRefused) {
  // The plain fixture is used because PasteHistoryTest would fill the registry first. Index 0,
  // accepted there, is refused here.
  ComPtr<HtmlDocument> page = MakePage(1);
  ComPtr<nsIToolbarService> toolbar = Toolbar();
  ASSERT_TRUE(toolbar);
  EXPECT_EQ(NS_ERROR_ILLEGAL_VALUE,
            toolbar->PasteHistoryItem(static_cast<nsIDOMHTMLDocument*>(page.Get()), 0));
  EXPECT_EQ(0u, page->TextAreas()[0]->valueWrites());
}

}  // namespace
