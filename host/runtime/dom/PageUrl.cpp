/*
 * Works on addresses as plain strings. ResolvePageUrl splits the base at PathStart into a root
 * that stays fixed and a path, joins the reference to the folder of that path and lets
 * RemoveDotSegments tidy the result. SchemeOf decides throughout whether an address is absolute,
 * and PathOfFileUrl leads from a file URL back to a Windows path.
 */
#include "host/runtime/dom/PageUrl.h"

#include <cwctype>
#include <vector>

#include "host/runtime/Utf8.h"

namespace {

std::wstring Trimmed(const std::wstring& aText) {
  const wchar_t* kSpace = L" \t\r\n\f";
  const size_t first = aText.find_first_not_of(kSpace);
  if (first == std::wstring::npos) return std::wstring();
  return aText.substr(first, aText.find_last_not_of(kSpace) - first + 1);
}

bool IsDrivePath(const std::wstring& aText) {
  // The slash is required, so "C:a" does not count as a drive path.
  return aText.size() >= 3 && std::iswalpha(aText[0]) && aText[1] == L':' &&
         (aText[2] == L'\\' || aText[2] == L'/');
}

std::wstring Slashed(std::wstring aText) {
  for (wchar_t& c : aText)
    if (c == L'\\') c = L'/';
  return aText;
}

// aPath ("/a/./b/../c") with its dot segments resolved; a ".." never climbs
// above the root.
std::wstring RemoveDotSegments(const std::wstring& aPath) {
  std::vector<std::wstring> segments;
  size_t start = aPath.empty() || aPath[0] != L'/' ? 0 : 1;
  bool endsInFolder = false;
  // The loop also runs with start equal to the size, so "/a/" yields a last empty segment that
  // keeps its closing slash. "/a/./b/../c" becomes "/a/c".
  while (start <= aPath.size()) {
    size_t slash = aPath.find(L'/', start);
    if (slash == std::wstring::npos) slash = aPath.size();
    const std::wstring segment = aPath.substr(start, slash - start);
    // Only the value for the last segment survives the loop. It restores the slash that a closing
    // dot segment implies: "/a/b/.." becomes "/a/".
    endsInFolder = segment == L"." || segment == L"..";
    if (segment == L"..") {
      if (!segments.empty()) segments.pop_back();
    } else if (segment != L".") {
      segments.push_back(segment);
    }
    start = slash + 1;
  }
  std::wstring out;
  for (const std::wstring& segment : segments) out += L"/" + segment;
  if (endsInFolder) out += L"/";
  return out.empty() ? L"/" : out;
}

// Where the path of an absolute address begins: after "scheme://authority",
// and for file URLs after the drive ("file:///C:").
size_t PathStart(const std::wstring& aUrl) {
  const size_t colon = aUrl.find(L':');
  if (colon == std::wstring::npos) return 0;
  size_t pos = colon + 1;
  if (aUrl.compare(pos, 2, L"//") == 0) {
    pos = aUrl.find(L'/', pos + 2);
    if (pos == std::wstring::npos) return aUrl.size();
  }
  if (SchemeOf(aUrl) == L"file" && aUrl.size() >= pos + 3 && std::iswalpha(aUrl[pos + 1]) &&
      (aUrl[pos + 2] == L':' || aUrl[pos + 2] == L'|'))
    pos += 3;
  return pos;
}

int HexValue(wchar_t aChar) {
  if (aChar >= L'0' && aChar <= L'9') return aChar - L'0';
  if (aChar >= L'a' && aChar <= L'f') return aChar - L'a' + 10;
  if (aChar >= L'A' && aChar <= L'F') return aChar - L'A' + 10;
  return -1;
}

}  // namespace

std::wstring SchemeOf(const std::wstring& aUrl) {
  const size_t colon = aUrl.find(L':');
  // One letter before the colon is a drive, not a scheme.
  if (colon == std::wstring::npos || colon < 2 || !std::iswalpha(aUrl[0])) return std::wstring();
  std::wstring scheme;
  for (size_t i = 0; i < colon; ++i) {
    const wchar_t c = aUrl[i];
    // A character that no scheme may hold shows that the colon belongs to something else, as in
    // "pages/a:b".
    if (!std::iswalnum(c) && c != L'+' && c != L'-' && c != L'.') return std::wstring();
    scheme += static_cast<wchar_t>(std::towlower(c));
  }
  return scheme;
}

