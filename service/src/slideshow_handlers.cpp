// The slideshows: made on the site (POST /slideshow/index.php), filled
// on their image server (POST /slideshow/import.php) and shown there
// (GET /slideshow/view.php?id=...).
#include "router.h"

namespace tavlora {

// Direct access and any_host skip the server check. Otherwise the first label of the host must be
// the show's server: a show kept on "img3" is found at img3.tavlora.test and not at img4.
bool Router::OnShowServer(const Slideshow& show) const {
  return t_ctx.kind == HostKind::kLocal || state_.settings.any_host ||
         (t_ctx.kind == HostKind::kImageServer && FirstLabel(t_ctx.host) == show.server);
}

void Router::CreateSlideshow(const Request&, Response& res, const Form& form) {
  if (form.Value("xml") != "yes") return SetText(res, 400, "slideshow creation expects the field xml=yes");
  auto show = state_.slideshows.Create();
  if (!show) return SetText(res, 500, "cannot store the slideshow");
  SetXml(res, 200, SlideshowXml(*show));
}

void Router::ImportSlideshow(const Request&, Response& res, const Form& form) {
  const std::string id = form.Value("id");
  if (id.empty()) return SetText(res, 400, "malformed import: missing field \"id\"");
  if (form.Value("create") != "yes") return SetText(res, 400, "malformed import: the field create=yes is missing");
  auto show = state_.slideshows.Find(id);
  // An unknown id and a wrong key get the same answer, and both are checked before the server, so
  // only a caller with the key is told that the show is kept elsewhere.
  if (!show || !Slideshows::KeyMatches(*show, form.Value("auth_key"))) {
    return SetHtml(res, 403, MessagePage("Slideshow refused", "Unknown slideshow or wrong key: " + id));
  }
  if (!OnShowServer(*show)) {
    return SetHtml(res, 404, MessagePage("Wrong server", "Slideshow " + id + " is not kept on " + t_ctx.host));
  }
  Slideshow content;
  // The field url[] repeats, once per slide, and the slides keep the order of the form's parts.
  content.slides = form.Values("url[]");
  // Only an explicit "no" makes the show private; a missing field means public.
  content.is_public = form.Value("public") != "no";
  content.size = form.Value("optsize");
  content.effect = form.Value("fadein");
  content.background = form.Value("background");
  std::string error;
  // Import gets the key again and can fail in two ways: a filled error means storing failed and
  // gives 500, while no error and no show means a refusal and gives 403.
  auto stored = state_.slideshows.Import(id, form.Value("auth_key"), content, error);
  if (!error.empty()) return SetText(res, 500, "cannot store the slideshow: " + error);
  if (!stored) return SetHtml(res, 403, MessagePage("Slideshow refused", "Unknown slideshow or wrong key: " + id));
  SetHtml(res, 200, SlideshowPage(*stored, Resolve(stored->slides), domain()));
}

void Router::ShowSlideshow(const Request& req, Response& res, const Form&) {
  const std::string id = req.get_param_value("id");
  auto show = state_.slideshows.Find(id);
  // A show that was made but never imported has nothing to show yet.
  if (!show || !show->created || !OnShowServer(*show)) {
    return SetHtml(res, 404, MessagePage("No such slideshow", "No slideshow " + id + " on " + t_ctx.host));
  }
  SetHtml(res, 200, SlideshowPage(*show, Resolve(show->slides), domain()));
}

}  // namespace tavlora
