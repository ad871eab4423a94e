/*
 * Fills an image record from an upload answer: one CXmlDocument parses the stream, each link is
 * looked up in it by tag, and the short link is made last.
 */
#include "formats/UploadAnswer.h"

#include <windows.h>

#include "formats/XmlDocument.h"

namespace {

// Case-sensitive, whole text, in the user's default locale.
bool EqualsYes(const CImageInfo::Text& aText) {
  return aText && CompareStringW(LOCALE_USER_DEFAULT, 0, aText->c_str(),
                                 static_cast<int>(aText->size()), L"yes", 3) == CSTR_EQUAL;
}

}  // namespace

bool ReadUploadAnswer(CImageInfo& aInfo, nsIInputStream* aStream) {
  CXmlDocument document(aStream);
  if (!document.IsLoaded()) return false;
  aInfo.imageLink = document.GetElementText(L"image_link");
  aInfo.adLink = document.GetElementText(L"ad_link");
  aInfo.donePage = document.GetElementText(L"done_page");
  // A missing thumb_exists counts as no; the reset drops a link left by an earlier answer.
  if (EqualsYes(document.GetElementText(L"thumb_exists")))
    aInfo.thumbLink = document.GetElementText(L"thumb_link");
  else
    aInfo.thumbLink.reset();
  aInfo.MakeShortLink();
  return true;
}
