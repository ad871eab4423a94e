#include "formats/LinkFormat.h"

#include <algorithm>
#include <optional>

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

bool IsHexDigit(wchar_t aChar) {
  return (aChar >= L'0' && aChar <= L'9') || (aChar >= L'a' && aChar <= L'f') ||
         (aChar >= L'A' && aChar <= L'F');
}

// The scheme of a link ("http" of "http://h/"), or nothing when the text
// before its first ":" is not a scheme (a relative link).
std::optional<std::wstring> SchemeOf(const std::wstring& aLink) {
  const std::size_t colon = aLink.find(L':');
  if (colon == std::wstring::npos || colon == 0) return std::nullopt;
  std::wstring scheme;
  for (std::size_t i = 0; i < colon; ++i) {
    const wchar_t c = aLink[i];
    const bool letter = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
    const bool other = (c >= L'0' && c <= L'9') || c == L'+' || c == L'-' || c == L'.';
    if (!letter && !(i > 0 && other)) return std::nullopt;
    scheme += static_cast<wchar_t>(letter && c <= L'Z' ? c - L'A' + L'a' : c);
  }
  return scheme;
}

// A link of an answer as the paste text may carry it. The templates put
// links inside attributes and tags: characters that may not stand in a URL
// as they are and could end the attribute or tag are percent-escaped, and
// so is a "%" that begins no escape (it could begin a placeholder that a
// later replacement would fill); in HTML an "&" becomes "&amp;" so that no
// character reference can be made of it. A link with a scheme other than
// http, https or ftp (javascript: and the like), as a browser would read
// it, is dropped.
std::wstring SafeLink(const std::wstring& aLink, bool aHtml) {
  static const wchar_t kHex[] = L"0123456789ABCDEF";
  std::wstring safe;
  safe.reserve(aLink.size());
  for (std::size_t i = 0; i < aLink.size(); ++i) {
    const wchar_t c = aLink[i];
    const bool escape = i + 2 < aLink.size() && IsHexDigit(aLink[i + 1]) && IsHexDigit(aLink[i + 2]);
    const bool badPercent = c == L'%' && !escape;
    const bool bracket = !aHtml && (c == L'[' || c == L']');
    if (c < 0x20 || c == 0x7F || c == L' ' || c == L'"' || c == L'<' || c == L'>' || bracket ||
        badPercent) {
      safe += L'%';
      safe += kHex[(c >> 4) & 0xF];
      safe += kHex[c & 0xF];
    } else if (aHtml && c == L'&') {
      safe += L"&amp;";
    } else {
      safe += c;
    }
  }
  // The scheme as a browser reads it: without the spaces and control
  // characters around the link, and without the tabs and line breaks in it.
  auto spaceOrControl = [](wchar_t c) { return c <= L' '; };
  const auto first = std::find_if_not(aLink.begin(), aLink.end(), spaceOrControl);
  const auto last = std::find_if_not(aLink.rbegin(), aLink.rend(), spaceOrControl).base();
  std::wstring probe;
  for (auto c = first; c < last; ++c)
    if (*c != L'\t' && *c != L'\n' && *c != L'\r') probe += *c;
  const std::optional<std::wstring> scheme = SchemeOf(probe);
  if (scheme && *scheme != L"http" && *scheme != L"https" && *scheme != L"ftp")
    return std::wstring();
  return safe;
}

CImageInfo::Text SafeLink(const CImageInfo::Text& aLink, bool aHtml) {
  if (!aLink) return aLink;
  return SafeLink(*aLink, aHtml);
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
  // The links come from the service's answer: only their safe forms go in.
  CImageInfo safe = aInfo;
  safe.imageLink = SafeLink(aInfo.imageLink, aHtml);
  safe.adLink = SafeLink(aInfo.adLink, aHtml);
  safe.shortLink = SafeLink(aInfo.shortLink, aHtml);
  safe.thumbLink = SafeLink(aInfo.thumbLink, aHtml);
  std::wstring image = LoadModuleStringW(
      aHtml ? IDS_IMAGE_HTML : aUpperCase ? IDS_IMAGE_BBCODE_UPPER : IDS_IMAGE_BBCODE_LOWER);
  ReplaceLinkPlaceholders(safe, image, aThumbnails);
  std::wstring link = LoadModuleStringW(
      aHtml ? IDS_LINK_HTML : aUpperCase ? IDS_LINK_BBCODE_UPPER : IDS_LINK_BBCODE_LOWER);
  ReplaceLinkPlaceholders(safe, link, aThumbnails);
  ReplaceAll(link, L"%img%", image);
  return link;
}
