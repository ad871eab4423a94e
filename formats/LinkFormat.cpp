#include "formats/LinkFormat.h"

#include "base/ModuleResources.h"
#include "resources/formats_ids.h"

namespace {

const std::wstring& TextOrEmpty(const CImageInfo::Text& aText) {
  static const std::wstring kEmpty;
  return aText ? *aText : kEmpty;
}

// Every non-overlapping occurrence, scanning from the start; the inserted
// text is not scanned again.
void ReplaceAll(std::wstring& aText, const std::wstring& aPlaceholder,
                const std::wstring& aValue) {
  for (std::size_t pos = aText.find(aPlaceholder); pos != std::wstring::npos;
       pos = aText.find(aPlaceholder, pos + aValue.size()))
    aText.replace(pos, aPlaceholder.size(), aValue);
}

}  // namespace

CLinkFlags LinkFlagsFromSettings(std::optional<int> aImageOptions,
                                 std::optional<int> aLinkStyle) {
  CLinkFlags flags;
  flags.thumbnails = !aImageOptions || *aImageOptions == 1;
  flags.html = !aLinkStyle || *aLinkStyle == 0;
  flags.upperCase = aLinkStyle && *aLinkStyle == 1;
  return flags;
}

void ReplaceLinkPlaceholders(const CImageInfo& aInfo, std::wstring& aText, bool aThumbnails) {
  const std::wstring& image = TextOrEmpty(aInfo.imageLink);
  ReplaceAll(aText, L"%link%", image);
  ReplaceAll(aText, L"%ad_link%", TextOrEmpty(aInfo.adLink));
  ReplaceAll(aText, L"%short_link%", TextOrEmpty(aInfo.shortLink));
  ReplaceAll(aText, L"%thumb%", aInfo.thumbLink ? *aInfo.thumbLink : image);
  ReplaceAll(aText, L"%select%", aThumbnails && aInfo.thumbLink ? *aInfo.thumbLink : image);
}

std::wstring FormatLink(const CImageInfo& aInfo, bool aThumbnails, bool aHtml, bool aUpperCase) {
  std::wstring image = LoadModuleStringW(
      aHtml ? IDS_IMAGE_HTML : aUpperCase ? IDS_IMAGE_BBCODE_UPPER : IDS_IMAGE_BBCODE_LOWER);
  ReplaceLinkPlaceholders(aInfo, image, aThumbnails);
  std::wstring link = LoadModuleStringW(
      aHtml ? IDS_LINK_HTML : aUpperCase ? IDS_LINK_BBCODE_UPPER : IDS_LINK_BBCODE_LOWER);
  ReplaceLinkPlaceholders(aInfo, link, aThumbnails);
  ReplaceAll(link, L"%img%", image);
  return link;
}
