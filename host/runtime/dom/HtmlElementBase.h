// What every element of the host's HTML pages knows besides its interfaces:
// its tag name and the document it belongs to (not owned: the document owns
// its elements and detaches them when it goes).
#pragma once

#include <string>

#include "platform/nsIDOMNode.h"

class HtmlDocument;

class HtmlElementBase {
 public:
  HtmlElementBase(const HtmlElementBase&) = delete;
  HtmlElementBase& operator=(const HtmlElementBase&) = delete;

  // Upper case, as HTML pages report it ("TEXTAREA").
  const std::wstring& tagName() const { return mTagName; }
  // Null once the document is gone.
  HtmlDocument* document() const { return mDocument; }
  // The element's node face (not AddRef'ed).
  virtual nsIDOMNode* AsNode() = 0;
  // nsIDOMNode's GetOwnerDocument for the element classes: the document,
  // AddRef'ed, or null once it is gone.
  nsresult OwnerDocument(nsIDOMDocument** aOwnerDocument) const;

 protected:
  HtmlElementBase(std::wstring aTagName, HtmlDocument* aDocument);
  virtual ~HtmlElementBase() = default;

 private:
  friend class HtmlDocument;
  std::wstring mTagName;
  HtmlDocument* mDocument;
};
