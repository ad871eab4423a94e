// An image of an HTML page.
#pragma once

#include "platform/nsIDOMHTMLElement.h"
#include "platform/nsStringAPI.h"

// Gives typed access to the attributes of one image, each as a getter and setter pair. The class
// extends nsIDOMHTMLElement, so a pointer to it also serves for the id, title and class name calls
// and for the node calls beneath them. The order of declaration fixes the vtable slots, so the
// pairs must stay where they are.
class nsIDOMHTMLImageElement : public nsIDOMHTMLElement {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xa6cf90ab, 0x15b3, 0x11d2, {0x93, 0x2e, 0x00, 0x80, 0x5f, 0x8a, 0xdd, 0x32}})

  NS_IMETHOD GetName(nsAString& aName) = 0;
  NS_IMETHOD SetName(const nsAString& aName) = 0;
  NS_IMETHOD GetAlign(nsAString& aAlign) = 0;
  NS_IMETHOD SetAlign(const nsAString& aAlign) = 0;
  NS_IMETHOD GetAlt(nsAString& aAlt) = 0;
  NS_IMETHOD SetAlt(const nsAString& aAlt) = 0;
  NS_IMETHOD GetBorder(nsAString& aBorder) = 0;
  NS_IMETHOD SetBorder(const nsAString& aBorder) = 0;
  // Height, hspace, vspace and width travel as signed 32-bit numbers, while border and align are
  // strings, so a caller has to parse those itself.
  NS_IMETHOD GetHeight(PRInt32* aHeight) = 0;
  NS_IMETHOD SetHeight(PRInt32 aHeight) = 0;
  NS_IMETHOD GetHspace(PRInt32* aHspace) = 0;
  NS_IMETHOD SetHspace(PRInt32 aHspace) = 0;
  NS_IMETHOD GetIsMap(PRBool* aIsMap) = 0;
  NS_IMETHOD SetIsMap(PRBool aIsMap) = 0;
  NS_IMETHOD GetLongDesc(nsAString& aLongDesc) = 0;
  NS_IMETHOD SetLongDesc(const nsAString& aLongDesc) = 0;
  NS_IMETHOD GetSrc(nsAString& aSrc) = 0;
  NS_IMETHOD SetSrc(const nsAString& aSrc) = 0;
  NS_IMETHOD GetUseMap(nsAString& aUseMap) = 0;
  NS_IMETHOD SetUseMap(const nsAString& aUseMap) = 0;
  NS_IMETHOD GetVspace(PRInt32* aVspace) = 0;
  NS_IMETHOD SetVspace(PRInt32 aVspace) = 0;
  NS_IMETHOD GetWidth(PRInt32* aWidth) = 0;
  NS_IMETHOD SetWidth(PRInt32 aWidth) = 0;
};
