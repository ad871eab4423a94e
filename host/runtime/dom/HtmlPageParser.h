// What the reference host reads of an HTML page: its images, its text areas
// and its base address, in document order. A tolerant scan of the tags, as
// pages are written, not a validating parser: comments, scripts and style
// sheets are skipped, attribute values may be quoted or bare, character
// references are decoded.
#pragma once

#include <string>
#include <vector>

struct HtmlPagePart {
  enum class Kind { kImage, kTextArea };
  Kind kind;
  // An image's src attribute as written (references decoded), or a text
  // area's text.
  std::wstring text;
  // Whether an image has a src attribute at all.
  bool hasSource = false;
};

struct HtmlPageScan {
  std::vector<HtmlPagePart> parts;
  // The href of the first <base> element; empty when there is none.
  std::wstring baseHref;
};

HtmlPageScan ScanHtmlPage(const std::wstring& aHtml);

// aText with its character references (&amp; &#38; &#x26; ...) decoded; an
// unknown or unended reference stays as written.
std::wstring DecodeCharacterReferences(const std::wstring& aText);
