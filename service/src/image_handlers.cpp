// The stored images and thumbnails, served by their image server
// (/i/CODE/NAME, /t/CODE/NAME), and the files of the static folder, served
// by every host of the service for the paths no other endpoint has.
#include "router.h"

#include "image_format.h"
#include "transload.h"

namespace tavlora {

bool Router::OnImageServer(const StoredImage& image) const {
  if (t_ctx.kind == HostKind::kLocal || state_.settings.any_host) return true;
  return t_ctx.kind == HostKind::kImageServer && FirstLabel(t_ctx.host) == "img" + std::to_string(image.server);
}

void Router::ServeImage(const Request& req, Response& res, const Form&) { ServeStored(req, res, false); }

void Router::ServeThumb(const Request& req, Response& res, const Form&) { ServeStored(req, res, true); }

void Router::ServeStored(const Request& req, Response& res, bool thumb) {
  auto image = state_.store.Find(req.matches[1]);
  // The path arrives decoded; stored names keep non-ASCII bytes encoded.
  const std::string name = PercentEncode(req.matches[2].str(), "");
  if (!image || !OnImageServer(*image) || (thumb ? !image->has_thumb || image->thumb_name != name : image->name != name)) {
    return SetText(res, 404, "no such image: " + t_ctx.path);
  }
  auto bytes = thumb ? state_.store.ReadThumb(image->code) : state_.store.ReadImage(image->code);
  if (!bytes) return SetText(res, 404, "image file missing: " + t_ctx.path);
  res.status = 200;
  res.set_content(std::move(*bytes), thumb ? image->thumb_mime : image->mime);
}

void Router::ServeStatic(const Request&, Response& res, const Form&) {
  auto bytes = ReadStaticFile(state_.settings, t_ctx.path);
  if (!bytes) return SetText(res, 404, "no page " + t_ctx.path + " on host " + t_ctx.host);
  std::string type = MimeForFileName(t_ctx.path);
  if (type.empty()) {
    const auto dot = t_ctx.path.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : t_ctx.path.substr(dot);
    type = extension == ".html" || extension == ".htm" ? "text/html; charset=utf-8" : "application/octet-stream";
  }
  res.status = 200;
  res.set_content(std::move(*bytes), type);
}

}  // namespace tavlora
