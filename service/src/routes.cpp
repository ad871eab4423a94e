// The router: every request is normalised, checked against its host rule
// and its faults, and logged around its handler; the route table names the
// handlers, which live by family in the *_handlers.cpp files.
#include "routes.h"

#include <cctype>
#include <chrono>
#include <thread>

#include "connection.h"
#include "router.h"

namespace tavlora {

// One context per worker thread. A kept-alive connection can carry several requests on the same
// thread, so Normalise overwrites the context at the start of a request and the logger clears it
// after the log line; otherwise a fault, user or refusal would leak into the next request.
thread_local RequestContext t_ctx;

namespace {

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // The casts matter: tolower is undefined for a negative char, which a header byte above 0x7F
    // can be.
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) {
      return false;
    }
  }
  return true;
}

// The body's fields: the parts of a multipart body, or the urlencoded
// body's and the query's parameters.
bool ReadForm(const Request& req, Form& form, std::string& error) {
  // form_type is set by Normalise for a multipart request, whose body is then still raw in
  // req.body. In that case the query's parameters are not added to the form.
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
    // A part with a Content-Type but no filename also counts as a file and is logged with an empty
    // file name.
    lp.is_file = p.filename.has_value() || !p.content_type.empty();
    lp.value = lp.is_file ? p.filename.value_or("") : p.data;
    // A slideshow's key is a secret: the log tells only that it was sent.
    if (!lp.is_file && p.name == "auth_key" && !p.data.empty()) lp.value = "(hidden)";
    lp.size = p.data.size();
    lp.content_type = p.content_type;
    parts.push_back(std::move(lp));
  }
  return parts;
}

LogEntry EntryFor(const Request& req, int status) {
  LogEntry e;
  e.method = req.method;
  // A request that fails before Normalise has run has no context, so the raw target from the
  // request line is logged instead.
  e.url = t_ctx.active ? t_ctx.url : req.target;
  e.status = status;
  e.body_bytes = req.body.size();
  // A body that was refused unread is empty here; the length the client announced is logged in its
  // place.
  if (e.body_bytes == 0 && req.has_header("Content-Length")) {
    e.body_bytes = req.get_header_value<std::uint64_t>("Content-Length");
  }
  if (t_ctx.fault) e.fault = FaultName(*t_ctx.fault);
  e.user = t_ctx.user;
  e.parts = t_ctx.parts;
  return e;
}

}  // namespace

// Direct access by address passes every rule. With any_host, all hosts of the service pass too;
// otherwise the rule picks the kind, so kSite takes the main and www hosts but not the blog host.
// kAny would even pass a foreign host, which is why Wrap looks at the refusal first.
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

// Builds the steps around a handler: refusal, host rule, size, form, fault, handler, changes to
// the answer. A step that answers returns at once, so the handler runs only when all earlier steps
// let the request through.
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
    // A malformed form is not answered yet. The fault comes first, so a path set to fail with 500
    // does so for a broken body as well, and the 400 is sent only if no fault has answered.
    const bool form_ok = ReadForm(req, form, form_error);
    if (req.method == "POST") ctx.parts = PartsForLog(form);

    // Taken only after the host and size checks, so a request turned away above does not draw a
    // fault.
    if (faults_apply) ctx.fault = state_.faults.Take(ctx.path);
    if (ctx.fault) {
      switch (ctx.fault->kind) {
        case FaultKind::kDrop: {
          // Logged with status 0 before the connection is cut, so a client that notices the cut
          // can already find the line. The logged flag keeps the logger from adding a second line
          // with the 500 set below.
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
          // The sleep holds this worker thread; afterwards the request goes on to the form check
          // and its handler as usual.
          std::this_thread::sleep_for(std::chrono::milliseconds(ctx.fault->delay_ms));
          break;
        default:
          break;  // applied to the answer
      }
    }
    if (!form_ok) return SetText(res, 400, form_error);
    fn(req, res, form);
    if (ctx.fault) ApplyToAnswer(*ctx.fault, domain(), res);
  };
}

