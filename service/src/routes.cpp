#include "routes.h"

#include <cctype>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "answers.h"
#include "connection.h"
#include "multipart_parser.h"
#include "urls.h"

namespace tavlora {
namespace {

using httplib::Request;
using httplib::Response;

// What the service learns about a request before its handler runs. Each
// request is handled from start to end on one worker thread, so the
// normalisation step, the handler and the log step share it per thread.
struct RequestContext {
  bool active = false;
  std::string url;   // absolute URL with the host the request was meant for
  std::string host;  // without port, lower case
  HostKind kind = HostKind::kLocal;
  std::string path;  // the path, without any "http://host" prefix
  // The multipart Content-Type, moved out of the headers so that the
  // server hands the body over unparsed; the service parses it itself.
  std::optional<std::string> form_type;
  std::string refusal;  // set when the request must not be served
  int refusal_status = 0;
  std::optional<Fault> fault;
  std::vector<LoggedPart> parts;
  std::string user;  // from the session cookie
  bool logged = false;
};

thread_local RequestContext t_ctx;

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) {
      return false;
    }
  }
  return true;
}

struct Form {
  std::vector<FormPart> parts;

  const FormPart* Find(const std::string& name) const {
    for (const auto& p : parts) {
      if (p.name == name) return &p;
    }
    return nullptr;
  }
  std::string Value(const std::string& name) const {
    const FormPart* p = Find(name);
    return p ? p->data : std::string();
  }
  std::vector<std::string> Values(const std::string& name) const {
    std::vector<std::string> values;
    for (const auto& p : parts) {
      if (p.name == name) values.push_back(p.data);
    }
    return values;
  }
};

void SetText(Response& res, int status, const std::string& text) {
  res.status = status;
  res.set_content(text + "\n", "text/plain; charset=utf-8");
}

void SetHtml(Response& res, int status, const std::string& html) {
  res.status = status;
  res.set_content(html, "text/html; charset=utf-8");
}

void SetXml(Response& res, int status, const std::string& xml) {
  res.status = status;
  res.set_content(xml, "text/xml; charset=utf-8");
}

// The body's fields: the parts of a multipart body, or the urlencoded
// body's and the query's parameters.
bool ReadForm(const Request& req, Form& form, std::string& error) {
  if (t_ctx.form_type) {
    auto boundary = BoundaryFromContentType(*t_ctx.form_type);
    if (!boundary) {
      error = "malformed multipart body: Content-Type names no boundary: " + *t_ctx.form_type;
      return false;
    }
    MultipartResult parsed = ParseMultipart(req.body, *boundary);
    if (!parsed.ok) {
      error = "malformed multipart body: " + parsed.error;
      return false;
    }
    form.parts = std::move(parsed.parts);
    return true;
  }
  for (const auto& [name, value] : req.params) form.parts.push_back(FormPart{name, std::nullopt, "", value});
  return true;
}

std::vector<LoggedPart> PartsForLog(const Form& form) {
  std::vector<LoggedPart> parts;
  for (const auto& p : form.parts) {
    LoggedPart lp;
    lp.name = p.name;
    lp.is_file = p.filename.has_value() || !p.content_type.empty();
    lp.value = lp.is_file ? p.filename.value_or("") : p.data;
    lp.size = p.data.size();
    lp.content_type = p.content_type;
    parts.push_back(std::move(lp));
  }
  return parts;
}

LogEntry EntryFor(const Request& req, int status) {
  LogEntry e;
  e.method = req.method;
  e.url = t_ctx.active ? t_ctx.url : req.target;
  e.status = status;
  e.body_bytes = req.body.size();
  if (e.body_bytes == 0 && req.has_header("Content-Length")) {
    e.body_bytes = req.get_header_value<std::uint64_t>("Content-Length");
  }
  if (t_ctx.fault) e.fault = FaultName(*t_ctx.fault);
  e.user = t_ctx.user;
  e.parts = t_ctx.parts;
  return e;
}

