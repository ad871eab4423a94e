// The router's own parts: the context of the request in flight, the form
// of its body, the answer helpers and the Router, whose handlers the
// *_handlers.cpp files define, one file per family of endpoints.
#pragma once

#include <httplib.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "answers.h"
#include "multipart_parser.h"
#include "routes.h"
#include "urls.h"

namespace tavlora {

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

extern thread_local RequestContext t_ctx;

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

inline void SetText(Response& res, int status, const std::string& text) {
  res.status = status;
  res.set_content(text + "\n", "text/plain; charset=utf-8");
}

inline void SetHtml(Response& res, int status, const std::string& html) {
  res.status = status;
  res.set_content(html, "text/html; charset=utf-8");
}

inline void SetXml(Response& res, int status, const std::string& xml) {
  res.status = status;
  res.set_content(xml, "text/xml; charset=utf-8");
}

enum class HostRule { kAny, kSite, kRegistration, kBlog, kImageServer };

class Router {
 public:
  Router(httplib::Server& server, ServiceState& state) : server_(server), state_(state) {}
  void Install();

 private:
  using Fn = std::function<void(const Request&, Response&, const Form&)>;
  // Every endpoint's handler has this shape, for the route table.
  using Handler = void (Router::*)(const Request&, Response&, const Form&);
  httplib::Server::Handler Wrap(HostRule rule, bool faults_apply, Fn fn);
  bool HostAllowed(HostRule rule) const;
  const std::string& domain() const { return state_.settings.domain; }
  // The cookie domain: none for direct access by address.
  std::string CookieDomain() const { return t_ctx.kind == HostKind::kLocal ? std::string() : domain(); }
  bool OnImageServer(const StoredImage& image) const;
  ResolvedLinks Resolve(const std::vector<std::string>& short_links) const;
  void SendUploadAnswer(Response& res, UploadAnswer answer, int status = 200) const;

  void Normalise(Request& req);

  // upload_handlers.cpp
  void Upload(const Request& req, Response& res, const Form& form);
  void StoreAndAnswer(Response& res, const std::string& bytes, UploadMeta meta, bool as_xml);
  void Transload(const Request& req, Response& res, const Form& form);
  // slideshow_handlers.cpp
  void CreateSlideshow(const Request& req, Response& res, const Form& form);
  void ImportSlideshow(const Request& req, Response& res, const Form& form);
  void ShowSlideshow(const Request& req, Response& res, const Form& form);
  // Whether the request came to the image server that keeps the show.
  bool OnShowServer(const Slideshow& show) const;
  // page_handlers.cpp
  void Home(const Request& req, Response& res, const Form& form);
  void ShowImage(const Request& req, Response& res, const Form& form);
  void ShowDone(const Request& req, Response& res, const Form& form);
  void Pictures(const Request& req, Response& res, const Form& form);
  void Blog(const Request& req, Response& res, const Form& form);
  // account_handlers.cpp
  void ImageList(const Request& req, Response& res, const Form& form);
  void Content(const Request& req, Response& res, const Form& form);
  // image_handlers.cpp
  void ServeImage(const Request& req, Response& res, const Form& form);
  void ServeThumb(const Request& req, Response& res, const Form& form);
  void ServeStored(const Request& req, Response& res, bool thumb);
  // Any other path: the file of that name below the static folder.
  void ServeStatic(const Request& req, Response& res, const Form& form);
  // control_handlers.cpp
  void SetFault(const Request& req, Response& res, const Form& form);
  void Reset(const Request& req, Response& res, const Form& form);
  void ListFaults(const Request& req, Response& res, const Form& form);

  httplib::Server& server_;
  ServiceState& state_;
};

}  // namespace tavlora