// Works out which host and path the request was meant for, before routing and before the body is
// read. It never answers by itself: a refusal is only noted in the context, for Wrap or the error
// handler to send.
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
    // HTTP/1.0 clients may send no Host header; they are treated as having addressed the listening
    // port directly.
    if (host_header.empty()) host_header = "127.0.0.1:" + std::to_string(state_.port);
    ctx.host = HostWithoutPort(host_header);
    ctx.url = "http://" + host_header + req.target;
  }
  ctx.path = req.path;
  ctx.kind = ClassifyHost(ctx.host, domain());
  // An earlier refusal is kept, so a bad absolute URL stays a 400 and does not turn into a 502.
  if (ctx.kind == HostKind::kForeign && ctx.refusal.empty()) {
    ctx.refusal = "host " + ctx.host + " is not a host of " + domain() + "; nothing is fetched from elsewhere";
    ctx.refusal_status = 502;
  }
  std::string content_type = req.get_header_value("Content-Type");
  if (StartsWithNoCase(content_type, "multipart/")) {
    // Kept exactly as sent, since boundaries are case-sensitive even though the type itself is
    // compared without case.
    ctx.form_type = content_type;
    req.headers.erase("Content-Type");
  }
  if (auto user = UserFromCookieHeader(req.get_header_value("Cookie"))) ctx.user = *user;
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
    // Unhandled tells the server to go on with its normal routing, now on the adjusted path.
    return httplib::Server::HandlerResponse::Unhandled;
  });

  server_.set_error_handler(httplib::Server::HandlerWithResponse([this](const Request&, Response& res) {
    // A refused request that matches no route never reaches Wrap, so its refusal replaces the
    // server's 404 here. A POST to an unknown path on a foreign host thus gets 502, as it would on
    // a known path.
    if (!t_ctx.refusal.empty() && res.status == 404) {
      SetText(res, t_ctx.refusal_status, t_ctx.refusal);
      return httplib::Server::HandlerResponse::Handled;
    }
    // An error answer that already has a body, such as a handler's own 404 page, is left alone;
    // only bare statuses get a text.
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

  // Runs once the answer is done, so the line carries the final status. The context is cleared
  // only after EntryFor has read it.
  server_.set_logger([this](const Request& req, const Response& res) {
    if (!t_ctx.logged) state_.log.Write(EntryFor(req, res.status));
    t_ctx = RequestContext{};
  });

  // The endpoints, in the order the server tries them.
  struct Route {
    const char* method;  // "GET" or "POST"
    const char* pattern;
    HostRule hosts;
    bool faults_apply;  // false for the control requests
    Handler handler;
  };
  // The first pattern that matches the whole path wins, so a new endpoint must stand above the
  // static entry. That entry needs at least one character after the slash and so never takes "/".
  static const Route kRoutes[] = {
      {"POST", "/", HostRule::kSite, true, &Router::Upload},
      {"GET", "/", HostRule::kAny, true, &Router::Home},
      {"POST", "/transload.php", HostRule::kSite, true, &Router::Transload},
      {"POST", "/slideshow/index.php", HostRule::kSite, true, &Router::CreateSlideshow},
      {"POST", "/slideshow/import.php", HostRule::kImageServer, true, &Router::ImportSlideshow},
      {"GET", "/slideshow/view.php", HostRule::kImageServer, true, &Router::ShowSlideshow},
      {"POST", "/toolbar/pictures.php", HostRule::kSite, true, &Router::Pictures},
      {"GET", "/toolbar/pictures.php", HostRule::kSite, true, &Router::Pictures},
      {"GET", "/v_images.php", HostRule::kRegistration, true, &Router::ImageList},
      {"POST", "/v_images.php", HostRule::kRegistration, true, &Router::ImageList},
      {"GET", "/blogpost/postblog.php", HostRule::kBlog, true, &Router::Blog},
      {"GET", "/content.php", HostRule::kRegistration, true, &Router::Content},
      {"GET", "/image.php", HostRule::kSite, true, &Router::ShowImage},
      {"GET", "/done.php", HostRule::kSite, true, &Router::ShowDone},
      {"GET", R"(/i/([a-z0-9]{10})/([^/]+))", HostRule::kImageServer, true, &Router::ServeImage},
      {"GET", R"(/t/([a-z0-9]{10})/([^/]+))", HostRule::kImageServer, true, &Router::ServeThumb},
      {"POST", "/_control/fault", HostRule::kAny, false, &Router::SetFault},
      {"POST", "/_control/reset", HostRule::kAny, false, &Router::Reset},
      {"GET", "/_control/faults", HostRule::kAny, false, &Router::ListFaults},
      // Last: every other path is a file of the static folder or none.
      {"GET", "/.+", HostRule::kAny, true, &Router::ServeStatic},
  };
  for (const Route& route : kRoutes) {
    const Handler handler = route.handler;
    // The wrapped handler holds this Router's plain pointer, so the Router must outlive the
    // server's use of its routes.
    auto wrapped = Wrap(route.hosts, route.faults_apply,
                        [this, handler](const Request& req, Response& res, const Form& form) {
                          (this->*handler)(req, res, form);
                        });
    // httplib also sends HEAD requests through the GET handlers. Any method other than "GET" in
    // the table is registered as POST.
    if (std::string(route.method) == "GET") {
      server_.Get(route.pattern, std::move(wrapped));
    } else {
      server_.Post(route.pattern, std::move(wrapped));
    }
  }
}

std::shared_ptr<Router> InstallRoutes(httplib::Server& server, ServiceState& state) {
  auto router = std::make_shared<Router>(server, state);
  router->Install();
  return router;
}

}  // namespace tavlora
