/*
 * Reads a multipart/form-data body in one forward pass over a string view. BoundaryFromContentType
 * gets the boundary from the header, and ParseMultipart uses it to find delimiters, with Classify
 * deciding whether each match is real and where the next headers begin. ParsePartHeaders fills in
 * a part's names and type, then the bytes up to the next real delimiter are copied as its data.
 * The first error ends the parse with ok still false, though parts read earlier remain in the
 * result.
 */
#include "multipart_parser.h"

#include <algorithm>
#include <cctype>

namespace tavlora {
namespace {

constexpr std::size_t kMaxBoundary = 200;
constexpr std::size_t kMaxParts = 4096;
constexpr std::size_t kMaxPartHeaders = 16 * 1024;

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The value stays empty for a parameter written without "=".
struct Parameter {
  std::string name;
  std::string value;
};

// Parameters of a header value after its first token, separated by ";" or
// ","; values may be quoted (taken literally up to the closing quote).
std::optional<std::vector<Parameter>> ParseParameters(std::string_view text) {
  std::vector<Parameter> params;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ';' || text[i] == ',' || text[i] == ' ' || text[i] == '\t')) ++i;
    if (i >= text.size()) break;
    std::size_t name_start = i;
    while (i < text.size() && text[i] != '=' && text[i] != ';' && text[i] != ',') ++i;
    Parameter p;
    p.name = std::string(Trim(text.substr(name_start, i - name_start)));
    if (i < text.size() && text[i] == '=') {
      ++i;
      while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
      if (i < text.size() && text[i] == '"') {
        auto close = text.find('"', i + 1);
        // Without a closing quote the end of the value is unknown, so the whole header value is
        // refused.
        if (close == std::string_view::npos) return std::nullopt;
        // A backslash has no special meaning here, so filename="C:\a.jpg" gives C:\a.jpg
        // unchanged.
        p.value = std::string(text.substr(i + 1, close - i - 1));
        i = close + 1;
      } else {
        std::size_t value_start = i;
        while (i < text.size() && text[i] != ';' && text[i] != ',') ++i;
        p.value = std::string(Trim(text.substr(value_start, i - value_start)));
      }
    }
    params.push_back(std::move(p));
  }
  return params;
}

// Reads the header block of one part (up to and without the empty line).
bool ParsePartHeaders(std::string_view block, FormPart& part, std::string& error) {
  bool have_disposition = false;
  std::size_t pos = 0;
  while (pos < block.size()) {
    auto eol = block.find("\r\n", pos);
    // The last line has no CRLF of its own, because the block stops before the empty line; it then
    // runs to the end of the block.
    std::string_view line = block.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
    pos = eol == std::string_view::npos ? block.size() : eol + 2;
    auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) {
      error = "part header line without a name and colon";
      return false;
    }
    std::string_view name = Trim(line.substr(0, colon));
    std::string_view value = Trim(line.substr(colon + 1));
    if (EqualsNoCase(name, "Content-Disposition")) {
      if (!StartsWithNoCase(value, "form-data")) {
        error = "part disposition is not form-data";
        return false;
      }
      // 9 is the length of "form-data"; what follows it is the parameter list.
      auto params = ParseParameters(value.substr(9));
      if (!params) {
        error = "unterminated quote in Content-Disposition";
        return false;
      }
      bool have_name = false;
      // If a parameter is repeated, the last one wins.
      for (auto& p : *params) {
        if (EqualsNoCase(p.name, "name")) {
          part.name = p.value;
          have_name = true;
        } else if (EqualsNoCase(p.name, "filename")) {
          part.filename = p.value;
        }
      }
      if (!have_name) {
        error = "part without a name parameter";
        return false;
      }
      have_disposition = true;
    } else if (EqualsNoCase(name, "Content-Type")) {
      part.content_type = std::string(value);
    }
  }
  if (!have_disposition) {
    error = "part without Content-Disposition";
    return false;
  }
  return true;
}

// After a delimiter "--" B: is it the closing one, a part delimiter (then
// `after` is where the part's headers start), or not a delimiter at all?
enum class Delimiter { kPart, kClose, kNone };

// pos must not lie beyond the end of body, or substr throws. With boundary B, "--B--" closes,
// "--B" plus blanks and CRLF starts a part, and "--BC" is no delimiter, which leaves after
// unchanged.
Delimiter Classify(std::string_view body, std::size_t pos, std::size_t& after) {
  // Nothing beyond the two dashes is looked at, so the closing delimiter needs no CRLF after it.
  if (body.substr(pos, 2) == "--") {
    after = pos + 2;
    return Delimiter::kClose;
  }
  std::size_t i = pos;
  while (i < body.size() && (body[i] == ' ' || body[i] == '\t')) ++i;
  if (body.substr(i, 2) == "\r\n") {
    after = i + 2;
    return Delimiter::kPart;
  }
  return Delimiter::kNone;
}

}  // namespace

