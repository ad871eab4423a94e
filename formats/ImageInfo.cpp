/*
 * Fills and clears the texts of an image record; shortLink is derived from imageLink, so code that
 * writes imageLink directly has to call MakeShortLink afterwards.
 */
#include "formats/ImageInfo.h"

void CImageInfo::SetNameFromPath(const wchar_t* aPath) {
  if (!aPath) {
    name.reset();
    return;
  }
  std::wstring path(aPath);
  size_t backslash = path.rfind(L'\\');
  name = backslash == std::wstring::npos ? path : path.substr(backslash + 1);
}

void CImageInfo::SetImageLink(const wchar_t* aLink) {
  imageLink = TextFrom(aLink);
  MakeShortLink();
}

void CImageInfo::MakeShortLink() {
  shortLink.reset();
  if (!imageLink) return;
  const std::wstring& link = *imageLink;
  // Cut at the last "/", cut again, then the last "/" of what remains.
  size_t end = link.size();
  size_t slash = std::wstring::npos;
  for (int cut = 0; cut < 3; ++cut) {
    // With end at 0, end - 1 would wrap around and search the whole link again.
    if (end == 0) return;
    slash = link.rfind(L'/', end - 1);
    if (slash == std::wstring::npos) return;
    end = slash;
  }
  shortLink = link.substr(slash + 1);
}

void CImageInfo::ClearLinks() {
  name.reset();
  imageLink.reset();
  shortLink.reset();
  adLink.reset();
  thumbLink.reset();
  donePage.reset();
}
