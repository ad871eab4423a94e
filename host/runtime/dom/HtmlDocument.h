// An HTML page of the reference host: a flat list of elements in document
// order, and the element that holds the page's keyboard focus. Tests and the
// command-line host build pages with the Append calls (or MakePage).
#pragma once

#include <string>
#include <vector>

#include "host/runtime/HostObject.h"
#include "host/runtime/NotImplemented.h"
#include "host/runtime/dom/HtmlElement.h"
#include "host/runtime/dom/HtmlImageElement.h"
#include "host/runtime/dom/HtmlTextAreaElement.h"
#include "platform/ComPtr.h"
#include "platform/nsIDOMHTMLCollection.h"
#include "platform/nsIDOMHTMLDocument.h"

class HtmlDocument final : public HostObject<nsIDOMHTMLDocument> {
 public:
  explicit HtmlDocument(std::wstring aUrl = L"about:blank") : mUrl(std::move(aUrl)) {}

  // nsIDOMNode: a document has no value; its first child is its first element.
  NS_IMETHOD GetNodeValue(nsAString& aNodeValue) override { return aNodeValue.Assign(L""); }
  NS_IMETHOD GetFirstChild(nsIDOMNode** aFirstChild) override;
  // Tag names compare without regard to case; "*" lists every element.
  NS_IMETHOD GetElementsByTagName(const nsAString& aTagName, nsIDOMNodeList** aResult) override;
  // nsIDOMHTMLDocument: the IMG elements in document order.
  NS_IMETHOD GetImages(nsIDOMHTMLCollection** aImages) override;
  // Its address: a file URL for a page read from a file.
  NS_IMETHOD GetURL(nsAString& aURL) override { return aURL.Assign(mUrl); }
  // A document belongs to no other document.
  NS_IMETHOD GetOwnerDocument(nsIDOMDocument** aOwnerDocument) override;

  const std::wstring& url() const { return mUrl; }

  // Building the page: each call adds one element at the end.
  ComPtr<HtmlTextAreaElement> AppendTextArea(std::wstring aValue = std::wstring());
  ComPtr<HtmlElement> AppendElement(std::wstring aTagName);
  ComPtr<HtmlImageElement> AppendImage(std::wstring aSrc, ImagePixels aPicture);

  size_t elementCount() const { return mElements.size(); }
  HtmlElementBase* elementAt(size_t aIndex) const;
  std::vector<ComPtr<HtmlTextAreaElement>> TextAreas() const;
  // The elements named aTagName (any case), as a collection.
  ComPtr<nsIDOMHTMLCollection> Collect(const std::wstring& aTagName) const;

  // The focused element (null when none); Focus of an element sets it.
  HtmlElementBase* focusedElement() const { return mFocused; }
  void SetFocus(HtmlElementBase* aElement) { mFocused = aElement; }

  // What nothing here calls.
  HOST_DOM_NODE_NOT_IMPLEMENTED
  HOST_DOM_DOCUMENT_NOT_IMPLEMENTED
  HOST_DOM_HTML_DOCUMENT_NOT_IMPLEMENTED

 protected:
  void* FindInterface(const nsIID& aIID) override;

 private:
  ~HtmlDocument() override;
  std::vector<ComPtr<nsIDOMNode>> Matching(const std::wstring& aTagName) const;

  struct Entry {
    ComPtr<nsIDOMNode> node;
    HtmlElementBase* element;
  };

  std::wstring mUrl;
  std::vector<Entry> mElements;
  HtmlElementBase* mFocused = nullptr;
};

// A page at aUrl with aTextAreas empty text areas, the usual page of tests
// ("a scratch page with one text area").
ComPtr<HtmlDocument> MakePage(size_t aTextAreas = 1, std::wstring aUrl = L"about:blank");
