/*
 * Turns a URL into the bytes of an image or a refusal with its reason. Fetch parses the URL and
 * chooses the source by the kind of host: a local host gets a real HTTP request to the loopback
 * address, a foreign one is refused, and any other name is answered by FromService without the
 * network, first from the image store and then from the static folder.
 */
#include "transload.h"

#include <httplib.h>

#include <filesystem>
#include <regex>

#include "urls.h"

namespace tavlora {
namespace {

namespace fs = std::filesystem;

// A path that ends in a slash gives an empty name.
std::string LastSegment(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

FetchResult Refused(const std::string& why) {
  FetchResult r;
  r.refusal = why;
  return r;
}

}  // namespace

std::optional<std::string> ReadStaticFile(const Settings& settings, const std::string& path) {
  if (settings.static_dir.empty()) return std::nullopt;
  std::string relative = path.size() > 1 ? path.substr(1) : "";
  // A NUL would end the name early for the system calls, which would then open another file than
  // the one checked.
  bool safe = !relative.empty() && relative.find('\\') == std::string::npos &&
              relative.find('\0') == std::string::npos;
  // With "<=" a trailing slash is seen as an empty segment: for "pics/", 5 long, pos becomes 5 and
  // the segment there is empty, so the path is refused.
  for (std::size_t pos = 0; safe && pos <= relative.size();) {
    auto end = relative.find('/', pos);
    std::string segment = relative.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (segment.empty() || segment == "." || segment == "..") safe = false;
    pos = end == std::string::npos ? relative.size() + 1 : end + 1;
  }
  if (!safe) return std::nullopt;
  std::error_code ec;
  fs::path file = fs::path(settings.static_dir) / relative;
  // On an error file_size returns the largest possible value, so a file that vanishes in between
  // counts as too large.
  if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) > settings.max_body) return std::nullopt;
  return ReadFileBytes(file.string());
}

FetchResult Transloader::Fetch(const std::string& url) const {
  auto parsed = ParseHttpUrl(url);
  if (!parsed) return Refused("not an http URL: " + url);
  // The query is cut off before decoding, so a "%3F" stays part of the path. Without a query, find
  // gives npos and substr keeps the whole target.
  std::string path = parsed->target.substr(0, parsed->target.find('?'));
  switch (ClassifyHost(parsed->host, settings_.domain)) {
    case HostKind::kLocal:
      if (parsed->scheme != "http") return Refused("only http is fetched from local servers");
      return FromLocalServer(parsed->port, parsed->target);
    case HostKind::kForeign:
      return Refused("host " + parsed->host + " is outside the service and not local; nothing is fetched");
    default:
      return FromService(parsed->host, PercentDecode(path));
  }
}

FetchResult Transloader::FromService(const std::string& host, const std::string& path) const {
  static const std::regex kStored("^/([it])/([a-z0-9]{10})/([^/]+)$");
  std::smatch m;
  if (std::regex_match(path, m, kStored)) {
    auto image = store_.Find(m[2]);
    bool thumb = m[1] == "t";
    // The path arrives decoded; stored names keep non-ASCII bytes encoded.
    const std::string name = PercentEncode(m[3].str(), "");
    // The host must name the image's own server: one with server 3 is found under img3 alone. A
    // mismatch is not refused yet; the static folder is tried next.
    if (image && FirstLabel(host) == "img" + std::to_string(image->server) &&
        (thumb ? image->has_thumb && image->thumb_name == name : image->name == name)) {
      auto bytes = thumb ? store_.ReadThumb(image->code) : store_.ReadImage(image->code);
      if (bytes) {
        FetchResult r;
        r.ok = true;
        r.bytes = std::move(*bytes);
        r.name = m[3];
        r.content_type = thumb ? image->thumb_mime : image->mime;
        return r;
      }
    }
  }
  if (auto bytes = ReadStaticFile(settings_, path)) {
    FetchResult r;
    r.ok = true;
    r.bytes = std::move(*bytes);
    // The content type stays empty, as a static file declares none.
    r.name = LastSegment(path);
    return r;
  }
  return Refused("no such image on the service: http://" + host + path);
}

FetchResult Transloader::FromLocalServer(int port, const std::string& target) const {
  // Always the loopback address itself, so no name is ever resolved.
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(std::chrono::seconds(3));
  client.set_read_timeout(std::chrono::seconds(10));
  // A redirect could lead to another address; unfollowed, it fails the check for status 200 below.
  client.set_follow_location(false);
  std::string body;
  bool too_big = false;
  const std::uint64_t limit = settings_.max_body;
  auto res = client.Get(target.c_str(), [&](const char* data, size_t n) {
    // Checked before the append, so the body never grows past the limit, whatever length the
    // server declares.
    if (body.size() + n > limit) {
      too_big = true;
      return false;
    }
    body.append(data, n);
    return true;
  });
  // Tested before `res`, because stopping the transfer makes the request itself fail, and the
  // refusal would then name the wrong reason.
  if (too_big) return Refused("the image at 127.0.0.1 is larger than the body limit");
  if (!res) return Refused("cannot fetch from 127.0.0.1:" + std::to_string(port) + ": " + httplib::to_string(res.error()));
  if (res->status != 200) return Refused("127.0.0.1:" + std::to_string(port) + " answered " + std::to_string(res->status));
  FetchResult r;
  r.ok = true;
  r.bytes = std::move(body);
  r.name = PercentDecode(LastSegment(target.substr(0, target.find('?'))));
  r.content_type = res->get_header_value("Content-Type");
  return r;
}

}  // namespace tavlora
