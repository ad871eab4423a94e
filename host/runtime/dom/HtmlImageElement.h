// An image of a page: its source URL and the picture it shows (pixels, top
// row first, 0x00RRGGBB), which the content viewer copies to the clipboard.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/runtime/HostObject.h"
#include "host/runtime/NotImplemented.h"
#include "host/runtime/dom/HtmlElementBase.h"
#include "platform/nsIDOMHTMLImageElement.h"

// A picture held by value; the default is 0 by 0 without pixels, which the page loader uses for an
// image that shows nothing. Nothing enforces the match between the fields, so code that fills them
// must keep rgb at width * height entries.
struct ImagePixels {
  int width = 0;
  int height = 0;
  // Row y starts at entry y * width: in a picture 3 wide, row 2 starts at entry 6.
  std::vector<std::uint32_t> rgb;  // width * height, top row first

  // A picture of one colour.
  static ImagePixels Solid(int aWidth, int aHeight, std::uint32_t aRgb);
};

class HtmlImageElement final : public HostObject<nsIDOMHTMLImageElement>, public HtmlElementBase {
 public:
  // The fixed tag name is what GetImages of the document finds images by. The picture is moved in,
  // so a caller that moves its own copies no pixels.
  HtmlImageElement(HtmlDocument* aDocument, std::wstring aSrc, ImagePixels aPicture)
      : HtmlElementBase(L"IMG", aDocument), mSrc(std::move(aSrc)), mPicture(std::move(aPicture)) {}

  NS_IMETHOD GetNodeValue(nsAString& aNodeValue) override { return aNodeValue.Assign(L""); }
  NS_IMETHOD GetFirstChild(nsIDOMNode** aFirstChild) override;
  // The page that holds it; null once the page is gone.
  NS_IMETHOD GetOwnerDocument(nsIDOMDocument** aOwnerDocument) override {
    return OwnerDocument(aOwnerDocument);
  }
  NS_IMETHOD GetSrc(nsAString& aSrc) override { return aSrc.Assign(mSrc); }
  NS_IMETHOD SetSrc(const nsAString& aSrc) override;
  // The size of the picture shown.
  NS_IMETHOD GetWidth(PRInt32* aWidth) override;
  NS_IMETHOD GetHeight(PRInt32* aHeight) override;

  // HtmlElementBase is not a node itself, so this is the way from it to the interface.
  nsIDOMNode* AsNode() override { return this; }

  // The reference is into the element, so keep the element while using it.
  const ImagePixels& picture() const { return mPicture; }

  // What nothing here calls.
  HOST_DOM_NODE_NOT_IMPLEMENTED
  HOST_DOM_ELEMENT_NOT_IMPLEMENTED
  HOST_DOM_HTML_ELEMENT_NOT_IMPLEMENTED
  HOST_NOT_IMPLEMENTED(GetName(nsAString&))
  HOST_NOT_IMPLEMENTED(SetName(const nsAString&))
  HOST_NOT_IMPLEMENTED(GetAlign(nsAString&))
  HOST_NOT_IMPLEMENTED(SetAlign(const nsAString&))
  HOST_NOT_IMPLEMENTED(GetAlt(nsAString&))
  HOST_NOT_IMPLEMENTED(SetAlt(const nsAString&))
  HOST_NOT_IMPLEMENTED(GetBorder(nsAString&))
  HOST_NOT_IMPLEMENTED(SetBorder(const nsAString&))
  HOST_NOT_IMPLEMENTED(SetHeight(PRInt32))
  HOST_NOT_IMPLEMENTED(GetHspace(PRInt32*))
  HOST_NOT_IMPLEMENTED(SetHspace(PRInt32))
  HOST_NOT_IMPLEMENTED(GetIsMap(PRBool*))
  HOST_NOT_IMPLEMENTED(SetIsMap(PRBool))
  HOST_NOT_IMPLEMENTED(GetLongDesc(nsAString&))
  HOST_NOT_IMPLEMENTED(SetLongDesc(const nsAString&))
  HOST_NOT_IMPLEMENTED(GetUseMap(nsAString&))
  HOST_NOT_IMPLEMENTED(SetUseMap(const nsAString&))
  HOST_NOT_IMPLEMENTED(GetVspace(PRInt32*))
  HOST_NOT_IMPLEMENTED(SetVspace(PRInt32))
  HOST_NOT_IMPLEMENTED(SetWidth(PRInt32))

 protected:
  void* FindInterface(const nsIID& aIID) override;

 private:
  std::wstring mSrc;
  // Set by the constructor and changed by no method: after SetSrc the size and pixels are still
  // the earlier ones.
  ImagePixels mPicture;
};
