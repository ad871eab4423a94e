/*
 * Presents an MSXML document, its nodes and its node lists through the nsIDOM interfaces. Each
 * wrapper holds a COM pointer and forwards calls to it, turning failed HRESULTs into
 * NS_ERROR_FAILURE. Nodes reached through a child or a list go through DomNode::Wrap. DomNode and
 * DomDocument share the two helpers below, since both stand on an IXMLDOMNode.
 */
#include "host/runtime/dom/DomNodes.h"

#include <new>
#include <string>

#include "platform/ComPtr.h"
#include "win/ScopedBstr.h"
#include "win/ScopedVariant.h"

namespace {

nsresult NodeValue(IXMLDOMNode* aNode, nsAString& aValue) {
  win::ScopedVariant value;
  if (FAILED(aNode->get_nodeValue(value.Receive()))) return NS_ERROR_FAILURE;
  // The length comes from the BSTR itself, so the text is not cut at an embedded zero.
  if (value.Get().vt == VT_BSTR && value.Get().bstrVal)
    return aValue.Assign(value.Get().bstrVal, SysStringLen(value.Get().bstrVal));
  // Elements and documents have no value (VT_NULL).
  return aValue.Assign(L"", 0);
}

nsresult FirstChild(IXMLDOMNode* aNode, nsIDOMNode** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  win::ScopedComPtr<IXMLDOMNode> child;
  // A node without children is no failure: MSXML returns S_FALSE and a null child, which Wrap
  // turns into a null result with NS_OK.
  if (FAILED(aNode->get_firstChild(child.Receive()))) return NS_ERROR_FAILURE;
  return DomNode::Wrap(child.Get(), aResult);
}

}  // namespace

// Makes a new wrapper on each call, so two requests for the same node give different pointers;
// comparing them does not tell whether the nodes are the same.
nsresult DomNode::Wrap(IXMLDOMNode* aNode, nsIDOMNode** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  if (!aNode) return NS_OK;
  DomNode* node = new (std::nothrow) DomNode(aNode);
  if (!node) return NS_ERROR_OUT_OF_MEMORY;
  // The temporary ComPtr holds the new object while CopyTo gives the caller a reference.
  return ComPtr<nsIDOMNode>(node).CopyTo(aResult);
}

NS_IMETHODIMP DomNode::GetNodeValue(nsAString& aNodeValue) {
  return NodeValue(mNode.Get(), aNodeValue);
}

NS_IMETHODIMP DomNode::GetFirstChild(nsIDOMNode** aFirstChild) {
  return FirstChild(mNode.Get(), aFirstChild);
}

NS_IMETHODIMP DomNodeList::GetLength(PRUint32* aLength) {
  if (!aLength) return NS_ERROR_NULL_POINTER;
  *aLength = 0;
  // MSXML counts in a signed long; a negative count is reported as 0.
  long length = 0;
  if (FAILED(mList->get_length(&length))) return NS_ERROR_FAILURE;
  *aLength = length > 0 ? static_cast<PRUint32>(length) : 0;
  return NS_OK;
}

NS_IMETHODIMP DomNodeList::Item(PRUint32 aIndex, nsIDOMNode** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  // A larger index, such as 2147483648, would turn negative in the cast below. It is treated as
  // past the end: a null node and NS_OK.
  if (aIndex > static_cast<PRUint32>(LONG_MAX)) return NS_OK;
  win::ScopedComPtr<IXMLDOMNode> node;
  // An index past the end also succeeds in MSXML, with a null node that Wrap passes on as null.
  if (FAILED(mList->get_item(static_cast<long>(aIndex), node.Receive())))
    return NS_ERROR_FAILURE;
  return DomNode::Wrap(node.Get(), aResult);
}

void* DomDocument::FindInterface(const nsIID& aIID) {
  // nsIDOMNode is a base of nsIDOMDocument, and the double cast picks its exact address for the
  // void* result.
  if (aIID.Equals(nsIDOMNode::GetIID()))
    return static_cast<nsIDOMNode*>(static_cast<nsIDOMDocument*>(this));
  return nullptr;
}

NS_IMETHODIMP DomDocument::GetNodeValue(nsAString& aNodeValue) {
  return NodeValue(mDocument.Get(), aNodeValue);
}

NS_IMETHODIMP DomDocument::GetFirstChild(nsIDOMNode** aFirstChild) {
  return FirstChild(mDocument.Get(), aFirstChild);
}

NS_IMETHODIMP DomDocument::GetElementsByTagName(const nsAString& aTagName,
                                                nsIDOMNodeList** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  win::ScopedBstr bstr;
  // Running out of memory may show as an exception or as a null string; swallowing the exception
  // lets the check below answer both.
  try {
    bstr = win::ScopedBstr::FromText(aTagName.Str());
  } catch (const std::bad_alloc&) {
  }
  if (!bstr.Get()) return NS_ERROR_OUT_OF_MEMORY;
  win::ScopedComPtr<IXMLDOMNodeList> list;
  // A null list is refused here because DomNodeList calls through its pointer without testing it.
  // A tag that matches nothing gives a list of length 0 instead.
  if (FAILED(mDocument->getElementsByTagName(bstr.Get(), list.Receive())) || !list)
    return NS_ERROR_FAILURE;
  DomNodeList* wrapper = new (std::nothrow) DomNodeList(list.Get());
  if (!wrapper) return NS_ERROR_OUT_OF_MEMORY;
  return ComPtr<nsIDOMNodeList>(wrapper).CopyTo(aResult);
}