enum class HostRule { kAny, kSite, kRegistration, kBlog, kImageServer };

}  // namespace

class Router {
 public:
  Router(httplib::Server& server, ServiceState& state) : server_(server), state_(state) {}
  void Install();

 private:
  using Fn = std::function<void(const Request&, Response&, const Form&)>;
  httplib::Server::Handler Wrap(HostRule rule, bool faults_apply, Fn fn);
  bool HostAllowed(HostRule rule) const;
  const std::string& domain() const { return state_.settings.domain; }
  // The cookie domain: none for direct access by address.
  std::string CookieDomain() const { return t_ctx.kind == HostKind::kLocal ? std::string() : domain(); }
  bool OnImageServer(const StoredImage& image) const;
  ResolvedLinks Resolve(const std::vector<std::string>& short_links) const;
  void SendUploadAnswer(Response& res, UploadAnswer answer, int status = 200) const;

  void Normalise(Request& req);
  void Upload(const Request& req, Response& res, const Form& form);
  void StoreAndAnswer(Response& res, const std::string& bytes, UploadMeta meta, bool as_xml);
  void Transload(const Request& req, Response& res, const Form& form);
  void CreateSlideshow(Response& res, const Form& form);
  void ImportSlideshow(Response& res, const Form& form);
  void Pictures(Response& res, const Form& form);
  void ImageList(const Request& req, Response& res, const Form& form);
  void Blog(const Request& req, Response& res);
  void Content(const Request& req, Response& res);
  void ServeStored(const Request& req, Response& res, bool thumb);
  void SetFault(const Request& req, Response& res, const Form& form);
  void Reset(Response& res, const Form& form);

  httplib::Server& server_;
  ServiceState& state_;
};

bool Router::HostAllowed(HostRule rule) const {
  const HostKind kind = t_ctx.kind;
  if (kind == HostKind::kLocal || rule == HostRule::kAny) return true;
  if (state_.settings.any_host) return IsServiceHost(kind);
  switch (rule) {
    case HostRule::kSite: return kind == HostKind::kMain || kind == HostKind::kWww;
    case HostRule::kRegistration: return kind == HostKind::kRegistration;
    case HostRule::kBlog: return kind == HostKind::kBlog;
    case HostRule::kImageServer: return kind == HostKind::kImageServer;
    case HostRule::kAny: return true;
  }
  return false;
}

bool Router::OnImageServer(const StoredImage& image) const {
  if (t_ctx.kind == HostKind::kLocal || state_.settings.any_host) return true;
  return t_ctx.kind == HostKind::kImageServer && FirstLabel(t_ctx.host) == "img" + std::to_string(image.server);
}

httplib::Server::Handler Router::Wrap(HostRule rule, bool faults_apply, Fn fn) {
  return [this, rule, faults_apply, fn](const Request& req, Response& res) {
    RequestContext& ctx = t_ctx;
    if (!ctx.refusal.empty()) return SetText(res, ctx.refusal_status, ctx.refusal);
    if (!HostAllowed(rule)) return SetText(res, 404, "no page " + ctx.path + " on host " + ctx.host);
    if (req.body.size() > state_.settings.max_body) {
      return SetText(res, 413, "request body larger than " + std::to_string(state_.settings.max_body) + " bytes");
    }
    Form form;
    std::string form_error;
    const bool form_ok = ReadForm(req, form, form_error);
    if (req.method == "POST") ctx.parts = PartsForLog(form);

    if (faults_apply) ctx.fault = state_.faults.Take(ctx.path);
    if (ctx.fault) {
      switch (ctx.fault->kind) {
        case FaultKind::kDrop: {
          state_.log.Write(EntryFor(req, 0));
          ctx.logged = true;
          int local_port = req.local_port > 0 ? req.local_port : state_.port;
          ShutDownConnection(req.remote_addr, req.remote_port, local_port);
          res.status = 500;
          return;
        }
        case FaultKind::kStatus500:
          return SetText(res, 500, "internal server error (fault injected for " + ctx.path + ")");
        case FaultKind::kEmpty:
          res.status = 200;
          res.set_content("", "text/xml");
          return;
        case FaultKind::kNotXml:
          return SetHtml(res, 200, MessagePage("Service unavailable", "The service is busy; please try again later."));
        case FaultKind::kDelay:
          std::this_thread::sleep_for(std::chrono::milliseconds(ctx.fault->delay_ms));
          break;
        case FaultKind::kNoImage:
        case FaultKind::kThumbCaps:
          break;  // applied to the XML answer
      }
    }
    if (!form_ok) return SetText(res, 400, form_error);
    fn(req, res, form);
  };
}

