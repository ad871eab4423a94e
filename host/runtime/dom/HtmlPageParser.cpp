/*
 * ScanHtmlPage walks the text once from '<' to '<' and builds no tree. It jumps over comments and
 * declarations first, then lets ReadTag fill a Tag with the name, the attributes and the position
 * behind the tag. The scan goes on from there or, for elements whose content must not be read as
 * tags, behind their end tag. Input that ends early is read up to the end of the text instead of
 * being refused.
 */
#include "host/runtime/dom/HtmlPageParser.h"

#include <cwctype>

namespace {

bool IsSpace(wchar_t aChar) {
  return aChar == L' ' || aChar == L'\t' || aChar == L'\n' || aChar == L'\r' || aChar == L'\f';
}

std::wstring Lower(std::wstring aText) {
  for (wchar_t& c : aText) c = static_cast<wchar_t>(std::towlower(c));
  return aText;
}

// Position of aNeedle (lower case) in aText from aFrom, ignoring case.
size_t FindNoCase(const std::wstring& aText, const std::wstring& aNeedle, size_t aFrom) {
  // The lower-casing replaces each wchar_t by exactly one, so a position in the copy is valid in
  // aText once aFrom is added back. aFrom must not exceed the length of aText, or substr throws.
  const std::wstring lower = Lower(aText.substr(aFrom));
  const size_t at = lower.find(aNeedle);
  return at == std::wstring::npos ? at : aFrom + at;
}

struct Tag {
  std::wstring name;  // lower case; "/name" for an end tag
  std::vector<std::pair<std::wstring, std::wstring>> attributes;  // names in lower case
  size_t end = 0;  // just behind the '>'
};

// Reads the tag that begins at aText[aAt] == '<'. False when it is no tag
// (a lone '<' in the text).
bool ReadTag(const std::wstring& aText, size_t aAt, Tag& aTag) {
  size_t pos = aAt + 1;
  const size_t nameStart = pos;
  if (pos < aText.size() && aText[pos] == L'/') ++pos;
  // Only a letter may begin a name, so the '<' in "1 < 2" is refused and the caller goes on one
  // character behind it.
  if (pos >= aText.size() || !std::iswalpha(aText[pos])) return false;
  while (pos < aText.size() && !IsSpace(aText[pos]) && aText[pos] != L'>' && aText[pos] != L'/')
    ++pos;
  // nameStart lies before the '/', so "</P>" gives "/p", which matches none of the names
  // ScanHtmlPage tests.
  aTag.name = Lower(aText.substr(nameStart, pos - nameStart));
  aTag.attributes.clear();
  while (pos < aText.size()) {
    while (pos < aText.size() && (IsSpace(aText[pos]) || aText[pos] == L'/')) ++pos;
    if (pos >= aText.size()) break;
    if (aText[pos] == L'>') {
      aTag.end = pos + 1;
      return true;
    }
    const size_t attrStart = pos;
    while (pos < aText.size() && !IsSpace(aText[pos]) && aText[pos] != L'=' &&
           aText[pos] != L'>' && aText[pos] != L'/')
      ++pos;
    std::wstring name = Lower(aText.substr(attrStart, pos - attrStart));
    while (pos < aText.size() && IsSpace(aText[pos])) ++pos;
    std::wstring value;
    if (pos < aText.size() && aText[pos] == L'=') {
      ++pos;
      while (pos < aText.size() && IsSpace(aText[pos])) ++pos;
      if (pos < aText.size() && (aText[pos] == L'"' || aText[pos] == L'\'')) {
        const wchar_t quote = aText[pos++];
        // A quoted value may hold '>' and white space. Without a closing quote it takes the rest
        // of the text.
        const size_t close = aText.find(quote, pos);
        const size_t valueEnd = close == std::wstring::npos ? aText.size() : close;
        value = aText.substr(pos, valueEnd - pos);
        pos = close == std::wstring::npos ? aText.size() : close + 1;
      } else {
        // A bare value does not end at '/', so src=img/a.png is read whole.
        const size_t valueStart = pos;
        while (pos < aText.size() && !IsSpace(aText[pos]) && aText[pos] != L'>') ++pos;
        value = aText.substr(valueStart, pos - valueStart);
      }
    }
    // A stray '=' gives an empty name. Its value has still been consumed, which keeps the loop
    // moving, but the pair is dropped.
    if (!name.empty()) aTag.attributes.emplace_back(std::move(name), DecodeCharacterReferences(value));
  }
  aTag.end = aText.size();  // a tag cut off by the end of the file
  return true;
}

const std::wstring* Attribute(const Tag& aTag, const wchar_t* aName) {
  // The first of several attributes with the same name wins. The result points into aTag and must
  // not outlive it.
  for (const auto& attribute : aTag.attributes)
    if (attribute.first == aName) return &attribute.second;
  return nullptr;
}

// Position just behind the end tag </aName> from aFrom (the end of the text
// when there is none); aContentEnd receives where the content stops.
size_t SkipToEndTag(const std::wstring& aText, size_t aFrom, const std::wstring& aName,
                    size_t& aContentEnd) {
  const size_t close = FindNoCase(aText, L"</" + aName, aFrom);
  if (close == std::wstring::npos) {
    aContentEnd = aText.size();
    return aText.size();
  }
  // For "abc</textarea>x" searched from 0, the content stops at 3 and the scan goes on at 14.
  aContentEnd = close;
  const size_t gt = aText.find(L'>', close);
  return gt == std::wstring::npos ? aText.size() : gt + 1;
}

struct NamedReference {
  const wchar_t* name;
  wchar_t value;
};
// The lookup loop stops at the null name, so that entry must stay last. Names are compared with
// their case: "&AMP;" stays as written.
const NamedReference kNamedReferences[] = {
    {L"amp", L'&'}, {L"lt", L'<'}, {L"gt", L'>'}, {L"quot", L'"'}, {L"apos", L'\''},
    {L"nbsp", 0xA0}, {nullptr, 0},
};

}  // namespace

