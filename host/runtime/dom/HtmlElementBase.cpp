/*
 * Stores the document pointer and upper-cases the tag name in place: "img" becomes "IMG".
 */
#include "host/runtime/dom/HtmlElementBase.h"

#include <windows.h>

HtmlElementBase::HtmlElementBase(std::wstring aTagName, HtmlDocument* aDocument)
    : mTagName(std::move(aTagName)), mDocument(aDocument) {
  if (!mTagName.empty()) CharUpperBuffW(&mTagName[0], static_cast<DWORD>(mTagName.size()));
}
