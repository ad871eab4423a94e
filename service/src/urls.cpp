/*
 * Splits, decodes and classifies URLs and host names by working on the text alone, without any
 * lookup. Names are lower-cased before they are compared or returned, so callers can compare the
 * results directly. ParseHttpUrl yields the host and target, ClassifyHost sorts such a host by its
 * place under the service domain, and FirstLabel gives the part that names an image server.
 */
#include "urls.h"

#include <cctype>

namespace tavlora {
namespace {

std::string ToLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

std::optional<HttpUrl> ParseHttpUrl(std::string_view url) {
  HttpUrl out;
  auto sep = url.find("://");
  if (sep == std::string_view::npos) return std::nullopt;
  out.scheme = ToLower(url.substr(0, sep));
  if (out.scheme == "http") {
    out.port = 80;
  } else if (out.scheme == "https") {
    out.port = 443;
  } else {
    return std::nullopt;
  }
  std::string_view rest = url.substr(sep + 3);
  auto end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  std::string_view tail = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  // Only the authority is searched, so an "@" in the path or query is accepted.
  if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;
  // With the last colon taken, "a:b:80" leaves the host "a:b", which the character check below
  // refuses.
  auto colon = authority.rfind(':');
  std::string_view host = authority;
  if (colon != std::string_view::npos) {
    std::string_view port = authority.substr(colon + 1);
    host = authority.substr(0, colon);
    // Five digits at most keep value far from overflow: 99999 still fits and then fails the range
    // check.
    if (port.empty() || port.size() > 5) return std::nullopt;
    int value = 0;
    for (char c : port) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return std::nullopt;
    out.port = value;
  }
  // Must be lower-cased before the loop below, because IsHostChar accepts no capitals.
  out.host = ToLower(host);
  if (out.host.empty() || out.host.size() > 253) return std::nullopt;
  for (char c : out.host) {
    if (!IsHostChar(c)) return std::nullopt;
  }
  auto hash = tail.find('#');
  if (hash != std::string_view::npos) tail = tail.substr(0, hash);
  if (tail.empty()) {
    out.target = "/";
  } else if (tail.front() == '?') {
    out.target = "/" + std::string(tail);
  } else {
    out.target = std::string(tail);
  }
  // Raw spaces, line breaks and non-ASCII bytes would break a request line built from the target.
  // Their percent-encoded forms pass.
  for (unsigned char c : out.target) {
    if (c <= 0x20 || c >= 0x7f) return std::nullopt;
  }
  return out;
}

std::string HostWithoutPort(std::string_view host_header) {
  std::string_view h = host_header;
  while (!h.empty() && (h.front() == ' ' || h.front() == '\t')) h.remove_prefix(1);
  while (!h.empty() && (h.back() == ' ' || h.back() == '\t')) h.remove_suffix(1);
  // A bracketed IPv6 address has colons of its own, so it is cut after the bracket: "[::1]:80"
  // gives "[::1]".
  if (!h.empty() && h.front() == '[') {
    auto close = h.find(']');
    return ToLower(h.substr(0, close == std::string_view::npos ? h.size() : close + 1));
  }
  auto colon = h.find(':');
  return ToLower(h.substr(0, colon));
}

std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An escape that is cut short or not hexadecimal is copied as it stands: "%41%4" gives "A%4".
    // A plus sign is not turned into a space.
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::string PercentEncode(std::string_view text, std::string_view also) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    // The percent sign is encoded in every case, so PercentDecode gives back the original text.
    if (c <= 0x20 || c >= 0x7f || c == '%' || also.find(ch) != std::string_view::npos) {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    } else {
      out.push_back(ch);
    }
  }
  return out;
}

HostKind ClassifyHost(std::string_view host, std::string_view domain) {
  std::string h = ToLower(host);
  // A fully qualified name may end in a dot; one is removed so that it compares equal to the plain
  // name.
  if (!h.empty() && h.back() == '.') h.pop_back();
  if (h == "127.0.0.1" || h == "localhost") return HostKind::kLocal;
  std::string d = ToLower(domain);
  if (d.empty()) return HostKind::kForeign;
  if (h == d) return HostKind::kMain;
  // The added dot keeps a name that merely ends in the same letters outside: with the domain
  // "a.test", "xa.test" is foreign.
  if (!EndsWith(h, "." + d)) return HostKind::kForeign;
  std::string label = h.substr(0, h.size() - d.size() - 1);
  if (label == "www") return HostKind::kWww;
  if (label == "reg") return HostKind::kRegistration;
  if (label == "blog") return HostKind::kBlog;
  // At least one digit must follow, so "img" alone is kOtherService, and so is "x.img7", whose
  // label holds everything before the domain.
  if (label.size() > 3 && label.compare(0, 3, "img") == 0 &&
      label.find_first_not_of("0123456789", 3) == std::string::npos) {
    return HostKind::kImageServer;
  }
  return HostKind::kOtherService;
}

bool IsServiceHost(HostKind kind) { return kind != HostKind::kForeign && kind != HostKind::kLocal; }

std::string FirstLabel(std::string_view host) {
  return ToLower(host.substr(0, host.find('.')));
}

}  // namespace tavlora