std::wstring DecodeCharacterReferences(const std::wstring& aText) {
  std::wstring out;
  for (size_t pos = 0; pos < aText.size();) {
    const size_t semicolon = aText[pos] == L'&' ? aText.find(L';', pos) : std::wstring::npos;
    // At most nine characters may stand between '&' and ';', enough for "#x10FFFF". This keeps a
    // distant semicolon from being paired with a lone '&', and the digits too few to overflow
    // wcstoul.
    if (semicolon == std::wstring::npos || semicolon - pos > 10) {
      out += aText[pos++];
      continue;
    }
    const std::wstring name = aText.substr(pos + 1, semicolon - pos - 1);
    unsigned long code = 0;
    bool known = false;
    if (name.size() > 1 && name[0] == L'#') {
      const bool hex = name[1] == L'x' || name[1] == L'X';
      const std::wstring digits = name.substr(hex ? 2 : 1);
      if (!digits.empty() &&
          digits.find_first_not_of(hex ? L"0123456789abcdefABCDEF" : L"0123456789") ==
              std::wstring::npos) {
        code = std::wcstoul(digits.c_str(), nullptr, hex ? 16 : 10);
        known = code > 0 && code <= 0x10FFFF;
      }
    } else {
      for (const NamedReference* ref = kNamedReferences; ref->name; ++ref)
        if (name == ref->name) {
          code = ref->value;
          known = true;
        }
    }
    if (!known) {
      // Only the '&' is copied, so a reference inside the rejected text is still found: "&x&amp;"
      // becomes "&x&".
      out += aText[pos++];
      continue;
    }
    if (code >= 0x10000) {
      // Code points above 0xFFFF become a UTF-16 surrogate pair: 0x1F600 leaves 0xF600, which
      // gives 0xD83D and 0xDE00.
      code -= 0x10000;
      out += static_cast<wchar_t>(0xD800 + (code >> 10));
      out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<wchar_t>(code);
    }
    pos = semicolon + 1;
  }
  return out;
}

HtmlPageScan ScanHtmlPage(const std::wstring& aHtml) {
  HtmlPageScan scan;
  bool haveBase = false;
  for (size_t pos = 0; pos < aHtml.size();) {
    const size_t lt = aHtml.find(L'<', pos);
    if (lt == std::wstring::npos) break;
    // This test must come before the one for "<!", which also matches a comment and would end it
    // at the first '>' inside it.
    if (aHtml.compare(lt, 4, L"<!--") == 0) {
      const size_t close = aHtml.find(L"-->", lt + 4);
      pos = close == std::wstring::npos ? aHtml.size() : close + 3;
      continue;
    }
    if (aHtml.compare(lt, 2, L"<!") == 0 || aHtml.compare(lt, 2, L"<?") == 0) {
      const size_t gt = aHtml.find(L'>', lt);
      pos = gt == std::wstring::npos ? aHtml.size() : gt + 1;
      continue;
    }
    Tag tag;
    if (!ReadTag(aHtml, lt, tag)) {
      pos = lt + 1;
      continue;
    }
    pos = tag.end;
    size_t contentEnd = 0;
    if (tag.name == L"script" || tag.name == L"style") {
      pos = SkipToEndTag(aHtml, pos, tag.name, contentEnd);
    } else if (tag.name == L"img") {
      HtmlPagePart part{HtmlPagePart::Kind::kImage, std::wstring(), false};
      if (const std::wstring* src = Attribute(tag, L"src")) {
        part.hasSource = true;
        part.text = *src;
      }
      scan.parts.push_back(std::move(part));
    } else if (tag.name == L"textarea") {
      const size_t start = pos;
      pos = SkipToEndTag(aHtml, pos, tag.name, contentEnd);
      std::wstring text = aHtml.substr(start, contentEnd - start);
      // A line feed right after the start tag is not part of the text.
      if (!text.empty() && text[0] == L'\r') text.erase(0, 1);
      if (!text.empty() && text[0] == L'\n') text.erase(0, 1);
      // Decoding comes after the line break is removed, so a leading "&#10;" stays part of the
      // text.
      scan.parts.push_back({HtmlPagePart::Kind::kTextArea, DecodeCharacterReferences(text), false});
    } else if (tag.name == L"base" && !haveBase) {
      // A base element without href leaves haveBase false, so a later one can still supply the
      // address.
      if (const std::wstring* href = Attribute(tag, L"href")) {
        scan.baseHref = *href;
        haveBase = true;
      }
    }
  }
  return scan;
}
