// Members of the platform's interfaces that nothing in this system calls:
// the reference host answers them NS_ERROR_NOT_IMPLEMENTED, as a host may.
// A class declares them with these macros beside the members it implements;
// the groups serve the interfaces that several of the host's classes (and
// the tests' stand-ins for them) implement alike.
#pragma once

// The Windows headers map some of these members' names (GetClassName,
// GetForm, SetPort) to their own A and W functions: they come first, and
// the mappings are undone, so that no later include brings them back.
#include <windows.h>

#include "platform/nscore.h"

#undef GetClassName
#undef GetForm
#undef SetPort

// One member, given by its name and parameter types.
#define HOST_NOT_IMPLEMENTED(...) \
  NS_IMETHOD __VA_ARGS__ override { return NS_ERROR_NOT_IMPLEMENTED; }

// nsIDOMNode but for GetNodeValue and GetFirstChild, which every node has,
// and GetOwnerDocument, which each class declares as it knows it.
#define HOST_DOM_NODE_NOT_IMPLEMENTED                                            \
  HOST_NOT_IMPLEMENTED(GetNodeName(nsAString&))                                  \
  HOST_NOT_IMPLEMENTED(SetNodeValue(const nsAString&))                           \
  HOST_NOT_IMPLEMENTED(GetNodeType(PRUint16*))                                   \
  HOST_NOT_IMPLEMENTED(GetParentNode(nsIDOMNode**))                              \
  HOST_NOT_IMPLEMENTED(GetChildNodes(nsIDOMNodeList**))                          \
  HOST_NOT_IMPLEMENTED(GetLastChild(nsIDOMNode**))                               \
  HOST_NOT_IMPLEMENTED(GetPreviousSibling(nsIDOMNode**))                         \
  HOST_NOT_IMPLEMENTED(GetNextSibling(nsIDOMNode**))                             \
  HOST_NOT_IMPLEMENTED(GetAttributes(nsIDOMNamedNodeMap**))                      \
  HOST_NOT_IMPLEMENTED(InsertBefore(nsIDOMNode*, nsIDOMNode*, nsIDOMNode**))     \
  HOST_NOT_IMPLEMENTED(ReplaceChild(nsIDOMNode*, nsIDOMNode*, nsIDOMNode**))     \
  HOST_NOT_IMPLEMENTED(RemoveChild(nsIDOMNode*, nsIDOMNode**))                   \
  HOST_NOT_IMPLEMENTED(AppendChild(nsIDOMNode*, nsIDOMNode**))                   \
  HOST_NOT_IMPLEMENTED(HasChildNodes(PRBool*))                                   \
  HOST_NOT_IMPLEMENTED(CloneNode(PRBool, nsIDOMNode**))                          \
  HOST_NOT_IMPLEMENTED(Normalize())                                              \
  HOST_NOT_IMPLEMENTED(IsSupported(const nsAString&, const nsAString&, PRBool*)) \
  HOST_NOT_IMPLEMENTED(GetNamespaceURI(nsAString&))                              \
  HOST_NOT_IMPLEMENTED(GetPrefix(nsAString&))                                    \
  HOST_NOT_IMPLEMENTED(SetPrefix(const nsAString&))                              \
  HOST_NOT_IMPLEMENTED(GetLocalName(nsAString&))                                 \
  HOST_NOT_IMPLEMENTED(HasAttributes(PRBool*))

// nsIDOMDocument but for GetElementsByTagName, which every document has.
#define HOST_DOM_DOCUMENT_NOT_IMPLEMENTED                                                    \
  HOST_NOT_IMPLEMENTED(GetDoctype(nsIDOMDocumentType**))                                     \
  HOST_NOT_IMPLEMENTED(GetImplementation(nsIDOMDOMImplementation**))                         \
  HOST_NOT_IMPLEMENTED(GetDocumentElement(nsIDOMElement**))                                  \
  HOST_NOT_IMPLEMENTED(CreateElement(const nsAString&, nsIDOMElement**))                     \
  HOST_NOT_IMPLEMENTED(CreateDocumentFragment(nsIDOMDocumentFragment**))                     \
  HOST_NOT_IMPLEMENTED(CreateTextNode(const nsAString&, nsIDOMText**))                       \
  HOST_NOT_IMPLEMENTED(CreateComment(const nsAString&, nsIDOMComment**))                     \
  HOST_NOT_IMPLEMENTED(CreateCDATASection(const nsAString&, nsIDOMCDATASection**))           \
  HOST_NOT_IMPLEMENTED(CreateProcessingInstruction(const nsAString&, const nsAString&,       \
                                                   nsIDOMProcessingInstruction**))           \
  HOST_NOT_IMPLEMENTED(CreateAttribute(const nsAString&, nsIDOMAttr**))                      \
  HOST_NOT_IMPLEMENTED(CreateEntityReference(const nsAString&, nsIDOMEntityReference**))     \
  HOST_NOT_IMPLEMENTED(ImportNode(nsIDOMNode*, PRBool, nsIDOMNode**))                        \
  HOST_NOT_IMPLEMENTED(CreateElementNS(const nsAString&, const nsAString&, nsIDOMElement**)) \
  HOST_NOT_IMPLEMENTED(CreateAttributeNS(const nsAString&, const nsAString&, nsIDOMAttr**))  \
  HOST_NOT_IMPLEMENTED(                                                                      \
      GetElementsByTagNameNS(const nsAString&, const nsAString&, nsIDOMNodeList**))          \
  HOST_NOT_IMPLEMENTED(GetElementById(const nsAString&, nsIDOMElement**))

