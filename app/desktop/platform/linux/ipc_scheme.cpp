// Commands and services on ipc://localhost/<name>: only the main window's page on the
// application's own origin may call; names under "shell:" reach the shell's services, the rest
// the command table.
#include <cstring>

#include "shell_impl.hpp"

namespace tw::platform {

namespace {

// How long the page may keep a preflight answer before asking again, in seconds.
constexpr const char* kPreflightMaxAgeSeconds = "600";

}  // namespace

void Shell::Impl::on_ipc_request(WebKitURISchemeRequest* req, gpointer p) {
  auto* self = static_cast<Impl*>(p);
  const char* method = webkit_uri_scheme_request_get_http_method(req);
  std::string m = method != nullptr ? method : "GET";
  auto headers = request_headers(req);
  WebKitWebView* from = webkit_uri_scheme_request_get_web_view(req);
  const char* page = from != nullptr ? webkit_web_view_get_uri(from) : nullptr;
  auto origin = headers.find("origin");
  if (from != self->view || page == nullptr || !is_app_url(page) ||
      (origin != headers.end() && origin->second != kAppOrigin)) {
    finish_now(req, IpcAnswer{403, "application/json", json_text("forbidden"), {}});
    return;
  }
  if (m == "OPTIONS") {
    finish_with(req,
                SchemeResponse{204,
                               {},
                               {{"Access-Control-Allow-Origin", kAppOrigin},
                                {"Access-Control-Allow-Methods", "POST"},
                                {"Access-Control-Allow-Headers", "*"},
                                {"Access-Control-Max-Age", kPreflightMaxAgeSeconds}}},
                nullptr);
    return;
  }
  if (m != "POST") {
    finish_now(req, IpcAnswer{405, "application/json", json_text("method not allowed"), {}});
    return;
  }
  auto name = ipc_command_name(webkit_uri_scheme_request_get_uri(req));
  if (!name) {
    finish_now(req, IpcAnswer{404, "application/json", json_text("not found"), {}});
    return;
  }
  std::string type;
  if (auto t = headers.find("content-type"); t != headers.end()) type = t->second;
  auto made = make_request(*name, type, headers, read_body(req));
  if (!made) {
    finish_now(req, failure_answer(made.error()));
    return;
  }
  Request r = std::move(made).value();
  Reply reply(req);
  if (name->rfind(kShellPrefix, 0) == 0) {
    self->service(name->substr(std::strlen(kShellPrefix)), r, reply);
    return;
  }
  std::string cmd = r.name;
  if (!self->table.dispatch(r, [reply](const Response& res) { reply(res); })) {
    reply.answer(not_found_answer(cmd));
  }
}

}  // namespace tw::platform
