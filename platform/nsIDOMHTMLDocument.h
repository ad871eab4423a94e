// An HTML page. Its GetElementsByTagName follows HTML's rule: tag names
// match whatever their case ("TEXTAREA" finds every text area).
#pragma once

#include "platform/nsIDOMDocument.h"
#include "platform/nsStringAPI.h"

// Reads and changes a page through pure virtual calls that return an nsresult and hand their
// results back in out parameters. An object is reached here by asking it for this interface's IID.
// The methods take vtable slots after those of nsIDOMDocument in the order they are declared, so
// adding, removing or moving one redirects the calls of code built against the old order.
class nsIDOMHTMLCollection;
class nsIDOMHTMLElement;

class nsIDOMHTMLDocument : public nsIDOMDocument {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xa6cf9084, 0x15b3, 0x11d2, {0x93, 0x2e, 0x00, 0x80, 0x5f, 0x8a, 0xdd, 0x32}})

  NS_IMETHOD GetTitle(nsAString& aTitle) = 0;
  NS_IMETHOD SetTitle(const nsAString& aTitle) = 0;
  NS_IMETHOD GetReferrer(nsAString& aReferrer) = 0;
  NS_IMETHOD GetDomain(nsAString& aDomain) = 0;
  NS_IMETHOD GetURL(nsAString& aURL) = 0;
  // By XPCOM's rule an interface pointer handed out here carries a reference that the caller must
  // release.
  NS_IMETHOD GetBody(nsIDOMHTMLElement** aBody) = 0;
  NS_IMETHOD SetBody(nsIDOMHTMLElement* aBody) = 0;
  NS_IMETHOD GetImages(nsIDOMHTMLCollection** aImages) = 0;
  NS_IMETHOD GetApplets(nsIDOMHTMLCollection** aApplets) = 0;
  NS_IMETHOD GetLinks(nsIDOMHTMLCollection** aLinks) = 0;
  NS_IMETHOD GetForms(nsIDOMHTMLCollection** aForms) = 0;
  NS_IMETHOD GetAnchors(nsIDOMHTMLCollection** aAnchors) = 0;
  NS_IMETHOD GetCookie(nsAString& aCookie) = 0;
  NS_IMETHOD SetCookie(const nsAString& aCookie) = 0;
  NS_IMETHOD Open() = 0;
  NS_IMETHOD Close() = 0;
  NS_IMETHOD Write(const nsAString& aText) = 0;
  NS_IMETHOD Writeln(const nsAString& aText) = 0;
  NS_IMETHOD GetElementsByName(const nsAString& aElementName, nsIDOMNodeList** aResult) = 0;
};
