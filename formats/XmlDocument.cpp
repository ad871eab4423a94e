/*
 * Has the browser's DOM parser turn a stream into a document, then reads single element texts from
 * it. A failed step in the constructor leaves mDocument null, which GetElementText tests through
 * IsLoaded before it uses the document.
 */
#include "formats/XmlDocument.h"

#include "platform/glue.h"
#include "platform/nsIDOMNode.h"
#include "platform/nsIDOMNodeList.h"
#include "platform/nsStringAPI.h"

namespace {

const char kDomParserContractID[] = "@mozilla.org/xmlextras/domparser;1";

}  // namespace

CXmlDocument::CXmlDocument(nsIInputStream* aStream) {
  if (NS_FAILED(glue::GetComponentManager(mComponentManager.Receive()))) return;
  if (NS_FAILED(mComponentManager->CreateInstanceByContractID(
          kDomParserContractID, nullptr, nsIDOMParser::GetIID(), mParser.ReceiveVoid()))) {
    mParser.Reset();
    return;
  }
  if (!aStream) return;
  PRUint32 available = 0;
  if (NS_FAILED(aStream->Available(&available)) || available == 0) return;
  // The limit also keeps the cast to the signed PRInt32 below from overflowing.
  if (available > kMaxAnswerBytes) return;
  if (NS_FAILED(mParser->ParseFromStream(aStream, nullptr, static_cast<PRInt32>(available),
                                         "text/xml", mDocument.Receive())))
    mDocument.Reset();
}

std::optional<std::wstring> CXmlDocument::GetElementText(const wchar_t* aTagName) const {
  if (!IsLoaded() || !aTagName) return std::nullopt;
  nsStringContainer name{std::wstring(aTagName)};
  ComPtr<nsIDOMNodeList> elements;
  if (NS_FAILED(mDocument->GetElementsByTagName(name, elements.Receive())) || !elements)
    return std::nullopt;
  PRUint32 count = 0;
  if (NS_FAILED(elements->GetLength(&count)) || count == 0) return std::nullopt;
  ComPtr<nsIDOMNode> element;
  if (NS_FAILED(elements->Item(0, element.Receive())) || !element) return std::nullopt;
  ComPtr<nsIDOMNode> child;
  // The element exists from here on, so a missing child or an unreadable value gives an empty
  // text; nullopt is kept for an element that could not be found.
  if (NS_FAILED(element->GetFirstChild(child.Receive())) || !child) return std::wstring();
  nsStringContainer value;
  if (NS_FAILED(child->GetNodeValue(value))) return std::wstring();
  return value.Str();
}
