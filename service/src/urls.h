// URLs and host names of the service.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavlora {

struct HttpUrl {
  std::string scheme;  // "http" or "https", lower case
  std::string host;    // lower case, without port
  int port = 80;
  std::string target;  // path and query, starts with "/"
};

// Parses an absolute http(s) URL. Refuses user information ("user@host"),
// bad ports, characters that do not belong into a host name and anything
// that is not http or https.
std::optional<HttpUrl> ParseHttpUrl(std::string_view url);

// "Host: name:port" or "name" → "name", lower case.
std::string HostWithoutPort(std::string_view host_header);

std::string PercentDecode(std::string_view text);
// Percent-encodes every byte outside the printable ASCII range and the
// bytes listed in `also`.
std::string PercentEncode(std::string_view text, std::string_view also);

enum class HostKind {
  kLocal,        // 127.0.0.1 or localhost: direct access, all endpoints
  kMain,         // <domain>
  kWww,          // www.<domain>
  kRegistration, // reg.<domain>
  kBlog,         // blog.<domain>
  kImageServer,  // img<N>.<domain>
  kOtherService, // any other name under <domain>
  kForeign,      // outside the service
};

HostKind ClassifyHost(std::string_view host, std::string_view domain);
bool IsServiceHost(HostKind kind);
// The first label of a host ("img7" for img7.tavlora.test).
std::string FirstLabel(std::string_view host);

}  // namespace tavlora
