// Paste text for an uploaded image: an image template and a link template
// from the string table, filled from the record.
#pragma once

#include <optional>
#include <string>

#include "formats/ImageInfo.h"

// What FormatLink makes.
struct CLinkFlags {
  bool thumbnails = true;  // %select% prefers the thumbnail
  bool html = true;        // HTML; otherwise bulletin-board code
  bool upperCase = false;  // [URL][IMG] rather than [url][img=] (when not html)
};

// The flags for the settings imageOptions and linkStyle, each nothing when it
// could not be read: thumbnails for imageOptions 1 or unreadable; HTML for
// linkStyle 0 or unreadable; upper-case code for 1; lower-case for any other.
CLinkFlags LinkFlagsFromSettings(std::optional<int> aImageOptions,
                                 std::optional<int> aLinkStyle);

// Replaces %link%, %ad_link%, %short_link%, %thumb% and %select%, in this
// order, with the record's texts (absent ones as empty text).
void ReplaceLinkPlaceholders(const CImageInfo& aInfo, std::wstring& aText, bool aThumbnails);

// The finished text: the link template with %img% replaced by the filled
// image template. A template missing from the string table is empty.
std::wstring FormatLink(const CImageInfo& aInfo, bool aThumbnails, bool aHtml, bool aUpperCase);
inline std::wstring FormatLink(const CImageInfo& aInfo, const CLinkFlags& aFlags) {
  return FormatLink(aInfo, aFlags.thumbnails, aFlags.html, aFlags.upperCase);
}