void Router::SendUploadAnswer(Response& res, UploadAnswer answer, int status) const {
  if (t_ctx.fault && t_ctx.fault->kind == FaultKind::kNoImage) answer.image_link.reset();
  if (t_ctx.fault && t_ctx.fault->kind == FaultKind::kThumbCaps) answer.thumb_exists = "Yes";
  SetXml(res, status, UploadAnswerXml(answer));
}

ResolvedLinks Router::Resolve(const std::vector<std::string>& short_links) const {
  ResolvedLinks links;
  for (const auto& link : short_links) links.emplace_back(link, state_.store.FindByShortLink(link));
  return links;
}

void Router::Normalise(Request& req) {
  t_ctx = RequestContext{};
  RequestContext& ctx = t_ctx;
  ctx.active = true;
  if (StartsWithNoCase(req.target, "http://") || StartsWithNoCase(req.target, "https://")) {
    // Absolute form, as sent to a proxy: "POST http://host:port/path".
    ctx.url = req.target;
    if (auto parsed = ParseHttpUrl(req.target)) {
      ctx.host = parsed->host;
    } else {
      ctx.refusal = "bad absolute URL in the request line";
      ctx.refusal_status = 400;
    }
    auto scheme_end = req.path.find("://");
    auto slash = scheme_end == std::string::npos ? std::string::npos : req.path.find('/', scheme_end + 3);
    req.path = slash == std::string::npos ? "/" : req.path.substr(slash);
  } else {
    std::string host_header = req.get_header_value("Host");
    if (host_header.empty()) host_header = "127.0.0.1:" + std::to_string(state_.port);
    ctx.host = HostWithoutPort(host_header);
    ctx.url = "http://" + host_header + req.target;
  }
  ctx.path = req.path;
  ctx.kind = ClassifyHost(ctx.host, domain());
  if (ctx.kind == HostKind::kForeign && ctx.refusal.empty()) {
    ctx.refusal = "host " + ctx.host + " is not a host of " + domain() + "; nothing is fetched from elsewhere";
    ctx.refusal_status = 502;
  }
  std::string content_type = req.get_header_value("Content-Type");
  if (StartsWithNoCase(content_type, "multipart/")) {
    ctx.form_type = content_type;
    req.headers.erase("Content-Type");
  }
  if (auto user = UserFromCookieHeader(req.get_header_value("Cookie"))) ctx.user = *user;
}

void Router::Upload(const Request&, Response& res, const Form& form) {
  const FormPart* file = form.Find("fileupload");
  if (!file) return SetText(res, 400, "malformed upload: missing file part \"fileupload\"");
  if (file->data.empty()) {
    return SendUploadAnswer(res, RefusalAnswer("the file part \"fileupload\" is empty"), 400);
  }
  UploadMeta meta;
  meta.original_name = file->filename.value_or("");
  meta.declared_type = file->content_type;
  meta.owner = t_ctx.user;
  meta.is_public = form.Value("public") != "no";
  meta.tags = form.Value("tags");
  if (form.Value("optimage") == "1") meta.optsize = form.Value("optsize");
  meta.remove_size_bar = form.Value("rembar") == "1";
  StoreAndAnswer(res, file->data, std::move(meta), form.Value("xml") == "yes");
}

