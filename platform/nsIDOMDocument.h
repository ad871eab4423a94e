// A parsed document.
#pragma once

#include "platform/nsIDOMNode.h"
#include "platform/nsIDOMNodeList.h"
#include "platform/nsStringAPI.h"

// Forward declarations are enough here, since the methods use these types only through pointers.
class nsIDOMAttr;
class nsIDOMCDATASection;
class nsIDOMComment;
class nsIDOMDOMImplementation;
class nsIDOMDocumentFragment;
class nsIDOMDocumentType;
class nsIDOMElement;
class nsIDOMEntityReference;
class nsIDOMProcessingInstruction;
class nsIDOMText;

class nsIDOMDocument : public nsIDOMNode {
 public:
  // QueryInterface callers ask for this exact method layout by its IID, so the ID and the order of
  // the methods belong together.
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xa6cf9075, 0x15b3, 0x11d2, {0x93, 0x2e, 0x00, 0x80, 0x5f, 0x8a, 0xdd, 0x32}})

  NS_IMETHOD GetDoctype(nsIDOMDocumentType** aDoctype) = 0;
  NS_IMETHOD GetImplementation(nsIDOMDOMImplementation** aImplementation) = 0;
  NS_IMETHOD GetDocumentElement(nsIDOMElement** aDocumentElement) = 0;
  // The new element belongs to this document but is not yet in its tree; GetElementsByTagName
  // finds it only after it has been inserted.
  NS_IMETHOD CreateElement(const nsAString& aTagName, nsIDOMElement** aResult) = 0;
  NS_IMETHOD CreateDocumentFragment(nsIDOMDocumentFragment** aResult) = 0;
  NS_IMETHOD CreateTextNode(const nsAString& aData, nsIDOMText** aResult) = 0;
  NS_IMETHOD CreateComment(const nsAString& aData, nsIDOMComment** aResult) = 0;
  NS_IMETHOD CreateCDATASection(const nsAString& aData, nsIDOMCDATASection** aResult) = 0;
  NS_IMETHOD CreateProcessingInstruction(const nsAString& aTarget, const nsAString& aData,
                                         nsIDOMProcessingInstruction** aResult) = 0;
  NS_IMETHOD CreateAttribute(const nsAString& aName, nsIDOMAttr** aResult) = 0;
  NS_IMETHOD CreateEntityReference(const nsAString& aName, nsIDOMEntityReference** aResult) = 0;
  // Every element named aTagName (exactly, case-sensitive), anywhere in the
  // document, in document order; "*" names all elements.
  NS_IMETHOD GetElementsByTagName(const nsAString& aTagName, nsIDOMNodeList** aResult) = 0;
  // Copies a node from another document for use in this one and leaves the source where it was;
  // aDeep also takes its descendants.
  NS_IMETHOD ImportNode(nsIDOMNode* aImportedNode, PRBool aDeep, nsIDOMNode** aResult) = 0;
  // aQualifiedName may carry a prefix: "svg:rect" has the local name "rect", which is the part
  // GetElementsByTagNameNS takes.
  NS_IMETHOD CreateElementNS(const nsAString& aNamespaceURI, const nsAString& aQualifiedName,
                             nsIDOMElement** aResult) = 0;
  NS_IMETHOD CreateAttributeNS(const nsAString& aNamespaceURI, const nsAString& aQualifiedName,
                               nsIDOMAttr** aResult) = 0;
  NS_IMETHOD GetElementsByTagNameNS(const nsAString& aNamespaceURI, const nsAString& aLocalName,
                                    nsIDOMNodeList** aResult) = 0;
  // The DOM answers an unmatched ID with null and not with an exception, so test the pointer as
  // well as the status.
  NS_IMETHOD GetElementById(const nsAString& aElementId, nsIDOMElement** aResult) = 0;
};