// The whole of nsIDOMHTMLDocument but its images and its address.
#define HOST_DOM_HTML_DOCUMENT_NOT_IMPLEMENTED             \
  HOST_NOT_IMPLEMENTED(GetTitle(nsAString&))               \
  HOST_NOT_IMPLEMENTED(SetTitle(const nsAString&))         \
  HOST_NOT_IMPLEMENTED(GetReferrer(nsAString&))            \
  HOST_NOT_IMPLEMENTED(GetDomain(nsAString&))              \
  HOST_NOT_IMPLEMENTED(GetBody(nsIDOMHTMLElement**))       \
  HOST_NOT_IMPLEMENTED(SetBody(nsIDOMHTMLElement*))        \
  HOST_NOT_IMPLEMENTED(GetApplets(nsIDOMHTMLCollection**)) \
  HOST_NOT_IMPLEMENTED(GetLinks(nsIDOMHTMLCollection**))   \
  HOST_NOT_IMPLEMENTED(GetForms(nsIDOMHTMLCollection**))   \
  HOST_NOT_IMPLEMENTED(GetAnchors(nsIDOMHTMLCollection**)) \
  HOST_NOT_IMPLEMENTED(GetCookie(nsAString&))              \
  HOST_NOT_IMPLEMENTED(SetCookie(const nsAString&))        \
  HOST_NOT_IMPLEMENTED(Open())                             \
  HOST_NOT_IMPLEMENTED(Close())                            \
  HOST_NOT_IMPLEMENTED(Write(const nsAString&))            \
  HOST_NOT_IMPLEMENTED(Writeln(const nsAString&))          \
  HOST_NOT_IMPLEMENTED(GetElementsByName(const nsAString&, nsIDOMNodeList**))

// The whole of nsIDOMElement.
#define HOST_DOM_ELEMENT_NOT_IMPLEMENTED                                                     \
  HOST_NOT_IMPLEMENTED(GetTagName(nsAString&))                                               \
  HOST_NOT_IMPLEMENTED(GetAttribute(const nsAString&, nsAString&))                           \
  HOST_NOT_IMPLEMENTED(SetAttribute(const nsAString&, const nsAString&))                     \
  HOST_NOT_IMPLEMENTED(RemoveAttribute(const nsAString&))                                    \
  HOST_NOT_IMPLEMENTED(GetAttributeNode(const nsAString&, nsIDOMAttr**))                     \
  HOST_NOT_IMPLEMENTED(SetAttributeNode(nsIDOMAttr*, nsIDOMAttr**))                          \
  HOST_NOT_IMPLEMENTED(RemoveAttributeNode(nsIDOMAttr*, nsIDOMAttr**))                       \
  HOST_NOT_IMPLEMENTED(GetElementsByTagName(const nsAString&, nsIDOMNodeList**))             \
  HOST_NOT_IMPLEMENTED(GetAttributeNS(const nsAString&, const nsAString&, nsAString&))       \
  HOST_NOT_IMPLEMENTED(SetAttributeNS(const nsAString&, const nsAString&, const nsAString&)) \
  HOST_NOT_IMPLEMENTED(RemoveAttributeNS(const nsAString&, const nsAString&))                \
  HOST_NOT_IMPLEMENTED(GetAttributeNodeNS(const nsAString&, const nsAString&, nsIDOMAttr**)) \
  HOST_NOT_IMPLEMENTED(SetAttributeNodeNS(nsIDOMAttr*, nsIDOMAttr**))                        \
  HOST_NOT_IMPLEMENTED(                                                                      \
      GetElementsByTagNameNS(const nsAString&, const nsAString&, nsIDOMNodeList**))          \
  HOST_NOT_IMPLEMENTED(HasAttribute(const nsAString&, PRBool*))                              \
  HOST_NOT_IMPLEMENTED(HasAttributeNS(const nsAString&, const nsAString&, PRBool*))