void Router::StoreAndAnswer(Response& res, const std::string& bytes, UploadMeta meta, bool as_xml) {
  // As an image host does: what it cannot read as a picture it does not host.
  if (!IsReadableImage(bytes)) {
    const std::string reason = "the file " + meta.original_name + " is not an image the service can read";
    if (as_xml) return SendUploadAnswer(res, RefusalAnswer(reason), 400);
    return SetHtml(res, 400, MessagePage("Upload refused", reason));
  }
  std::string error;
  auto image = state_.store.Add(bytes, meta, error);
  if (!image) return SetText(res, 500, "cannot store the image: " + error);
  if (!image->meta.owner.empty()) state_.accounts.AddImage(image->meta.owner, image->code);
  if (as_xml) return SendUploadAnswer(res, AnswerFor(*image, domain()));
  SetHtml(res, 200, DonePage(*image, domain()));
}

void Router::Transload(const Request& req, Response& res, const Form& form) {
  const FormPart* url = form.Find("url");
  if (!url) {
    if (form.Find("fileupload")) return Upload(req, res, form);
    return SetText(res, 400, "malformed transload: missing field \"url\"");
  }
  FetchResult fetched = state_.transloader.Fetch(url->data);
  if (!fetched.ok) return SendUploadAnswer(res, RefusalAnswer(fetched.refusal));
  if (fetched.bytes.empty()) return SendUploadAnswer(res, RefusalAnswer("the image at " + url->data + " is empty"));
  UploadMeta meta;
  meta.original_name = fetched.name;
  meta.declared_type = fetched.content_type;
  meta.owner = t_ctx.user;
  meta.is_public = form.Value("public") != "no";
  meta.tags = form.Value("tags");
  if (form.Value("optimage") == "1") meta.optsize = form.Value("optsize");
  meta.remove_size_bar = form.Value("rembar") == "1";
  meta.source_url = url->data;
  StoreAndAnswer(res, fetched.bytes, std::move(meta), form.Value("xml") == "yes");
}

void Router::CreateSlideshow(Response& res, const Form& form) {
  if (form.Value("xml") != "yes") return SetText(res, 400, "slideshow creation expects the field xml=yes");
  SetXml(res, 200, SlideshowXml(state_.slideshows.Create()));
}

void Router::ImportSlideshow(Response& res, const Form& form) {
  const std::string id = form.Value("id");
  if (id.empty()) return SetText(res, 400, "malformed import: missing field \"id\"");
  if (form.Value("create") != "yes") return SetText(res, 400, "malformed import: the field create=yes is missing");
  auto show = state_.slideshows.Find(id);
  if (!show || show->auth_key != form.Value("auth_key")) {
    return SetHtml(res, 403, MessagePage("Slideshow refused", "Unknown slideshow or wrong key: " + id));
  }
  const bool right_server = t_ctx.kind == HostKind::kLocal || state_.settings.any_host ||
                            (t_ctx.kind == HostKind::kImageServer && FirstLabel(t_ctx.host) == show->server);
  if (!right_server) {
    return SetHtml(res, 404, MessagePage("Wrong server", "Slideshow " + id + " is not kept on " + t_ctx.host));
  }
  Slideshow content;
  content.slides = form.Values("url[]");
  content.is_public = form.Value("public") != "no";
  content.size = form.Value("optsize");
  content.effect = form.Value("fadein");
  content.background = form.Value("background");
  auto stored = state_.slideshows.Import(id, form.Value("auth_key"), content);
  if (!stored) return SetHtml(res, 403, MessagePage("Slideshow refused", "Unknown slideshow or wrong key: " + id));
  SetHtml(res, 200, SlideshowPage(*stored, Resolve(stored->slides), domain()));
}

