#include "host/runtime/dom/HtmlElementBase.h"

#include <windows.h>

#include "host/runtime/dom/HtmlDocument.h"

HtmlElementBase::HtmlElementBase(std::wstring aTagName, HtmlDocument* aDocument)
    : mTagName(std::move(aTagName)), mDocument(aDocument) {
  if (!mTagName.empty()) CharUpperBuffW(&mTagName[0], static_cast<DWORD>(mTagName.size()));
}

nsresult HtmlElementBase::OwnerDocument(nsIDOMDocument** aOwnerDocument) const {
  if (!aOwnerDocument) return NS_ERROR_NULL_POINTER;
  *aOwnerDocument = mDocument ? static_cast<nsIDOMHTMLDocument*>(mDocument) : nullptr;
  if (*aOwnerDocument) (*aOwnerDocument)->AddRef();
  return NS_OK;
}