// The whole of nsIDOMHTMLElement.
#define HOST_DOM_HTML_ELEMENT_NOT_IMPLEMENTED      \
  HOST_NOT_IMPLEMENTED(GetId(nsAString&))          \
  HOST_NOT_IMPLEMENTED(SetId(const nsAString&))    \
  HOST_NOT_IMPLEMENTED(GetTitle(nsAString&))       \
  HOST_NOT_IMPLEMENTED(SetTitle(const nsAString&)) \
  HOST_NOT_IMPLEMENTED(GetLang(nsAString&))        \
  HOST_NOT_IMPLEMENTED(SetLang(const nsAString&))  \
  HOST_NOT_IMPLEMENTED(GetDir(nsAString&))         \
  HOST_NOT_IMPLEMENTED(SetDir(const nsAString&))   \
  HOST_NOT_IMPLEMENTED(GetClassName(nsAString&))   \
  HOST_NOT_IMPLEMENTED(SetClassName(const nsAString&))

// nsIDOMHTMLTextAreaElement but for its text and Focus.
#define HOST_DOM_HTML_TEXT_AREA_NOT_IMPLEMENTED           \
  HOST_NOT_IMPLEMENTED(GetDefaultValue(nsAString&))       \
  HOST_NOT_IMPLEMENTED(SetDefaultValue(const nsAString&)) \
  HOST_NOT_IMPLEMENTED(GetForm(nsIDOMHTMLFormElement**))  \
  HOST_NOT_IMPLEMENTED(GetAccessKey(nsAString&))          \
  HOST_NOT_IMPLEMENTED(SetAccessKey(const nsAString&))    \
  HOST_NOT_IMPLEMENTED(GetCols(PRInt32*))                 \
  HOST_NOT_IMPLEMENTED(SetCols(PRInt32))                  \
  HOST_NOT_IMPLEMENTED(GetDisabled(PRBool*))              \
  HOST_NOT_IMPLEMENTED(SetDisabled(PRBool))               \
  HOST_NOT_IMPLEMENTED(GetName(nsAString&))               \
  HOST_NOT_IMPLEMENTED(SetName(const nsAString&))         \
  HOST_NOT_IMPLEMENTED(GetReadOnly(PRBool*))              \
  HOST_NOT_IMPLEMENTED(SetReadOnly(PRBool))               \
  HOST_NOT_IMPLEMENTED(GetRows(PRInt32*))                 \
  HOST_NOT_IMPLEMENTED(SetRows(PRInt32))                  \
  HOST_NOT_IMPLEMENTED(GetTabIndex(PRInt32*))             \
  HOST_NOT_IMPLEMENTED(SetTabIndex(PRInt32))              \
  HOST_NOT_IMPLEMENTED(GetType(nsAString&))               \
  HOST_NOT_IMPLEMENTED(Blur())                            \
  HOST_NOT_IMPLEMENTED(Select())

// nsIWebNavigation but for LoadURI.
#define HOST_WEB_NAVIGATION_NOT_IMPLEMENTED              \
  HOST_NOT_IMPLEMENTED(GetCanGoBack(PRBool*))            \
  HOST_NOT_IMPLEMENTED(GetCanGoForward(PRBool*))         \
  HOST_NOT_IMPLEMENTED(GoBack())                         \
  HOST_NOT_IMPLEMENTED(GoForward())                      \
  HOST_NOT_IMPLEMENTED(GotoIndex(PRInt32))               \
  HOST_NOT_IMPLEMENTED(Reload(PRUint32))                 \
  HOST_NOT_IMPLEMENTED(Stop(PRUint32))                   \
  HOST_NOT_IMPLEMENTED(GetDocument(nsIDOMDocument**))    \
  HOST_NOT_IMPLEMENTED(GetCurrentURI(nsIURI**))          \
  HOST_NOT_IMPLEMENTED(GetReferringURI(nsIURI**))        \
  HOST_NOT_IMPLEMENTED(GetSessionHistory(nsISHistory**)) \
  HOST_NOT_IMPLEMENTED(SetSessionHistory(nsISHistory*))