void Router::Pictures(Response& res, const Form& form) {
  SetHtml(res, 200, PicturesPage(Resolve(form.Values("id[]")), domain()));
}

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
  }
  SetHtml(res, 200, ImageListPage(user, images, domain()));
}

void Router::Blog(const Request& req, Response& res) {
  if (!req.has_param("id")) return SetHtml(res, 400, MessagePage("Blog post", "No image named: the id is missing."));
  const std::string id = req.get_param_value("id");
  auto image = state_.store.FindByShortLink(id);
  if (!image) return SetHtml(res, 404, MessagePage("Blog post", "No such image: " + id));
  SetHtml(res, 200, BlogPage(id, *image, domain()));
}

void Router::Content(const Request& req, Response& res) {
  if (req.get_param_value("page") != "register") {
    return SetHtml(res, 404, MessagePage("No such page", "No content page " + req.get_param_value("page")));
  }
  res.set_header("Set-Cookie", SignOutCookie(CookieDomain()));
  SetHtml(res, 200, RegisterPage(domain()));
}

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

void Router::SetFault(const Request& req, Response& res, const Form& form) {
  if (req.remote_addr != "127.0.0.1") return SetText(res, 403, "control requests only from 127.0.0.1");
  const std::string path = form.Value("path");
  std::string mode = form.Value("mode");
  if (path.empty() || path[0] != '/') return SetText(res, 400, "field path (starting with /) expected");
  if (!form.Value("count").empty()) mode += "@" + form.Value("count");
  auto fault = ParseFaultScript(mode);
  if (!fault) return SetText(res, 400, "bad fault mode: " + mode);
  state_.faults.Set(path, *fault);
  SetText(res, 200, "ok " + path + " " + mode);
}

void Router::Reset(Response& res, const Form& form) {
  state_.faults.Clear();
  if (form.Value("state") == "all") {
    state_.store.Clear();
    state_.accounts.Clear();
    state_.slideshows.Clear();
  }
  SetText(res, 200, "ok");
}

