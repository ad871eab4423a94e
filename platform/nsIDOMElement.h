// An element of a document: its tag name and attributes.
#pragma once

#include "platform/nsIDOMNode.h"
#include "platform/nsStringAPI.h"

class nsIDOMAttr;

class nsIDOMElement : public nsIDOMNode {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xa6cf9078, 0x15b3, 0x11d2, {0x93, 0x2e, 0x00, 0x80, 0x5f, 0x8a, 0xdd, 0x32}})

  NS_IMETHOD GetTagName(nsAString& aTagName) = 0;
  // A missing attribute and an empty one both read as an empty string; HasAttribute tells them
  // apart.
  NS_IMETHOD GetAttribute(const nsAString& aName, nsAString& aResult) = 0;
  NS_IMETHOD SetAttribute(const nsAString& aName, const nsAString& aValue) = 0;
  NS_IMETHOD RemoveAttribute(const nsAString& aName) = 0;
  NS_IMETHOD GetAttributeNode(const nsAString& aName, nsIDOMAttr** aResult) = 0;
  // aResult receives the attribute node that aNewAttr replaces, or null when there was none. A
  // node still in use by another element is refused.
  NS_IMETHOD SetAttributeNode(nsIDOMAttr* aNewAttr, nsIDOMAttr** aResult) = 0;
  NS_IMETHOD RemoveAttributeNode(nsIDOMAttr* aOldAttr, nsIDOMAttr** aResult) = 0;
  // Searches the descendants only; the element itself is not in the list even when its name
  // matches.
  NS_IMETHOD GetElementsByTagName(const nsAString& aName, nsIDOMNodeList** aResult) = 0;
  NS_IMETHOD GetAttributeNS(const nsAString& aNamespaceURI, const nsAString& aLocalName,
                            nsAString& aResult) = 0;
  // Setting takes the qualified name and reading the local one: an attribute set as "xlink:href"
  // is read back with "href" and the same namespace.
  NS_IMETHOD SetAttributeNS(const nsAString& aNamespaceURI, const nsAString& aQualifiedName,
                            const nsAString& aValue) = 0;
  NS_IMETHOD RemoveAttributeNS(const nsAString& aNamespaceURI, const nsAString& aLocalName) = 0;
  NS_IMETHOD GetAttributeNodeNS(const nsAString& aNamespaceURI, const nsAString& aLocalName,
                                nsIDOMAttr** aResult) = 0;
  // Replaces by namespace and local name, where SetAttributeNode goes by the node's name.
  NS_IMETHOD SetAttributeNodeNS(nsIDOMAttr* aNewAttr, nsIDOMAttr** aResult) = 0;
  NS_IMETHOD GetElementsByTagNameNS(const nsAString& aNamespaceURI, const nsAString& aLocalName,
                                    nsIDOMNodeList** aResult) = 0;
  NS_IMETHOD HasAttribute(const nsAString& aName, PRBool* aResult) = 0;
  NS_IMETHOD HasAttributeNS(const nsAString& aNamespaceURI, const nsAString& aLocalName,
                            PRBool* aResult) = 0;
};