std::optional<std::string> BoundaryFromContentType(std::string_view content_type) {
  std::string_view ct = Trim(content_type);
  constexpr std::string_view kType = "multipart/form-data";
  if (!StartsWithNoCase(ct, kType)) return std::nullopt;
  std::string_view rest = ct.substr(kType.size());
  // The type must end here, so that "multipart/form-datax" is not taken for it.
  if (!rest.empty() && rest.front() != ',' && rest.front() != ';' && rest.front() != ' ') return std::nullopt;
  auto params = ParseParameters(rest);
  if (!params) return std::nullopt;
  for (auto& p : *params) {
    if (EqualsNoCase(p.name, "boundary")) {
      // The first boundary parameter decides: if it is empty, too long or not printable ASCII,
      // later ones are not tried.
      if (p.value.empty() || p.value.size() > kMaxBoundary) return std::nullopt;
      for (unsigned char c : p.value) {
        if (c < 0x20 || c > 0x7e) return std::nullopt;
      }
      return p.value;
    }
  }
  return std::nullopt;
}

MultipartResult ParseMultipart(std::string_view body, std::string_view boundary) {
  MultipartResult result;
  if (boundary.empty()) {
    result.error = "empty boundary";
    return result;
  }
  const std::string dash_boundary = "--" + std::string(boundary);
  const std::string delimiter = "\r\n" + dash_boundary;

  // The first delimiter: at the very start, or after a preamble that ends
  // with CRLF.
  std::size_t pos = 0;
  std::size_t after = 0;
  Delimiter kind = Delimiter::kNone;
  // At the start of the body there is no CRLF before the dashes, so this case can't be found by
  // the search for delimiter below.
  if (body.substr(0, dash_boundary.size()) == dash_boundary) {
    pos = dash_boundary.size();
    kind = Classify(body, pos, after);
  }
  std::size_t search = 0;
  while (kind == Delimiter::kNone) {
    auto found = body.find(delimiter, search);
    if (found == std::string_view::npos) {
      result.error = "body holds no delimiter of boundary " + std::string(boundary);
      return result;
    }
    pos = found + delimiter.size();
    kind = Classify(body, pos, after);
    // Moves on by one byte from the rejected match, so a delimiter that overlaps its end is still
    // found.
    search = found + 1;
  }

  // Each round reads one part and takes the delimiter after it as the next kind. A body that opens
  // with the closing delimiter skips the loop and is accepted with no parts.
  while (kind == Delimiter::kPart) {
    if (result.parts.size() >= kMaxParts) {
      result.error = "too many parts";
      return result;
    }
    FormPart part;
    auto blank = body.find("\r\n\r\n", after);
    // An empty header block must be caught before blank is used, since the search could otherwise
    // run on and take content for headers.
    if (body.substr(after, 2) == "\r\n") {
      result.error = "part without Content-Disposition";
      return result;
    }
    // blank is at or after the start of the headers once npos is ruled out, so the subtraction
    // can't wrap.
    if (blank == std::string_view::npos || blank - after > kMaxPartHeaders) {
      result.error = "part headers are not ended by an empty line";
      return result;
    }
    if (!ParsePartHeaders(body.substr(after, blank - after), part, result.error)) return result;
    const std::size_t content_start = blank + 4;

    // The part ends at the next CRLF "--" B that is really a delimiter;
    // the same bytes followed by anything else belong to the content.
    std::size_t scan = content_start;
    Delimiter next = Delimiter::kNone;
    std::size_t found = std::string_view::npos;
    while (next == Delimiter::kNone) {
      found = body.find(delimiter, scan);
      if (found == std::string_view::npos) {
        result.error = "missing closing delimiter --" + std::string(boundary) + "--";
        return result;
      }
      // Also moves after to the next part's headers, which the outer loop uses on its next round.
      next = Classify(body, found + delimiter.size(), after);
      scan = found + 1;
    }
    // The CRLF before the dashes belongs to the delimiter: "abc", CRLF, "--B" gives "abc". Empty
    // content gives an empty string.
    part.data = std::string(body.substr(content_start, found - content_start));
    result.parts.push_back(std::move(part));
    kind = next;
  }
  // Reached just through a closing delimiter; a body cut short has already returned with an error.
  result.ok = true;
  return result;
}

}  // namespace tavlora
