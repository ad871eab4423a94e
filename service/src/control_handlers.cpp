// The control requests of tests, from 127.0.0.1 only: set a fault, reset,
// list the faults.
#include "router.h"

namespace tavlora {

// Checks the caller, then the fields, and stores the script last, so a refused request leaves the
// table unchanged.
void Router::SetFault(const Request& req, Response& res, const Form& form) {
  if (req.remote_addr != "127.0.0.1") return SetText(res, 403, "control requests only from 127.0.0.1");
  const std::string path = form.Value("path");
  std::string mode = form.Value("mode");
  if (path.empty() || path[0] != '/') return SetText(res, 400, "field path (starting with /) expected");
  // The count lands on the last step of the script: mode "500@1,empty" with count 3 becomes
  // "500@1,empty@3". A last step that already has its own count then fails to parse.
  if (!form.Value("count").empty()) mode += "@" + form.Value("count");
  auto fault = ParseFaultScript(mode);
  if (!fault) return SetText(res, 400, "bad fault mode: " + mode);
  state_.faults.Set(path, *fault);
  SetText(res, 200, "ok " + path + " " + mode);
}

void Router::Reset(const Request& req, Response& res, const Form& form) {
  if (req.remote_addr != "127.0.0.1") return SetText(res, 403, "control requests only from 127.0.0.1");
  state_.faults.Clear();
  if (form.Value("state") == "all") {
    const bool cleared = state_.store.Clear() && state_.slideshows.Clear();
    state_.accounts.Clear();
    if (!cleared) return SetText(res, 500, "cannot write the store index");
  }
  SetText(res, 200, "ok");
}

// Reading the list uses up no step of a script.
void Router::ListFaults(const Request&, Response& res, const Form&) {
  std::string text;
  for (const auto& line : state_.faults.Describe()) text += line + "\n";
  res.status = 200;
  res.set_content(text, "text/plain; charset=utf-8");
}

}  // namespace tavlora
