// The record of one uploaded image: its name and the links the service
// returned for it. Each text is owned by the record and may be absent, which
// is distinct from empty. Records are copied by value into result arrays and
// the upload history.
//
// Other operations on records (link formatting, reading an upload answer)
// live as free functions beside their own code in formats/.
#pragma once

#include <optional>
#include <string>

class CImageInfo {
 public:
  // An owned wide text; std::nullopt is the absent text.
  using Text = std::optional<std::wstring>;

  Text name;       // shown for the item: the path or URL after its last backslash
  Text imageLink;  // full URL of the hosted image
  Text shortLink;  // imageLink after its third "/" from the end (MakeShortLink)
  Text adLink;     // the image's page on the service
  Text thumbLink;  // the thumbnail, when the service made one
  Text donePage;   // the page the service names after the upload

  // Copying copies each text (an absent one stays absent); assigning a record
  // to itself changes nothing. Out of memory throws std::bad_alloc.
  CImageInfo() = default;
  CImageInfo(const CImageInfo&) = default;
  CImageInfo& operator=(const CImageInfo&) = default;
  CImageInfo(CImageInfo&&) noexcept = default;
  CImageInfo& operator=(CImageInfo&&) noexcept = default;
  ~CImageInfo() = default;

  // name = the text after the last backslash, or all of it without one;
  // a null path makes name absent.
  void SetNameFromPath(const wchar_t* aPath);
  // imageLink = a copy of aLink (absent for null), then MakeShortLink.
  void SetImageLink(const wchar_t* aLink);
  // Recomputes shortLink from imageLink; absent when imageLink is absent or
  // has fewer than three slashes.
  void MakeShortLink();
  // Makes all six texts absent.
  void ClearLinks();
};

// The text as a zero-terminated string for C interfaces; null when absent.
inline const wchar_t* TextPtr(const CImageInfo::Text& aText) {
  return aText ? aText->c_str() : nullptr;
}

// A text made from a C string: absent for null.
inline CImageInfo::Text TextFrom(const wchar_t* aText) {
  return aText ? CImageInfo::Text(aText) : std::nullopt;
}
