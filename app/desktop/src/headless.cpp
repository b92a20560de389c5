#include "tw/headless.hpp"
#include "tw/frames.hpp"
#include "tw/http_front.hpp"
#include "tw/service_client.hpp"
#include "tw/text.hpp"
#include "tw/wire.hpp"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace tw {

std::string random_code() {
  unsigned char raw[24];
  if (RAND_bytes(raw, sizeof raw) != 1) std::abort();
  return hex_encode(std::string_view(reinterpret_cast<const char*>(raw), sizeof raw));
}

std::string run_token() {
  const char* env = std::getenv("TARNWICK_TOKEN");
  if (env != nullptr && *env != '\0') return env;
  return random_code();
}

namespace {

// Text as a double-quoted attribute value.
std::string attribute_text(const std::string& text) {
  std::string attr;
  for (char c : text) {
    switch (c) {
      case '&':
        attr += "&amp;";
        break;
      case '"':
        attr += "&quot;";
        break;
      case '<':
        attr += "&lt;";
        break;
      case '>':
        attr += "&gt;";
        break;
      default:
        attr += c;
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
  return after_head(
      html,
      "<meta name=\"tarnwick-ipc\" content=\"/ipc/\"><meta name=\"tarnwick-token\" content=\"" +
          attr + "\">");
}

std::string inject_service_meta(const std::string& html, const std::string& base) {
  return after_head(html, "<meta name=\"tarnwick-api\" content=\"" + attribute_text(base) + "\">");
}

namespace {

// The request header that carries the run's token.
constexpr const char* kTokenHeader = "x-tarnwick-token";

// The HTTP library hands header values over percent-decoded. Commands read their headers in
// the encoded form the page sent (and decode them themselves), so decoded bytes are escaped
// again: the result decodes to exactly the bytes the page meant.
std::string reencode_header(const std::string& v) {
  return percent_encode(
      v, [](unsigned char c) { return c == '%' || ((c < 0x20 || c > 0x7e) && c != '\t'); });
}

bool same_secret(std::string_view got, const std::string& want) {
  return !want.empty() && got.size() == want.size() &&
         CRYPTO_memcmp(got.data(), want.data(), got.size()) == 0;
}

// The value of cookie `name` among the request's Cookie headers, or "".
std::string cookie_of(const httplib::Request& req, const std::string& name) {
  auto n = req.get_header_value_count("Cookie");
  for (size_t i = 0; i < n; ++i) {
    std::string header = req.get_header_value("Cookie", i);
    std::string_view all = header;
    while (!all.empty()) {
      auto end = all.find(';');
      std::string_view part = all.substr(0, end);
      while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
      if (part.size() > name.size() && part.substr(0, name.size()) == name &&
          part[name.size()] == '=') {
        return std::string(part.substr(name.size() + 1));
      }
      if (end == std::string_view::npos) break;
      all.remove_prefix(end + 1);
    }
  }
  return "";
}

// Whether a request's Accept-Encoding takes brotli ("br", not "br;q=0").
bool accepts_br(const std::string& accept) {
  size_t at = 0;
  while (at <= accept.size()) {
    size_t end = accept.find(',', at);
    std::string item = accept.substr(at, end == std::string::npos ? std::string::npos : end - at);
    std::string name = item.substr(0, item.find(';'));
    name.erase(0, name.find_first_not_of(" \t"));
    name.erase(name.find_last_not_of(" \t") + 1);
    if (name == "br") {
      auto q = item.find("q=");
      return q == std::string::npos || std::strtod(item.c_str() + q + 2, nullptr) > 0;
    }
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return false;
}

// Where the request's choice of encoding travels from the pre-routing step to the handler; the
// library itself never sees Accept-Encoding, so it compresses nothing on its own.
constexpr const char* kBrMarker = "X-Tarnwick-Accepts-Br";

// Where the sign-in sends the browser: the path it asked for when that is a plain local path,
// else the start page (never "//host", which a browser reads as another site, nor a header break).
std::string same_site_path(const std::string& path) {
  bool plain = path.size() >= 1 && path[0] == '/' && path.rfind("//", 0) != 0;
  for (unsigned char c : path) {
    if (c <= 0x20 || c >= 0x7f || c == '\\') plain = false;
  }
  return plain ? path : "/";
}

// Answers `bytes` without copying them into the reply: the library reads them in place as it
// writes, and `keep` holds them alive until it is done. Empty bodies go the ordinary way (a
// provider of no length would be asked for bytes until it said it was done).
void send_stored(httplib::Response& res, std::string_view bytes, const std::string& content_type,
                 std::shared_ptr<const std::string> keep = nullptr) {
  if (bytes.empty()) {
    res.set_content("", 0, content_type);
    return;
  }
  res.set_content_provider(
      bytes.size(), content_type,
      [bytes, keep = std::move(keep)](size_t offset, size_t length, httplib::DataSink& sink) {
        return sink.write(bytes.data() + offset, length);
      });
}

constexpr const char* kSignInPage =
    "<!doctype html><meta charset=\"utf-8\"><title>Tarnwick</title>"
    "<p>This Tarnwick is private to the account that started it. Open the address it printed when "
    "it "
    "started (the line after \u201clistening on\u201d), or start it again for a new one.</p>";

}  // namespace

struct HeadlessServer::Impl {
  const AppContext& ctx;
  CommandTable& table;
  HeadlessOptions opts;
  // The cookie only lets this browser load the pages: a value of its own, never the token, since
  // a browser sends cookies to every port of the host, whichever page asks.
  std::string cookie_value = random_code();
  FrontedServer server{front_limits()};
  int listen_fd = -1;
  int port = 0;
  std::string cookie_name;
  std::mutex login_mu;
  bool login_used = false;  // guarded by login_mu
  // The entry pages with the run's meta tags, made on first request: the token and the service
  // do not change while the server runs, so every later request is answered from the same bytes.
  std::mutex pages_mu;
  std::map<std::string, std::shared_ptr<const std::string>> pages;  // guarded by pages_mu

  // The service's address, handed to the page and allowed by its policy.
  std::string service = base_url();
  std::string service_source = service_connect_source(service);

  Impl(const AppContext& c, CommandTable& t, HeadlessOptions o)
      : ctx(c), table(t), opts(std::move(o)) {
    if (opts.login_code.empty()) opts.login_code = random_code();
  }

  std::shared_ptr<const std::string> entry_page(const ServedAsset& asset) {
    std::lock_guard lock(pages_mu);
    auto& page = pages[asset.path];
    if (!page) {
      auto html = asset.body ? asset.body : ctx.assets->bytes(*ctx.assets->find(asset.path));
      page = std::make_shared<const std::string>(
          inject_service_meta(inject_bridge_meta(*html, opts.token), service));
    }
    return page;
  }

  bool host_ok(const httplib::Request& req) const {
    std::string host = req.get_header_value("Host");
    std::string p = ":" + std::to_string(port);
    return host == "127.0.0.1" + p || host == "localhost" + p;
  }

  // A command needs the run's token in its header. Only our own page can send it: another page
  // can neither read the token nor send a custom header without a preflight, which is refused.
  bool command_authorised(const httplib::Request& req) const {
    return req.get_header_value_count(kTokenHeader) == 1 &&
           same_secret(req.get_header_value(kTokenHeader), opts.token);
  }

  // A page loads with the token header or with the cookie the one-time address gave this browser.
  bool page_authorised(const httplib::Request& req) const {
    return command_authorised(req) || same_secret(cookie_of(req, cookie_name), cookie_value);
  }

  // Whether the request comes from this server's own page or from no page at all (an address
  // typed or opened from a terminal, a command-line client). A browser names the asking page's
  // origin in Origin and its relation in Sec-Fetch-Site; a page of any other origin, another port
  // of this machine included, is refused on every route.
  static bool own_origin(const httplib::Request& req) {
    if (req.get_header_value_count("Sec-Fetch-Site") > 1 ||
        req.get_header_value_count("Origin") > 1)
      return false;
    if (req.has_header("Sec-Fetch-Site")) {
      const std::string site = req.get_header_value("Sec-Fetch-Site");
      if (site != "same-origin" && site != "none") return false;
    }
    // Host is one of our two names by now; the page's origin is that name on plain http.
    return !req.has_header("Origin") ||
           req.get_header_value("Origin") == "http://" + req.get_header_value("Host");
  }

  // Takes the one-time code: true only for the first request that shows it.
  bool take_login(const httplib::Request& req) {
    if (!req.has_param("token")) return false;
    std::lock_guard lock(login_mu);
    if (login_used || !same_secret(req.get_param_value("token"), opts.login_code)) return false;
    login_used = true;
    return true;
  }

  // A refusal sent before the body is read. The connection must end after it: the library would
  // otherwise read the unread body as the next request line, all of it into memory. It has no
  // call for that, but it drops a connection whose reply writer fails, so the reply is written
  // whole (chunked, with its last chunk) and the writer then reports failure.
  static httplib::Server::HandlerResponse refuse(httplib::Response& res, int status,
                                                 const std::string& text) {
    res.status = status;
    res.set_header("Connection", "close");
    res.set_chunked_content_provider("application/json",
                                     [body = json_text(text)](size_t, httplib::DataSink& sink) {
                                       sink.write(body.data(), body.size());
                                       sink.done();
                                       return false;
                                     });
    return httplib::Server::HandlerResponse::Handled;
  }

  // Runs once the request line and headers are read and before any body byte is: Host and
  // token first, then the body's size for its kind.
  httplib::Server::HandlerResponse screen(const httplib::Request& req, httplib::Response& res) {
    if (!host_ok(req)) return refuse(res, 403, "forbidden host");
    if (!own_origin(req)) return refuse(res, 403, "forbidden origin");
    // The library gets the request without the encodings it offers (see kBrMarker), and serves
    // a request for several ranges the whole file: many overlapping ranges would make it build a
    // reply many times the file's size.
    auto& mutable_req = const_cast<httplib::Request&>(req);
    bool br = accepts_br(req.get_header_value("Accept-Encoding"));
    mutable_req.headers.erase("Accept-Encoding");
    mutable_req.headers.erase(kBrMarker);
    if (br) mutable_req.headers.emplace(kBrMarker, "1");
    if (req.ranges.size() > 1) mutable_req.ranges.clear();

    bool has_body =
        req.has_header("Transfer-Encoding") ||
        (req.has_header("Content-Length") && req.get_header_value("Content-Length") != "0");
    if (req.path == kFramePath) return screen_frame(req, res);
    if (req.path.rfind("/ipc/", 0) == 0) {
      if (!command_authorised(req)) return refuse(res, 403, "forbidden");
      if (req.has_header("Transfer-Encoding"))
        return refuse(res, 411, "a command body needs its length");
      std::string type = req.get_header_value("Content-Type");
      for (auto& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      bool json = type.rfind("application/json", 0) == 0 || type.empty();
      std::size_t cap = json ? std::min(kJsonArgsCap, opts.max_body) : opts.max_body;
      if (req.get_header_value<std::uint64_t>("Content-Length") > cap)
        return refuse(res, 413, "request body too large");
      return httplib::Server::HandlerResponse::Unhandled;
    }
    if (has_body) return refuse(res, 413, "request body too large");
    if (take_login(req)) {
      // The code leaves the address bar at once; the browser keeps the cookie for this port only.
      res.status = 303;
      res.set_header("Location", same_site_path(req.path));
      res.set_header("Set-Cookie",
                     cookie_name + "=" + cookie_value + "; Path=/; HttpOnly; SameSite=Strict");
      res.set_header("Cache-Control", "no-store");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (!page_authorised(req)) {
      res.status = 403;
      res.set_content(kSignInPage, "text/html; charset=utf-8");
      res.set_header("Content-Security-Policy", "default-src 'none'");
      res.set_header("Cache-Control", "no-store");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  }

  // The frame route: only with a frames folder, only POST, only with the token, a body of known
  // length within kFrameBodyCap.
  httplib::Server::HandlerResponse screen_frame(const httplib::Request& req,
                                                httplib::Response& res) const {
    if (opts.frames.empty()) return refuse(res, 404, "not found");
    if (!command_authorised(req)) return refuse(res, 403, "forbidden");
    if (req.method != "POST") return refuse(res, 405, "frames are posted");
    if (req.has_header("Transfer-Encoding"))
      return refuse(res, 411, "a frame body needs its length");
    if (req.get_header_value<std::uint64_t>("Content-Length") > kFrameBodyCap)
      return refuse(res, 413, "request body too large");
    return httplib::Server::HandlerResponse::Unhandled;
  }

  // Stores one posted frame under its shot name and index; the body must be a JPEG image.
  void take_frame(const httplib::Request& req, httplib::Response& res) const {
    auto fail = [&res](int status, const std::string& text) {
      res.status = status;
      res.set_content(json_text(text), "application/json");
    };
    const std::string shot = req.get_param_value("shot");
    auto index = frame_index(req.get_param_value("i"));
    if (req.get_param_value_count("shot") != 1 || !frame_shot_ok(shot))
      return fail(400, "bad shot name");
    if (req.get_param_value_count("i") != 1 || !index) return fail(400, "bad frame index");
    if (!looks_like_jpeg(req.body)) return fail(400, "not a JPEG image");
    if (auto stored = store_frame(opts.frames, shot, *index, req.body); !stored)
      return fail(500, err(stored.error()));
    res.status = 204;
  }

  // Socket settings that must be in place before the socket is bound: no Nagle delay (accepted
  // sockets inherit it), and reuse of a port in TIME_WAIT but never sharing it with another
  // process.
  void configure() {
    server.set_tcp_nodelay(true);
    server.set_socket_options([this](int fd) {
      int yes = 1;
      ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
      listen_fd = fd;
    });
    server.set_read_timeout(kReadTimeoutSeconds, 0);
  }

  // The front reads each request's head under these limits before a worker sees it.
  static FrontLimits front_limits() {
    FrontLimits limits;
    limits.idle_allowance = std::chrono::seconds(kKeepAliveSeconds);
    limits.requests_per_connection = kKeepAliveRequests;
    limits.workers = kServerThreads;
    return limits;
  }

  // The library listens with a backlog of 5, which drops connections of a burst; listen() again
  // on the bound socket raises it.
  void widen_backlog() const {
    if (listen_fd >= 0) ::listen(listen_fd, SOMAXCONN);
  }

  void install(int bound_port) {
    port = bound_port;
    cookie_name = "tarnwick-" + std::to_string(port);
    server.set_payload_max_length(opts.max_body);
    server.set_pre_routing_handler(
        [this](const httplib::Request& req, httplib::Response& res) { return screen(req, res); });
    server.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      bool br = req.has_header(kBrMarker);
      auto asset = serve_asset(ctx, req.path, service_source, !br);
      if (!asset) {
        res.status = 404;
        return;
      }
      if (is_entry_page(asset->path)) {
        auto page = entry_page(*asset);
        send_stored(res, *page, asset->content_type, page);
        res.set_header("Cache-Control", "no-store");
      } else if (br) {
        // The table's own brotli bytes, as stored: nothing is compressed per request.
        send_stored(res, asset->brotli, asset->content_type);
        res.set_header("Content-Encoding", "br");
        const_cast<httplib::Request&>(req).ranges.clear();
      } else {
        send_stored(res, *asset->body, asset->content_type, asset->body);
      }
      res.set_header("Vary", "Accept-Encoding");
      if (asset->csp) res.set_header("Content-Security-Policy", *asset->csp);
      res.set_header("X-Content-Type-Options", "nosniff");
      // The pages hold the run's token: no other site may frame them.
      res.set_header("X-Frame-Options", "DENY");
    });
    if (!opts.frames.empty()) {
      server.Post(kFramePath, [this](const httplib::Request& req, httplib::Response& res) {
        take_frame(req, res);
      });
    }
    server.Post(R"(/ipc/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
      auto send = [&res](IpcAnswer a) {
        res.status = a.status;
        // The answer's text becomes the reply's body as it is (set_content would copy it).
        res.body = std::move(a.body);
        res.set_header("Content-Type", a.content_type);
        if (!a.error_code.empty()) res.set_header(kErrorCodeHeader, a.error_code);
      };
      std::map<std::string, std::string> headers;
      for (const auto& [k, v] : req.headers) headers[k] = reencode_header(v);
      auto made =
          make_request(req.matches[1], req.get_header_value("Content-Type"), headers, req.body);
      if (!made) {
        send(failure_answer(made.error()));
        return;
      }
      Request r = std::move(made).value();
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
  impl_->configure();
  int port = impl_->opts.port;
  if (port == 0) {
    port = impl_->server.bind_to_any_port("127.0.0.1");
    if (port < 0) return Error("cannot bind 127.0.0.1");
  } else if (!impl_->server.bind_to_port("127.0.0.1", port)) {
    return Error("cannot bind 127.0.0.1:" + std::to_string(port));
  }
  port_ = port;
  impl_->widen_backlog();
  impl_->install(port);
  return port;
}

std::string HeadlessServer::login_address() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/?token=" + impl_->opts.login_code;
}

void HeadlessServer::serve() { impl_->server.serve_front(); }

void HeadlessServer::stop() { impl_->server.stop_front(); }

bool HeadlessServer::serving() const { return impl_->server.front_running(); }

namespace {

// Arenas the allocator may use in headless mode (see limit_malloc_arenas).
constexpr int kMallocArenas = 2;

sigset_t stop_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

// Serves until SIGINT or SIGTERM arrives. A signal that comes before the server is up waits for
// it: stop() only ends a server that runs.
void serve_until_stopped(HeadlessServer& server) {
  sigset_t set = stop_signals();
  std::atomic<bool> served{false};
  std::thread waiter([&] {
    int sig = 0;
    sigwait(&set, &sig);
    if (served) return;
    while (!server.serving() && !served) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    server.stop();
  });
  server.serve();
  served = true;
  // serve() may also end on its own: wake the waiter with one of the signals it takes.
  pthread_kill(waiter.native_handle(), SIGINT);
  waiter.join();
}

// The server answers each connection on one of its pool's threads, and glibc gives every thread
// that allocates an arena of its own (up to eight per core): a long run that has met every
// thread keeps that many heaps' worth of freed pages, measured at about 0.25 MiB per 1,000
// requests until then. A few shared arenas keep memory flat; the server's threads spend their
// time in socket writes, not in the allocator.
void limit_malloc_arenas() { mallopt(M_ARENA_MAX, kMallocArenas); }

}  // namespace

void block_stop_signals() {
  sigset_t set = stop_signals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

std::string port_taken_text(int port) {
  return "cannot listen on 127.0.0.1:" + std::to_string(port) +
         ": the port is taken (is Tarnwick already running?). Start with --port N to use another "
         "port, "
         "or --port 0 for any free one.";
}

int run_headless(const AppContext& ctx, CommandTable& table, HeadlessOptions opts, std::FILE* out,
                 std::FILE* err_out) {
  limit_malloc_arenas();
  const int asked = opts.port;
  HeadlessServer server(ctx, table, std::move(opts));
  auto port = server.bind();
  if (!port) {
    std::string text = asked == 0 ? err(port.error()) : port_taken_text(asked);
    std::fprintf(err_out, "%s\n", text.c_str());
    return 1;
  }
  std::fprintf(out, "listening on http://127.0.0.1:%d/\n%s\n%s\n", *port,
               server.login_address().c_str(), kHeadlessHint);
  std::fflush(out);
  sigset_t blocked;
  pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
  if (sigismember(&blocked, SIGINT) == 1 && sigismember(&blocked, SIGTERM) == 1) {
    serve_until_stopped(server);
  } else {
    server.serve();
  }
  return 0;
}

}  // namespace tw
