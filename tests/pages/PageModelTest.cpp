// The host's HTML pages as the module reaches them: documents answer the
// document interfaces and list their elements by tag name, text areas keep
// their text and take their page's focus.
#include <gtest/gtest.h>

#include <string>

#include "host/runtime/dom/HtmlDocument.h"
#include "platform/ComPtr.h"
#include "platform/nsIDOMHTMLCollection.h"
#include "platform/nsIDOMHTMLDocument.h"
#include "platform/nsIDOMHTMLTextAreaElement.h"
#include "platform/nsIDOMNodeList.h"

namespace {

// Exercises the page model through the interfaces a caller would hold, and compares the results
// with what the concrete classes report. The tests build a page with MakePage or by appending
// elements, reach a text area by QueryInterface or through a node list, then check its value,
// focus and lifetime. ValueOf, LengthOf and Answers wrap the interface calls, and the first two
// also expect each call to succeed.
std::wstring ValueOf(nsIDOMHTMLTextAreaElement* aArea) {
  nsStringContainer value;
  EXPECT_EQ(NS_OK, aArea->GetValue(value));
  return value.Str();
}

PRUint32 LengthOf(nsIDOMNodeList* aList) {
  // An unlikely preset, so a GetLength that succeeds without writing its result shows up as a
  // wrong length.
  PRUint32 length = 12345;
  EXPECT_EQ(NS_OK, aList->GetLength(&length));
  return length;
}

// Whether aObject answers aIID.
bool Answers(nsISupports* aObject, const nsIID& aIID) {
  ComPtr<nsISupports> face;
  // Both parts must hold: a success code with a null pointer does not count as an answer.
  return NS_SUCCEEDED(aObject->QueryInterface(aIID, face.ReceiveVoid())) && face;
}

TEST(PageModelTest, ElementsAndDocumentsAnswerTheirInterfacesOnly) {
  ComPtr<HtmlDocument> page = MakePage(1);
  ComPtr<HtmlElement> div = page->AppendElement(L"div");
  // A plain pointer that holds no reference. The vector from TextAreas() is gone after this
  // statement, so page must stay in scope while the table is used.
  nsISupports* area = page->TextAreas()[0]->AsNode();

  struct Case {
    const char* what;
    nsISupports* object;
    const nsIID& iid;
    bool answers;
  } cases[] = {
      {"text area as text area", area, nsIDOMHTMLTextAreaElement::GetIID(), true},
      {"text area as HTML element", area, nsIDOMHTMLElement::GetIID(), true},
      {"text area as node", area, nsIDOMNode::GetIID(), true},
      {"text area as document", area, nsIDOMHTMLDocument::GetIID(), false},
      {"div as HTML element", div->AsNode(), nsIDOMHTMLElement::GetIID(), true},
      {"div as text area", div->AsNode(), nsIDOMHTMLTextAreaElement::GetIID(), false},
      {"page as HTML document", static_cast<nsIDOMHTMLDocument*>(page.Get()),
       nsIDOMHTMLDocument::GetIID(), true},
      {"page as document", static_cast<nsIDOMHTMLDocument*>(page.Get()),
       nsIDOMDocument::GetIID(), true},
      {"page as HTML element", static_cast<nsIDOMHTMLDocument*>(page.Get()),
       nsIDOMHTMLElement::GetIID(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.answers, Answers(c.object, c.iid));
  }
  // The name is reported in upper case although the element was made as "div".
  EXPECT_EQ(L"DIV", div->tagName());
}

TEST(PageModelTest, ElementsByTagNameIgnoreCaseAndKeepDocumentOrder) {
  ComPtr<HtmlDocument> page(new HtmlDocument(L"http://www.tavlora.test/"));
  ComPtr<HtmlTextAreaElement> first = page->AppendTextArea(L"one");
  // Placed between the text areas, so the list has to skip it and still keep their order. It also
  // makes "*" count three elements, while an empty tag name matches none.
  page->AppendElement(L"INPUT");
  ComPtr<HtmlTextAreaElement> second = page->AppendTextArea(L"two");

  struct Case {
    const wchar_t* tag;
    PRUint32 length;
  } cases[] = {{L"TEXTAREA", 2}, {L"textarea", 2}, {L"input", 1}, {L"*", 3}, {L"IMG", 0},
               {L"", 0}};
  for (const Case& c : cases) {
    // Copies the wide name character by character into a narrow string, which is enough for these
    // ASCII tags.
    SCOPED_TRACE(testing::Message() << "tag " << std::string(c.tag, c.tag + wcslen(c.tag)));
    ComPtr<nsIDOMNodeList> list;
    ASSERT_EQ(NS_OK, page->GetElementsByTagName(nsStringContainer(c.tag), list.Receive()));
    ASSERT_TRUE(list);
    EXPECT_EQ(c.length, LengthOf(list.Get()));
  }

  ComPtr<nsIDOMNodeList> areas;
  ASSERT_EQ(NS_OK, page->GetElementsByTagName(nsStringContainer(L"TEXTAREA"), areas.Receive()));
  const wchar_t* expected[] = {L"one", L"two"};
  for (PRUint32 i = 0; i < 2; ++i) {
    ComPtr<nsIDOMNode> node;
    ASSERT_EQ(NS_OK, areas->Item(i, node.Receive()));
    ComPtr<nsIDOMHTMLTextAreaElement> area;
    ASSERT_EQ(NS_OK, area.QueryFrom(node.Get()));
    EXPECT_EQ(expected[i], ValueOf(area.Get()));
  }
  ComPtr<nsIDOMNode> past;
  // An index equal to the length is no error: the call succeeds and hands back null.
  EXPECT_EQ(NS_OK, areas->Item(2, past.Receive()));
  EXPECT_FALSE(past);

  // The same list as an HTML collection.
  ComPtr<nsIDOMHTMLCollection> collection;
  // The list object itself answers the collection interface, so both views must report the same
  // two elements.
  ASSERT_EQ(NS_OK, collection.QueryFrom(areas.Get()));
  PRUint32 length = 0;
  EXPECT_EQ(NS_OK, collection->GetLength(&length));
  EXPECT_EQ(2u, length);
}

TEST(PageModelTest, TextAreaValueIsReadAndWrittenThroughTheInterface) {
  ComPtr<HtmlDocument> page = MakePage(1);
  ComPtr<nsIDOMHTMLTextAreaElement> area;
  ASSERT_EQ(NS_OK, area.QueryFrom(page->TextAreas()[0]->AsNode()));
  EXPECT_EQ(L"", ValueOf(area.Get()));
  // A line break and a Cyrillic letter show that the text comes back without line-end conversion
  // or narrowing.
  const std::wstring text = L"[url=http://img1.tavlora.test/i/x]\n\x0444";
  EXPECT_EQ(NS_OK, area->SetValue(nsStringContainer(text)));
  EXPECT_EQ(text, ValueOf(area.Get()));
  // The concrete element sees what was written through the interface, so both share one value.
  EXPECT_EQ(text, page->TextAreas()[0]->value());
  // Only the SetValue call counts as a write; the reads and the initial empty value do not.
  EXPECT_EQ(1u, page->TextAreas()[0]->valueWrites());
}

TEST(PageModelTest, FocusMovesBetweenTheTextAreasOfOnePage) {
  ComPtr<HtmlDocument> page = MakePage(2);
  ComPtr<HtmlDocument> other = MakePage(1);
  std::vector<ComPtr<HtmlTextAreaElement>> areas = page->TextAreas();
  // A new page has no focused element until Focus is called.
  EXPECT_EQ(nullptr, page->focusedElement());

  EXPECT_EQ(NS_OK, areas[1]->Focus());
  EXPECT_EQ(areas[1].Get(), page->focusedElement());
  EXPECT_TRUE(areas[1]->HasFocus());
  EXPECT_FALSE(areas[0]->HasFocus());

  // Focusing one area takes the focus from the other without a separate blur call, since a page
  // has a single focused element.
  EXPECT_EQ(NS_OK, areas[0]->Focus());
  EXPECT_TRUE(areas[0]->HasFocus());
  EXPECT_FALSE(areas[1]->HasFocus());
  // The counter belongs to the element: the earlier call on areas[1] does not add to it.
  EXPECT_EQ(1u, areas[0]->focusCalls());
  // Another page keeps its own focus.
  EXPECT_EQ(nullptr, other->focusedElement());
}

TEST(PageModelTest, TextAreaOutlivesItsPage) {
  ComPtr<nsIDOMHTMLTextAreaElement> area;
  {
    // The inner scope drops the test's only reference to the page, leaving area as the reference
    // that keeps the element usable.
    ComPtr<HtmlDocument> page = MakePage(1);
    ASSERT_EQ(NS_OK, area.QueryFrom(page->TextAreas()[0]->AsNode()));
  }
  EXPECT_EQ(NS_OK, area->SetValue(nsStringContainer(L"late")));
  EXPECT_EQ(L"late", ValueOf(area.Get()));
  // With its page released, the element must still accept Focus and report success.
  EXPECT_EQ(NS_OK, area->Focus());
}

}  // namespace
