// A node of a document.
#pragma once

#include "platform/nsISupports.h"
#include "platform/nsStringAPI.h"

// Lets a caller walk and edit a document tree one node at a time. A walk starts from a first child
// and moves on through next siblings, and GetNodeType tells which kind of node was reached before
// its text or its more specific interface is asked for. Node pointers handed out are references
// the caller releases. Element and document interfaces build on this vtable, so a change in its
// order shifts their slots too.
class nsIDOMDocument;
class nsIDOMNamedNodeMap;
class nsIDOMNodeList;

class nsIDOMNode : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xa6cf907c, 0x15b3, 0x11d2, {0x93, 0x2e, 0x00, 0x80, 0x5f, 0x8a, 0xdd, 0x32}})

  enum {
    // These are the DOM standard's numbers, and GetNodeType reports them as a PRUint16, so they
    // must not be renumbered.
    ELEMENT_NODE = 1,
    ATTRIBUTE_NODE = 2,
    TEXT_NODE = 3,
    CDATA_SECTION_NODE = 4,
    ENTITY_REFERENCE_NODE = 5,
    ENTITY_NODE = 6,
    PROCESSING_INSTRUCTION_NODE = 7,
    COMMENT_NODE = 8,
    DOCUMENT_NODE = 9,
    DOCUMENT_TYPE_NODE = 10,
    DOCUMENT_FRAGMENT_NODE = 11,
    NOTATION_NODE = 12,
  };

  NS_IMETHOD GetNodeName(nsAString& aNodeName) = 0;
  // The text of a text, CDATA or comment node; empty for elements and
  // documents.
  NS_IMETHOD GetNodeValue(nsAString& aNodeValue) = 0;
  NS_IMETHOD SetNodeValue(const nsAString& aNodeValue) = 0;
  NS_IMETHOD GetNodeType(PRUint16* aNodeType) = 0;
  NS_IMETHOD GetParentNode(nsIDOMNode** aParentNode) = 0;
  NS_IMETHOD GetChildNodes(nsIDOMNodeList** aChildNodes) = 0;
  // Null (and NS_OK) when the node has no children.
  NS_IMETHOD GetFirstChild(nsIDOMNode** aFirstChild) = 0;
  NS_IMETHOD GetLastChild(nsIDOMNode** aLastChild) = 0;
  NS_IMETHOD GetPreviousSibling(nsIDOMNode** aPreviousSibling) = 0;
  NS_IMETHOD GetNextSibling(nsIDOMNode** aNextSibling) = 0;
  NS_IMETHOD GetAttributes(nsIDOMNamedNodeMap** aAttributes) = 0;
  NS_IMETHOD GetOwnerDocument(nsIDOMDocument** aOwnerDocument) = 0;
  // As in the DOM, a null aRefChild puts aNewChild after the last child.
  NS_IMETHOD InsertBefore(nsIDOMNode* aNewChild, nsIDOMNode* aRefChild,
                          nsIDOMNode** aResult) = 0;
  // The new child comes before the old one; both have the same pointer type, so the compiler
  // accepts them swapped.
  NS_IMETHOD ReplaceChild(nsIDOMNode* aNewChild, nsIDOMNode* aOldChild,
                          nsIDOMNode** aResult) = 0;
  NS_IMETHOD RemoveChild(nsIDOMNode* aOldChild, nsIDOMNode** aResult) = 0;
  NS_IMETHOD AppendChild(nsIDOMNode* aNewChild, nsIDOMNode** aResult) = 0;
  NS_IMETHOD HasChildNodes(PRBool* aResult) = 0;
  // With aDeep true the whole subtree is copied, otherwise just the node itself.
  NS_IMETHOD CloneNode(PRBool aDeep, nsIDOMNode** aResult) = 0;
  NS_IMETHOD Normalize() = 0;
  NS_IMETHOD IsSupported(const nsAString& aFeature, const nsAString& aVersion,
                         PRBool* aResult) = 0;
  NS_IMETHOD GetNamespaceURI(nsAString& aNamespaceURI) = 0;
  NS_IMETHOD GetPrefix(nsAString& aPrefix) = 0;
  NS_IMETHOD SetPrefix(const nsAString& aPrefix) = 0;
  NS_IMETHOD GetLocalName(nsAString& aLocalName) = 0;
  NS_IMETHOD HasAttributes(PRBool* aResult) = 0;
};
