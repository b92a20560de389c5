#include "tw/headless.hpp"
#include "tw/server.hpp"
#include "tw/wire.hpp"

#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <future>

namespace tw {

std::string run_token() {
  const char* env = std::getenv("TARNWICK_TOKEN");
  if (env != nullptr && *env != '\0') return env;
  unsigned char raw[24];
  if (RAND_bytes(raw, sizeof raw) != 1) std::abort();
  static const char* hex = "0123456789abcdef";
  std::string s;
  for (unsigned char c : raw) {
    s += hex[c >> 4];
    s += hex[c & 15];
  }
  return s;
}

namespace {

// Text as a double-quoted attribute value.
std::string attribute_text(const std::string& text) {
  std::string attr;
  for (char c : text) {
    switch (c) {
      case '&': attr += "&amp;"; break;
      case '"': attr += "&quot;"; break;
      case '<': attr += "&lt;"; break;
      case '>': attr += "&gt;"; break;
      default: attr += c;
    }
  }
  return attr;
}

// The page with `meta` placed right after <head> (at the very start when there is none).
std::string after_head(const std::string& html, const std::string& meta) {
  auto pos = html.find("<head>");
  if (pos == std::string::npos) return meta + html;
  return html.substr(0, pos + 6) + meta + html.substr(pos + 6);
}

}  // namespace

std::string inject_bridge_meta(const std::string& html, const std::string& token) {
  // TARNWICK_TOKEN may hold any text: it goes into the attribute escaped.
  std::string attr = attribute_text(token);
  return after_head(html, "<meta name=\"tarnwick-ipc\" content=\"/ipc/\"><meta name=\"tarnwick-token\" content=\"" +
                              attr + "\">");
}

std::string inject_service_meta(const std::string& html, const std::string& base) {
  return after_head(html, "<meta name=\"tarnwick-api\" content=\"" + attribute_text(base) + "\">");
}

namespace {

// The HTTP library hands header values over percent-decoded. Commands read their headers in
// the encoded form the page sent (and decode them themselves), so decoded bytes are escaped
// again: the result decodes to exactly the bytes the page meant.
std::string reencode_header(const std::string& v) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : v) {
    if (c == '%' || ((c < 0x20 || c > 0x7e) && c != '\t')) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

struct HeadlessServer::Impl {
  const AppContext& ctx;
  CommandTable& table;
  HeadlessOptions opts;
  httplib::Server server;

  // The service's address, handed to the page and allowed by its policy.
  std::string service = base_url();
  std::string service_source = service_connect_source(service);

  Impl(const AppContext& c, CommandTable& t, HeadlessOptions o) : ctx(c), table(t), opts(std::move(o)) {}

  bool host_ok(const httplib::Request& req, int port) const {
    std::string host = req.get_header_value("Host");
    std::string p = ":" + std::to_string(port);
    return host == "127.0.0.1" + p || host == "localhost" + p;
  }

  bool token_ok(const httplib::Request& req) const {
    std::string got = req.get_header_value("x-tarnwick-token");
    return got.size() == opts.token.size() && !opts.token.empty() &&
           CRYPTO_memcmp(got.data(), opts.token.data(), got.size()) == 0;
  }

  void install(int port) {
    server.set_payload_max_length(opts.max_body);
    server.set_pre_routing_handler([this, port](const httplib::Request& req, httplib::Response& res) {
      if (!host_ok(req, port)) {
        res.status = 403;
        res.set_content("\"forbidden host\"", "application/json");
        return httplib::Server::HandlerResponse::Handled;
      }
      return httplib::Server::HandlerResponse::Unhandled;
    });
    server.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      auto asset = serve_asset(ctx, req.path, service_source);
      if (!asset) {
        res.status = 404;
        return;
      }
      if (is_entry_page(asset->path)) {
        res.set_content(inject_service_meta(inject_bridge_meta(*asset->body, opts.token), service),
                        asset->content_type);
        res.set_header("Cache-Control", "no-store");
      } else {
        res.set_content(asset->body->data(), asset->body->size(), asset->content_type);
      }
      if (asset->csp) res.set_header("Content-Security-Policy", *asset->csp);
      res.set_header("X-Content-Type-Options", "nosniff");
      // The pages hold the run's token: no other site may frame them.
      res.set_header("X-Frame-Options", "DENY");
    });
    server.Post(R"(/ipc/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
      if (!token_ok(req)) {
        res.status = 403;
        res.set_content("\"forbidden\"", "application/json");
        return;
      }
      auto send = [&res](const IpcAnswer& a) {
        res.status = a.status;
        res.set_content(a.body, a.content_type);
      };
      std::map<std::string, std::string> headers;
      for (const auto& [k, v] : req.headers) headers[k] = reencode_header(v);
      Request r;
      if (auto bad = make_request(r, req.matches[1], req.get_header_value("Content-Type"), headers, req.body)) {
        send(*bad);
        return;
      }
      auto promise = std::make_shared<std::promise<Response>>();
      auto future = promise->get_future();
      std::string name = r.name;
      if (!table.dispatch(r, [promise](Response out) { promise->set_value(std::move(out)); })) {
        send(not_found_answer(name));
        return;
      }
      send(answer_of(future.get()));
    });
  }
};

HeadlessServer::HeadlessServer(const AppContext& ctx, CommandTable& table, HeadlessOptions opts)
    : impl_(std::make_unique<Impl>(ctx, table, std::move(opts))) {}

HeadlessServer::~HeadlessServer() = default;

Result<int> HeadlessServer::bind() {
  int port = impl_->opts.port;
  if (port == 0) {
    port = impl_->server.bind_to_any_port("127.0.0.1");
    if (port < 0) return Error("cannot bind 127.0.0.1");
  } else if (!impl_->server.bind_to_port("127.0.0.1", port)) {
    return Error("cannot bind 127.0.0.1:" + std::to_string(port));
  }
  port_ = port;
  impl_->install(port);
  return port;
}

void HeadlessServer::serve() { impl_->server.listen_after_bind(); }

void HeadlessServer::stop() { impl_->server.stop(); }

int run_headless(const AppContext& ctx, CommandTable& table, HeadlessOptions opts, std::FILE* out) {
  HeadlessServer server(ctx, table, std::move(opts));
  auto port = server.bind();
  if (!port) {
    std::fprintf(stderr, "%s\n", err(port.error()).c_str());
    return 1;
  }
  std::fprintf(out, "listening on http://127.0.0.1:%d/\n", *port);
  std::fflush(out);
  server.serve();
  return 0;
}

}  // namespace tw
