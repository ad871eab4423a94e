// The host's DOM objects: documents, nodes and node lists over an MSXML
// document. They are made and used on the thread that parsed the document.
#pragma once

#include <windows.h>
#include <msxml2.h>

#include "host/runtime/HostObject.h"
#include "host/runtime/NotImplemented.h"
#include "platform/nsIDOMDocument.h"
#include "platform/nsIDOMNode.h"
#include "platform/nsIDOMNodeList.h"
#include "win/ScopedComPtr.h"

class DomNode final : public HostObject<nsIDOMNode> {
 public:
  // *aResult is null for a null aNode.
  static nsresult Wrap(IXMLDOMNode* aNode, nsIDOMNode** aResult);

  NS_IMETHOD GetNodeValue(nsAString& aNodeValue) override;
  NS_IMETHOD GetFirstChild(nsIDOMNode** aFirstChild) override;

  // What nothing here calls.
  HOST_DOM_NODE_NOT_IMPLEMENTED
  HOST_NOT_IMPLEMENTED(GetOwnerDocument(nsIDOMDocument**))

 private:
  explicit DomNode(IXMLDOMNode* aNode) : mNode(aNode) {}

  win::ScopedComApartment mApartment;
  win::ScopedComPtr<IXMLDOMNode> mNode;
};

class DomNodeList final : public HostObject<nsIDOMNodeList> {
 public:
  explicit DomNodeList(IXMLDOMNodeList* aList) : mList(aList) {}

  NS_IMETHOD GetLength(PRUint32* aLength) override;
  NS_IMETHOD Item(PRUint32 aIndex, nsIDOMNode** aResult) override;

 private:
  win::ScopedComApartment mApartment;
  win::ScopedComPtr<IXMLDOMNodeList> mList;
};

class DomDocument final : public HostObject<nsIDOMDocument> {
 public:
  explicit DomDocument(IXMLDOMDocument* aDocument) : mDocument(aDocument) {}

  NS_IMETHOD GetNodeValue(nsAString& aNodeValue) override;
  NS_IMETHOD GetFirstChild(nsIDOMNode** aFirstChild) override;
  NS_IMETHOD GetElementsByTagName(const nsAString& aTagName, nsIDOMNodeList** aResult) override;

  // What nothing here calls.
  HOST_DOM_NODE_NOT_IMPLEMENTED
  HOST_NOT_IMPLEMENTED(GetOwnerDocument(nsIDOMDocument**))
  HOST_DOM_DOCUMENT_NOT_IMPLEMENTED

 protected:
  void* FindInterface(const nsIID& aIID) override;

 private:
  win::ScopedComApartment mApartment;
  win::ScopedComPtr<IXMLDOMDocument> mDocument;
};
