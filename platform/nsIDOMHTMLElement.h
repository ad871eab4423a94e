// An element of an HTML page. Answering this interface is what marks a
// page element (as opposed to any other object) for its callers.
#pragma once

#include "platform/nsIDOMElement.h"
#include "platform/nsStringAPI.h"

// <windows.h> maps GetClassName to GetClassNameA or GetClassNameW; the
// member keeps its own name. (A file that includes <windows.h> after this
// header and names the member must undo the mapping again.)
#undef GetClassName

class nsIDOMHTMLElement : public nsIDOMElement {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xa6cf9085, 0x15b3, 0x11d2, {0x93, 0x2e, 0x00, 0x80, 0x5f, 0x8a, 0xdd, 0x32}})

  NS_IMETHOD GetId(nsAString& aId) = 0;
  NS_IMETHOD SetId(const nsAString& aId) = 0;
  NS_IMETHOD GetTitle(nsAString& aTitle) = 0;
  NS_IMETHOD SetTitle(const nsAString& aTitle) = 0;
  NS_IMETHOD GetLang(nsAString& aLang) = 0;
  NS_IMETHOD SetLang(const nsAString& aLang) = 0;
  NS_IMETHOD GetDir(nsAString& aDir) = 0;
  NS_IMETHOD SetDir(const nsAString& aDir) = 0;
  NS_IMETHOD GetClassName(nsAString& aClassName) = 0;
  NS_IMETHOD SetClassName(const nsAString& aClassName) = 0;
};
