// The account pages on the registration host: the image list, which
// signs in and out (/v_images.php), and the register page (/content.php).
#include "router.h"

#include <algorithm>

#include "accounts.h"

namespace tavlora {

void Router::ImageList(const Request& req, Response& res, const Form& form) {
  std::optional<std::string> user;
  if (!t_ctx.user.empty()) user = t_ctx.user;
  std::string login = req.has_param("login") ? req.get_param_value("login") : form.Value("login");
  if (req.has_param("logout") || form.Find("logout")) {
    res.set_header("Set-Cookie", SignOutCookie(CookieDomain()));
    user.reset();
  } else if (!login.empty()) {
    if (!IsValidUserName(login)) {
      return SetHtml(res, 400, MessagePage("Sign-in refused", "Not a valid user name: " + login));
    }
    res.set_header("Set-Cookie", SignInCookie(login, CookieDomain()));
    user = login;
  }
  std::vector<StoredImage> images;
  if (user) {
    for (const auto& code : state_.accounts.Images(*user)) {
      if (auto image = state_.store.Find(code)) images.push_back(*image);
    }
    // In upload order, as a restarted service lists them too.
    std::sort(images.begin(), images.end(), [](const StoredImage& a, const StoredImage& b) { return a.seq < b.seq; });
  }
  SetHtml(res, 200, ImageListPage(user, images, domain()));
}

void Router::Content(const Request& req, Response& res, const Form&) {
  if (req.get_param_value("page") != "register") {
    return SetHtml(res, 404, MessagePage("No such page", "No content page " + req.get_param_value("page")));
  }
  // Opening the register page also signs the browser out, as the page's text says.
  res.set_header("Set-Cookie", SignOutCookie(CookieDomain()));
  SetHtml(res, 200, RegisterPage(domain()));
}

}  // namespace tavlora
