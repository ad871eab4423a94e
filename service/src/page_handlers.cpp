// The site's pages: home, an image's page and done page, the pictures
// page of a run, the blog page.
#include "router.h"

namespace tavlora {

void Router::Home(const Request&, Response& res, const Form&) {
  // The domain goes inside an href attribute, so it is escaped first.
  SetHtml(res, 200, HtmlDocument("Tavlora", std::string("<p>Image hosting. ") + "<a href=\"http://reg." +
                                                HtmlEscape(domain()) + "/v_images.php\">My images</a></p>\n"));
}

// Here id is the bare code of an image, unlike in Blog, which expects a short link.
void Router::ShowImage(const Request& req, Response& res, const Form&) {
  auto image = state_.store.Find(req.get_param_value("id"));
  if (!image) return SetHtml(res, 404, MessagePage("No such image", "No image " + req.get_param_value("id")));
  SetHtml(res, 200, ImagePage(*image, domain()));
}

void Router::ShowDone(const Request& req, Response& res, const Form&) {
  auto image = state_.store.Find(req.get_param_value("id"));
  if (!image) return SetHtml(res, 404, MessagePage("No such image", "No image " + req.get_param_value("id")));
  SetHtml(res, 200, DonePage(*image, domain()));
}

// Keeps one entry per link in the order given, duplicates included. A link that matches no image
// stays in the list with nullopt beside it, so the page receives it too.
ResolvedLinks Router::Resolve(const std::vector<std::string>& short_links) const {
  ResolvedLinks links;
  for (const auto& link : short_links) links.emplace_back(link, state_.store.FindByShortLink(link));
  return links;
}

void Router::Pictures(const Request&, Response& res, const Form& form) {
  // The status is 200 even when none of the links resolves.
  SetHtml(res, 200, PicturesPage(Resolve(form.Values("id[]")), domain()));
}

void Router::Blog(const Request& req, Response& res, const Form&) {
  // A missing id is a malformed request and gives 400, while an id that names no image gives 404
  // below.
  if (!req.has_param("id")) return SetHtml(res, 400, MessagePage("Blog post", "No image named: the id is missing."));
  const std::string id = req.get_param_value("id");
  auto image = state_.store.FindByShortLink(id);
  if (!image) return SetHtml(res, 404, MessagePage("Blog post", "No such image: " + id));
  SetHtml(res, 200, BlogPage(id, *image, domain()));
}

}  // namespace tavlora
