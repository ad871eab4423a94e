#include "host/runtime/dom/HtmlDocument.h"

#include <windows.h>

#include "host/runtime/dom/HtmlCollection.h"

namespace {

// The invariant locale keeps the result independent of the user's language settings.
bool SameTagName(const std::wstring& aName, const std::wstring& aPattern) {
  if (aPattern == L"*") return true;
  return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, aName.c_str(), -1,
                        aPattern.c_str(), -1) == CSTR_EQUAL;
}

}  // namespace

HtmlDocument::~HtmlDocument() {
  // Elements the module still holds outlive the page without it.
  for (Entry& entry : mElements) entry.element->mDocument = nullptr;
}

NS_IMETHODIMP HtmlDocument::GetFirstChild(nsIDOMNode** aFirstChild) {
  if (!aFirstChild) return NS_ERROR_NULL_POINTER;
  *aFirstChild = nullptr;
  if (mElements.empty()) return NS_OK;
  return mElements.front().node.CopyTo(aFirstChild);
}

NS_IMETHODIMP HtmlDocument::GetElementsByTagName(const nsAString& aTagName,
                                                 nsIDOMNodeList** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  // The list is a snapshot: elements appended after this call do not show up in it.
  ComPtr<nsIDOMNodeList> list(new HtmlCollection(Matching(aTagName.Str())));
  *aResult = list.Take();
  return NS_OK;
}

NS_IMETHODIMP HtmlDocument::GetOwnerDocument(nsIDOMDocument** aOwnerDocument) {
  if (!aOwnerDocument) return NS_ERROR_NULL_POINTER;
  *aOwnerDocument = nullptr;
  return NS_OK;
}

NS_IMETHODIMP HtmlDocument::GetImages(nsIDOMHTMLCollection** aImages) {
  if (!aImages) return NS_ERROR_NULL_POINTER;
  *aImages = Collect(L"IMG").Take();
  return NS_OK;
}

ComPtr<HtmlTextAreaElement> HtmlDocument::AppendTextArea(std::wstring aValue) {
  ComPtr<HtmlTextAreaElement> element(new HtmlTextAreaElement(this, std::move(aValue)));
  // The entry holds the element twice: the node pointer keeps it alive, and the plain pointer
  // gives access to its tag name and class without a cast from the interface.
  mElements.push_back({ComPtr<nsIDOMNode>(element->AsNode()), element.Get()});
  return element;
}

ComPtr<HtmlElement> HtmlDocument::AppendElement(std::wstring aTagName) {
  ComPtr<HtmlElement> element(new HtmlElement(std::move(aTagName), this));
  mElements.push_back({ComPtr<nsIDOMNode>(element->AsNode()), element.Get()});
  return element;
}

ComPtr<HtmlImageElement> HtmlDocument::AppendImage(std::wstring aSrc, ImagePixels aPicture) {
  ComPtr<HtmlImageElement> element(
      new HtmlImageElement(this, std::move(aSrc), std::move(aPicture)));
  mElements.push_back({ComPtr<nsIDOMNode>(element->AsNode()), element.Get()});
  return element;
}

HtmlElementBase* HtmlDocument::elementAt(size_t aIndex) const {
  // The pointer is not AddRef'ed; an index past the end gives null.
  return aIndex < mElements.size() ? mElements[aIndex].element : nullptr;
}

std::vector<ComPtr<HtmlTextAreaElement>> HtmlDocument::TextAreas() const {
  std::vector<ComPtr<HtmlTextAreaElement>> result;
  for (const Entry& entry : mElements) {
    // Tests the class, not the tag name: a "TEXTAREA" made with AppendElement is left out here,
    // though Matching would list it.
    if (auto* area = dynamic_cast<HtmlTextAreaElement*>(entry.element))
      result.emplace_back(area);
  }
  return result;
}

ComPtr<nsIDOMHTMLCollection> HtmlDocument::Collect(const std::wstring& aTagName) const {
  return ComPtr<nsIDOMHTMLCollection>(new HtmlCollection(Matching(aTagName)));
}

std::vector<ComPtr<nsIDOMNode>> HtmlDocument::Matching(const std::wstring& aTagName) const {
  std::vector<ComPtr<nsIDOMNode>> nodes;
  for (const Entry& entry : mElements) {
    if (SameTagName(entry.element->tagName(), aTagName)) nodes.push_back(entry.node);
  }
  return nodes;
}

void* HtmlDocument::FindInterface(const nsIID& aIID) {
  // The cast comes before the change to void*, since the caller can no longer adjust the pointer
  // afterwards.
  if (aIID.Equals(nsIDOMDocument::GetIID())) return static_cast<nsIDOMDocument*>(this);
  if (aIID.Equals(nsIDOMNode::GetIID())) return static_cast<nsIDOMNode*>(this);
  return nullptr;
}

ComPtr<HtmlDocument> MakePage(size_t aTextAreas, std::wstring aUrl) {
  ComPtr<HtmlDocument> page(new HtmlDocument(std::move(aUrl)));
  for (size_t i = 0; i < aTextAreas; ++i) page->AppendTextArea();
  return page;
}