std::wstring HostOf(const std::wstring& aUrl) {
  const std::wstring scheme = SchemeOf(aUrl);
  if (scheme != L"http" && scheme != L"https" && scheme != L"ftp") return std::wstring();
  size_t start = scheme.size() + 1;
  if (aUrl.compare(start, 2, L"//") != 0) return std::wstring();
  start += 2;
  size_t end = aUrl.find_first_of(L"/?#", start);
  if (end == std::wstring::npos) end = aUrl.size();
  std::wstring authority = aUrl.substr(start, end - start);
  const size_t at = authority.rfind(L'@');
  if (at != std::wstring::npos) authority.erase(0, at + 1);
  const size_t colon = authority.rfind(L':');
  if (colon != std::wstring::npos && authority.find(L']') == std::wstring::npos)
    authority.resize(colon);
  for (wchar_t& c : authority) c = static_cast<wchar_t>(std::towlower(c));
  return authority;
}

std::wstring FileUrlOfPath(const std::wstring& aFullPath) {
  return L"file:///" + Slashed(aFullPath);
}

std::wstring ResolvePageUrl(const std::wstring& aBase, const std::wstring& aReference) {
  const std::wstring reference = Trimmed(aReference);
  if (reference.empty()) return reference;
  // A drive path has no scheme by SchemeOf's rule, so without this test it would be joined to the
  // base as a relative path.
  if (IsDrivePath(reference)) return FileUrlOfPath(reference);
  if (!SchemeOf(reference).empty()) return reference;
  const std::wstring scheme = SchemeOf(aBase);
  if (scheme.empty()) return reference;
  if (reference.compare(0, 2, L"//") == 0) return scheme + L":" + reference;
  const size_t pathStart = PathStart(aBase);
  const std::wstring root = aBase.substr(0, pathStart);
  std::wstring basePath = aBase.substr(pathStart);
  // The base's query must go before the last slash is searched, or a '/' inside it would pass for
  // a folder.
  const size_t cut = basePath.find_first_of(L"?#");
  if (cut != std::wstring::npos) basePath.resize(cut);
  if (reference[0] == L'?' || reference[0] == L'#') {
    return root + basePath + reference;
  }
  // The query and fragment of the reference take no part in the dot segments.
  const size_t tailAt = reference.find_first_of(L"?#");
  const std::wstring refPath = Slashed(reference.substr(0, tailAt));
  const std::wstring tail = tailAt == std::wstring::npos ? L"" : reference.substr(tailAt);
  std::wstring path;
  if (!refPath.empty() && refPath[0] == L'/') {
    path = refPath;
  } else {
    const size_t lastSlash = basePath.rfind(L'/');
    path = (lastSlash == std::wstring::npos ? L"/" : basePath.substr(0, lastSlash + 1)) + refPath;
  }
  return root + RemoveDotSegments(path) + tail;
}

std::wstring PathOfFileUrl(const std::wstring& aUrl) {
  if (SchemeOf(aUrl) != L"file") return std::wstring();
  std::wstring rest = aUrl.substr(5);
  const size_t cut = rest.find_first_of(L"?#");
  if (cut != std::wstring::npos) rest.resize(cut);
  // "file:///C:/a", "file:/C:/a" and "file://localhost/C:/a" name one file.
  if (rest.compare(0, 11, L"//localhost") == 0) rest.erase(0, 11);
  else if (rest.compare(0, 2, L"//") == 0) rest.erase(0, 2);
  while (!rest.empty() && rest[0] == L'/') rest.erase(0, 1);
  // %XX escapes are bytes of UTF-8 text.
  std::string bytes;
  // Plain characters gather here until an escape interrupts them. All bytes are converted back
  // together at the end, because one character may span several escapes: "%C3%A9" is a single
  // letter. A '%' without two hex digits stays as written.
  std::wstring run;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == L'%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 &&
        HexValue(rest[i + 2]) >= 0) {
      bytes += WideToUtf8(run);
      run.clear();
      bytes += static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
      i += 2;
    } else {
      run += rest[i] == L'/' ? L'\\' : rest[i];
    }
  }
  bytes += WideToUtf8(run);
  return Utf8ToWide(bytes);
}