void Router::Install() {
  server_.set_payload_max_length(static_cast<size_t>(state_.settings.max_body));

  // A client that asks before sending its body learns at once when the
  // announced length is too large; other oversized bodies are skipped
  // unread by the server and then answered with 413.
  server_.set_expect_100_continue_handler([this](const Request& req, Response& res) {
    if (req.has_header("Content-Length") &&
        req.get_header_value<std::uint64_t>("Content-Length") > state_.settings.max_body) {
      SetText(res, 413, "request body larger than " + std::to_string(state_.settings.max_body) + " bytes");
      return 413;
    }
    return 100;
  });

  server_.set_pre_routing_handler([this](const Request& req, Response&) {
    // The server routes a request it owns as a mutable object and only
    // lends it out as const here; adjusting it before the body is read is
    // what lets absolute-form targets route and multipart bodies reach
    // the handlers unparsed.
    Normalise(const_cast<Request&>(req));
    return httplib::Server::HandlerResponse::Unhandled;
  });

  server_.set_error_handler(httplib::Server::HandlerWithResponse([this](const Request&, Response& res) {
    if (!t_ctx.refusal.empty() && res.status == 404) {
      SetText(res, t_ctx.refusal_status, t_ctx.refusal);
      return httplib::Server::HandlerResponse::Handled;
    }
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    switch (res.status) {
      case 413:
        SetText(res, 413, "request body larger than " + std::to_string(state_.settings.max_body) + " bytes");
        break;
      case 404:
        SetText(res, 404, "no page " + t_ctx.path + " on host " + t_ctx.host);
        break;
      case 400:
        SetText(res, 400, "bad request");
        break;
      default:
        SetText(res, res.status, "HTTP status " + std::to_string(res.status));
    }
    return httplib::Server::HandlerResponse::Handled;
  }));

  server_.set_logger([this](const Request& req, const Response& res) {
    if (!t_ctx.logged) state_.log.Write(EntryFor(req, res.status));
    t_ctx = RequestContext{};
  });

  server_.Post("/", Wrap(HostRule::kSite, true, [this](auto& q, auto& s, auto& f) { Upload(q, s, f); }));
  server_.Get("/", Wrap(HostRule::kAny, true, [this](auto&, auto& s, auto&) {
    SetHtml(s, 200, HtmlDocument("Tavlora", std::string("<p>Image hosting. ") + "<a href=\"http://reg." +
                                                HtmlEscape(domain()) + "/v_images.php\">My images</a></p>\n"));
  }));
  server_.Post("/transload.php", Wrap(HostRule::kSite, true, [this](auto& q, auto& s, auto& f) { Transload(q, s, f); }));
  server_.Post("/slideshow/index.php", Wrap(HostRule::kSite, true, [this](auto&, auto& s, auto& f) { CreateSlideshow(s, f); }));
  server_.Post("/slideshow/import.php", Wrap(HostRule::kImageServer, true, [this](auto&, auto& s, auto& f) { ImportSlideshow(s, f); }));
  auto pictures = Wrap(HostRule::kSite, true, [this](auto&, auto& s, auto& f) { Pictures(s, f); });
  server_.Post("/toolbar/pictures.php", pictures);
  server_.Get("/toolbar/pictures.php", pictures);
  auto image_list = Wrap(HostRule::kRegistration, true, [this](auto& q, auto& s, auto& f) { ImageList(q, s, f); });
  server_.Get("/v_images.php", image_list);
  server_.Post("/v_images.php", image_list);
  server_.Get("/blogpost/postblog.php", Wrap(HostRule::kBlog, true, [this](auto& q, auto& s, auto&) { Blog(q, s); }));
  server_.Get("/content.php", Wrap(HostRule::kRegistration, true, [this](auto& q, auto& s, auto&) { Content(q, s); }));
  server_.Get("/image.php", Wrap(HostRule::kSite, true, [this](auto& q, auto& s, auto&) {
    auto image = state_.store.Find(q.get_param_value("id"));
    if (!image) return SetHtml(s, 404, MessagePage("No such image", "No image " + q.get_param_value("id")));
    SetHtml(s, 200, ImagePage(*image, domain()));
  }));
  server_.Get("/done.php", Wrap(HostRule::kSite, true, [this](auto& q, auto& s, auto&) {
    auto image = state_.store.Find(q.get_param_value("id"));
    if (!image) return SetHtml(s, 404, MessagePage("No such image", "No image " + q.get_param_value("id")));
    SetHtml(s, 200, DonePage(*image, domain()));
  }));
  server_.Get(R"(/i/([a-z0-9]{10})/([^/]+))",
              Wrap(HostRule::kImageServer, true, [this](auto& q, auto& s, auto&) { ServeStored(q, s, false); }));
  server_.Get(R"(/t/([a-z0-9]{10})/([^/]+))",
              Wrap(HostRule::kImageServer, true, [this](auto& q, auto& s, auto&) { ServeStored(q, s, true); }));

  server_.Post("/_control/fault", Wrap(HostRule::kAny, false, [this](auto& q, auto& s, auto& f) { SetFault(q, s, f); }));
  server_.Post("/_control/reset", Wrap(HostRule::kAny, false, [this](auto& q, auto& s, auto& f) {
    if (q.remote_addr != "127.0.0.1") return SetText(s, 403, "control requests only from 127.0.0.1");
    Reset(s, f);
  }));
  server_.Get("/_control/faults", Wrap(HostRule::kAny, false, [this](auto&, auto& s, auto&) {
    std::string text;
    for (const auto& line : state_.faults.Describe()) text += line + "\n";
    s.status = 200;
    s.set_content(text, "text/plain; charset=utf-8");
  }));
}

std::shared_ptr<Router> InstallRoutes(httplib::Server& server, ServiceState& state) {
  auto router = std::make_shared<Router>(server, state);
  router->Install();
  return router;
}

}  // namespace tavlora
