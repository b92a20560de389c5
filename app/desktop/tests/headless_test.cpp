/*
 * Starts a real headless server inside the test process, on a loopback port of its own, and checks
 * what comes back over HTTP. A test builds a Server, which registers the commands, binds, and
 * serves on a second thread until its destructor stops it. Ordinary requests go through the
 * httplib client; Raw writes to a socket directly where a request must be incomplete, oversized or
 * kept on one connection. The tests cover who gets in (token, cookie, Host, Origin), limits on
 * heads and bodies, how pages and assets are sent, behaviour under load, and commands or frames
 * that write files.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "fixture_pack.hpp"
#include "tw/frames.hpp"
#include "tw/headless.hpp"
#include "tw/wire.hpp"

using namespace tw;
using namespace tw::testing;

namespace {

// The server is constructed from ctx and table, and table from state, so they are declared in that
// order. The destructor body ends the serving thread before any of these members is destroyed.
struct Server {
  TempDir dir;
  AppState state{dir.path, std::nullopt};
  CommandTable table{state};
  AppContext ctx = generate_context();
  HeadlessServer server;
  std::thread thread;
  int port = 0;

  // With a frames folder the server takes posted film frames into it.
  explicit Server(std::filesystem::path frames = {})
      : server(ctx, table,
               HeadlessOptions{0, "secret-token", 1 << 20, "one-time-code", std::move(frames)}) {
    // Port 0 lets the system pick a free port, so servers in different tests do not collide. Raw
    // bodies are capped at 1 << 20 = 1048576 bytes, a size small enough for a test to send in
    // full.
    register_commands(table);
    // Sends back the body, a bar and the x-path header, so a test can see exactly what reached a
    // command. A missing header shows as "-", and a request that did not arrive as raw bytes
    // fails.
    table.add("echo_raw", Runs::Dispatch, [](AppState&, const Request& r) {
      if (!r.raw) return Response::failure("expected raw bytes");
      return Response::raw_bytes(r.body + "|" + r.header("x-path").value_or("-"));
    });
    // Binding comes before the thread starts, because the probe below and the tests need the port
    // number.
    port = *server.bind();
    thread = std::thread([this] { server.serve(); });
    httplib::Client probe("127.0.0.1", port);
    // Waits until the server answers, for up to 200 pauses of 5 ms. Any reply ends the loop, even
    // the 403 that a request without a token gets; the result is false just when no reply came.
    for (int i = 0; i < 200 && !probe.Get("/icon.svg"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ~Server() {
    // stop has to come first: serve runs until it is stopped, and join would otherwise wait for it
    // without end.
    server.stop();
    thread.join();
  }
  httplib::Client client() const { return httplib::Client("127.0.0.1", port); }
  httplib::Headers auth() const { return {{"x-tarnwick-token", "secret-token"}}; }
};

// A plain socket to the server, for requests the HTTP client would not send as they are.
struct Raw {
  int fd = -1;
  explicit Raw(int port) {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // After 20 seconds without data recv fails, so a server that does not answer makes a test fail
    // instead of hang.
    timeval tv{20, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
      throw std::runtime_error("connect");
  }
  ~Raw() { ::close(fd); }
  // Everything until the server closes the connection.
  std::string rest() const {
    // A receive timeout or a reset ends the loop as well as an orderly close; whatever arrived
    // before that is returned.
    std::string got;
    char buf[65536];
    ssize_t n;
    while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) got.append(buf, static_cast<size_t>(n));
    return got;
  }
  bool send(const std::string& s) const {
    // MSG_NOSIGNAL makes a send on a closed connection return an error instead of raising SIGPIPE,
    // which would end the whole test run. A partial send counts as failure.
    return ::send(fd, s.data(), s.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(s.size());
  }
  // One whole reply (headers and a Content-Length body), or "" when the connection ends first.
  std::string reply() const {
    // Collects until the blank line and then the announced body length are there. Bytes after that
    // reply are dropped, so a caller must read one reply before it sends the next request.
    std::string got;
    char buf[65536];
    while (true) {
      auto end = got.find("\r\n\r\n");
      if (end != std::string::npos) {
        auto cl = got.find("Content-Length: ");
        // Content-Length counts only when it stands before the blank line, not inside the body; 16
        // is the length of "Content-Length: ". Without the header the reply is taken to end at the
        // blank line.
        size_t len = cl != std::string::npos && cl < end ? std::stoul(got.substr(cl + 16)) : 0;
        if (got.size() >= end + 4 + len) return got.substr(0, end + 4 + len);
      }
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return "";
      got.append(buf, static_cast<size_t>(n));
    }
  }
};

// Matches the name with its exact case, at the start of a line. The 4 covers the line break before
// the name and the colon and blank after it; "Connection" has 10 letters, so its value starts 14
// characters on. A header that is absent gives "".
std::string header_of(const std::string& reply, const std::string& name) {
  auto at = reply.find("\r\n" + name + ": ");
  if (at == std::string::npos) return "";
  at += name.size() + 4;
  return reply.substr(at, reply.find("\r\n", at) - at);
}

// The reply must contain the blank line, as a non-empty result of reply() does.
std::string body_of(const std::string& reply) { return reply.substr(reply.find("\r\n\r\n") + 4); }

}  // namespace

TEST(Headless, CommandsNeedTheToken) {
  Server s;
  auto c = s.client();
  // The right token gives 400 rather than 403: the request got past the check, and the command
  // itself failed because no pack is there. A token that merely begins with the right one is
  // refused.
  struct Case {
    httplib::Headers headers;
    int status;
  } cases[] = {
      {{}, 403},
      {{{"x-tarnwick-token", "wrong"}}, 403},
      {{{"x-tarnwick-token", "secret-tokenX"}}, 403},
      {{{"x-tarnwick-token", ""}}, 403},
      {s.auth(), 400},
  };
  for (const auto& cs : cases) {
    auto r = c.Post("/ipc/open_pack", cs.headers, R"({"year":2026})", "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, cs.status);
  }
  auto r = c.Post("/ipc/open_pack", s.auth(), R"({"year":2026})", "application/json");
  EXPECT_EQ(r->body, "\"The pack isn't downloaded yet\"");
}

TEST(Headless, AnswersByConvention) {
  Server s;
  auto c = s.client();
  // Command names are matched with their case, so Open_Pack is not open_pack.
  auto unknown = c.Post("/ipc/Open_Pack", s.auth(), "{}", "application/json");
  EXPECT_EQ(unknown->status, 404);
  EXPECT_EQ(unknown->body, "\"Command Open_Pack not found\"");

  // The pack is written while the server runs; open_pack finds it when it is called. The three
  // numbers come back as counts of states, counties and cities.
  write_bytes(s.dir.path / "packs" / "us-2026.twpack", minimal_pack(1, 2, 3));
  auto ok = c.Post("/ipc/open_pack", s.auth(), R"({"year":2026})", "application/json");
  EXPECT_EQ(ok->status, 200);
  EXPECT_EQ(ok->body, R"({"counts":{"cities":3,"counties":2,"states":1},"year":2026})");

  auto bad_json = c.Post("/ipc/open_pack", s.auth(), "{year", "application/json");
  EXPECT_EQ(bad_json->status, 400);

  auto raw_headers = s.auth();
  // Header values reach commands as sent; decoding them is the command's business.
  raw_headers.emplace("x-path", "%2Ftmp%2F100%25%20%C3%A9");
  // The body is 3 bytes with a NUL in the middle, and must not be cut there. Its length is given
  // explicitly for that reason, as is the expected 22: 4 bytes up to the bar and 18 of path.
  auto raw =
      c.Post("/ipc/echo_raw", raw_headers, std::string("a\0b", 3), "application/octet-stream");
  EXPECT_EQ(raw->status, 200);
  EXPECT_EQ(raw->body, std::string("a\0b|/tmp/100%25 %C3%A9", 22));
  // The same command sent as JSON has no raw body, so echo_raw takes its failure branch.
  auto raw_as_json = c.Post("/ipc/echo_raw", s.auth(), "{}", "application/json");
  EXPECT_EQ(raw_as_json->body, "\"expected raw bytes\"");
}

TEST(Headless, FailuresCarryTheirCodeBesideTheText) {
  Server s;
  auto c = s.client();
  struct Case {
    const char* why;
    const char* path;
    const char* body;
    int status;
    std::string text;  // the JSON string body, unchanged by the code
    std::string code;  // "" : no code header
  } cases[] = {
      {"a pack command with no pack open", "/ipc/list_states", "{}", 400,
       "\"No data pack is open\"", "no_pack"},
      {"an unknown command", "/ipc/Open_Pack", "{}", 404, "\"Command Open_Pack not found\"",
       "not_found"},
      {"arguments that are not JSON", "/ipc/open_pack", "{year", 400, "\"invalid JSON arguments\"",
       "invalid_args"},
      {"an argument of the wrong type", "/ipc/open_pack", R"({"year":"2026"})", 400,
       "\"invalid args `year` for command `open_pack`: expected an integer from 0 to 65535\"",
       "invalid_args"},
      {"a failure of no particular kind", "/ipc/open_pack", R"({"year":2026})", 400,
       "\"The pack isn't downloaded yet\"", ""},
  };
  for (const auto& cs : cases) {
    auto r = c.Post(cs.path, s.auth(), cs.body, "application/json");
    ASSERT_TRUE(r) << cs.why;
    EXPECT_EQ(r->status, cs.status) << cs.why;
    EXPECT_EQ(r->body, cs.text) << cs.why;
    // Presence is checked apart from the value, because get_header_value gives "" both for a
    // missing header and for an empty one.
    EXPECT_EQ(r->has_header(kErrorCodeHeader), !cs.code.empty()) << cs.why;
    EXPECT_EQ(r->get_header_value(kErrorCodeHeader), cs.code) << cs.why;
  }
  // With a pack in place the same call succeeds, and a success must carry no code header.
  write_bytes(s.dir.path / "packs" / "us-2026.twpack", minimal_pack(1, 2, 3));
  auto ok = c.Post("/ipc/open_pack", s.auth(), R"({"year":2026})", "application/json");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->status, 200);
  EXPECT_FALSE(ok->has_header(kErrorCodeHeader));
}

TEST(Headless, RefusesForeignHosts) {
  Server s;
  auto c = s.client();
  // The Host has to match as a whole: the right address with the wrong port, a name without its
  // port, and a longer name that begins with the address are all refused.
  for (std::string host :
       std::vector<std::string>{"evil.example:" + std::to_string(s.port), "127.0.0.1:1",
                                "localhost", "127.0.0.1.evil.example:" + std::to_string(s.port)}) {
    auto r = c.Get("/", {{"Host", host}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 403) << host;
    // The token is right here, so the 403 can come only from the Host.
    auto p = c.Post("/ipc/open_pack", {{"Host", host}, {"x-tarnwick-token", "secret-token"}}, "{}",
                    "application/json");
    EXPECT_EQ(p->status, 403) << host;
  }
  auto ok = c.Get(
      "/", {{"Host", "localhost:" + std::to_string(s.port)}, {"x-tarnwick-token", "secret-token"}});
  EXPECT_EQ(ok->status, 200);
}

TEST(Headless, ServesPagesWithTheBridgeAndPolicy) {
  Server s;
  auto c = s.client();
  // Pages need the token or the cookie as well, so it goes along with each request of this client.
  c.set_default_headers(s.auth());
  auto page = c.Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  // rfind with position 0 tests whether the value starts with the text; a charset may follow.
  EXPECT_EQ(page->get_header_value("Content-Type").rfind("text/html", 0), 0u);
  EXPECT_NE(page->body.find("<meta name=\"tarnwick-token\" content=\"secret-token\">"),
            std::string::npos);
  EXPECT_NE(page->body.find("<meta name=\"tarnwick-ipc\" content=\"/ipc/\">"), std::string::npos);
  EXPECT_NE(page->get_header_value("Content-Security-Policy").find("'sha256-"), std::string::npos);
  EXPECT_EQ(page->get_header_value("X-Frame-Options"), "DENY");

  // An unknown path gets the HTML page with 200, not a 404.
  auto missing = c.Get("/nope.png");
  EXPECT_EQ(missing->status, 200);
  EXPECT_EQ(missing->get_header_value("Content-Type").rfind("text/html", 0), 0u);
  auto icon = c.Get("/icon.svg");
  EXPECT_EQ(icon->get_header_value("Content-Type"), "image/svg+xml");
  // The policy header belongs to pages; an image goes out without it.
  EXPECT_EQ(icon->get_header_value("Content-Security-Policy"), "");
}

TEST(Headless, InjectsMetaRightAfterHead) {
  // The tags go directly after the opening head tag, so they are already in the document when
  // anything later in the head runs.
  EXPECT_EQ(
      inject_bridge_meta("<html><head><title>x</title></head></html>", "t"),
      "<html><head><meta name=\"tarnwick-ipc\" content=\"/ipc/\"><meta name=\"tarnwick-token\" "
      "content=\"t\"><title>x</title></head></html>");
  // The quote and angle brackets in a token are escaped, so the value cannot close its attribute
  // and add markup.
  EXPECT_NE(inject_bridge_meta("<head>", "a\"><script>&")
                .find("content=\"a&quot;&gt;&lt;script&gt;&amp;\">"),
            std::string::npos);
}

TEST(Headless, PagesNameTheServiceAndTheirPolicyAllowsIt) {
  // The page calls the address the native side calls: TARNWICK_API when set.
  ScopedEnv api("TARNWICK_API", "http://127.0.0.1:4123");
  Server s;
  auto c = s.client();
  auto page = c.Get("/index.html", s.auth());
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find("<meta name=\"tarnwick-api\" content=\"http://127.0.0.1:4123\">"),
            std::string::npos);
  EXPECT_NE(page->get_header_value("Content-Security-Policy").find("https: http://127.0.0.1:4123;"),
            std::string::npos)
      << page->get_header_value("Content-Security-Policy");
  // The service address is escaped in the same way as the token.
  EXPECT_EQ(inject_service_meta("<head>", "http://x/\"><script>"),
            "<head><meta name=\"tarnwick-api\" content=\"http://x/&quot;&gt;&lt;script&gt;\">");
}

TEST(Headless, TheOneTimeAddressTradesForACookieOnce) {
  Server s;
  EXPECT_EQ(s.server.login_address(),
            "http://127.0.0.1:" + std::to_string(s.port) + "/?token=one-time-code");
  auto c = s.client();
  std::string cookie_name = "tarnwick-" + std::to_string(s.port);

  // Without the cookie or the token, a page says how to get in and holds no token.
  for (const char* path :
       {"/", "/index.html", "/icon.svg", "/?token=wrong", "/?token=one-time-codeX"}) {
    auto r = c.Get(path);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 403) << path;
    EXPECT_NE(r->body.find("Open the address it printed"), std::string::npos) << path;
    EXPECT_EQ(r->body.find("secret-token"), std::string::npos) << path;
  }

  // The client does not follow redirects by default, so the 303 itself can be examined. It leads
  // to the same page without the query, which takes the code out of the address.
  auto traded = c.Get("/index.html?token=one-time-code");
  ASSERT_TRUE(traded);
  EXPECT_EQ(traded->status, 303);
  EXPECT_EQ(traded->get_header_value("Location"), "/index.html");
  // The cookie holds a value of its own: a browser sends it to every port of the host, so it
  // must never be the token.
  const std::string set_cookie = traded->get_header_value("Set-Cookie");
  const std::string prefix = cookie_name + "=";
  const std::string suffix = "; Path=/; HttpOnly; SameSite=Strict";
  // The size is asserted first since the cuts below rely on it: the name and "=", then 48 hex
  // digits (24 bytes), then the attributes.
  ASSERT_EQ(set_cookie.size(), prefix.size() + 48 + suffix.size()) << set_cookie;
  EXPECT_EQ(set_cookie.substr(0, prefix.size()), prefix);
  EXPECT_EQ(set_cookie.substr(prefix.size() + 48), suffix);
  const std::string value = set_cookie.substr(prefix.size(), 48);
  EXPECT_EQ(value.find_first_not_of("0123456789abcdef"), std::string::npos) << value;
  EXPECT_EQ(traded->body.find("secret-token"), std::string::npos);
  // The address works once: a second visit with it gets no cookie.
  auto again = c.Get("/?token=one-time-code");
  EXPECT_EQ(again->status, 403);
  EXPECT_EQ(again->get_header_value("Set-Cookie"), "");

  // The cookie loads pages only; a command needs the token header, whatever the cookie says.
  struct Case {
    const char* name;
    httplib::Headers headers;
    // The two expected statuses. For the command, 403 means it was stopped at the door and 400
    // that it ran and found no pack. Cookie and token are not interchangeable: either one's value
    // in the other's place is refused, and so is a token header sent twice.
    int page, command;
  } cases[] = {
      {"the cookie", {{"Cookie", cookie_name + "=" + value}}, 200, 403},
      {"among others", {{"Cookie", "a=b; " + cookie_name + "=" + value + "; c=d"}}, 200, 403},
      {"the cookie and the token",
       {{"Cookie", cookie_name + "=" + value}, {"x-tarnwick-token", "secret-token"}},
       200,
       400},
      {"the token alone", {{"x-tarnwick-token", "secret-token"}}, 200, 400},
      {"the cookie's value as the token", {{"x-tarnwick-token", value}}, 403, 403},
      {"the token as the cookie", {{"Cookie", cookie_name + "=secret-token"}}, 403, 403},
      {"two token headers",
       {{"x-tarnwick-token", "secret-token"}, {"x-tarnwick-token", "secret-token"}},
       403,
       403},
      {"another port's name", {{"Cookie", "tarnwick-1=" + value}}, 403, 403},
      {"a wrong value", {{"Cookie", cookie_name + "=" + value + "x"}}, 403, 403},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.name);
    auto page = c.Get("/", cs.headers);
    EXPECT_EQ(page->status, cs.page);
    auto cmd = c.Post("/ipc/open_pack", cs.headers, R"({"year":2026})", "application/json");
    EXPECT_EQ(cmd->status, cs.command);
  }
}

// Another page of this machine (another port is another origin) is refused on every route,
// token or not; our own page and requests from no page at all are served.
TEST(Headless, RequestsFromAnotherOriginAreRefused) {
  Server s;
  auto c = s.client();
  const std::string own = "http://127.0.0.1:" + std::to_string(s.port);
  struct Case {
    const char* name;
    httplib::Headers headers;
    int page, command;
  } cases[] = {
      {"no page at all", {}, 200, 400},
      {"our own page", {{"Origin", own}, {"Sec-Fetch-Site", "same-origin"}}, 200, 400},
      {"typed into the address bar", {{"Sec-Fetch-Site", "none"}}, 200, 400},
      {"another port", {{"Origin", "http://127.0.0.1:1"}}, 403, 403},
      {"our other name", {{"Origin", "http://localhost:" + std::to_string(s.port)}}, 403, 403},
      {"https of our address",
       {{"Origin", "https://127.0.0.1:" + std::to_string(s.port)}},
       403,
       403},
      {"an opaque origin", {{"Origin", "null"}}, 403, 403},
      {"two origins", {{"Origin", own}, {"Origin", own}}, 403, 403},
      {"cross-site", {{"Sec-Fetch-Site", "cross-site"}}, 403, 403},
      {"same-site", {{"Sec-Fetch-Site", "same-site"}}, 403, 403},
      {"same-site with our origin", {{"Origin", own}, {"Sec-Fetch-Site", "same-site"}}, 403, 403},
  };
  // Taken by copy because the token is added to the headers.
  for (auto cs : cases) {
    SCOPED_TRACE(cs.name);
    // Each case carries the right token, so a 403 can only be due to the origin headers.
    cs.headers.emplace("x-tarnwick-token", "secret-token");
    auto page = c.Get("/", cs.headers);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, cs.page);
    auto cmd = c.Post("/ipc/open_pack", cs.headers, R"({"year":2026})", "application/json");
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->status, cs.command);
    if (cs.command == 403) {
      // The text tells this refusal from the 403 for a bad token or Host.
      EXPECT_EQ(cmd->body, "\"forbidden origin\"");
    }
  }
}

TEST(Headless, TheSignInSendsTheBrowserOnlyToALocalPath) {
  // A browser reads "//evil.example/" as another host and treats a backslash like a slash, and a
  // decoded line break would start a new header. Paths that decode to such text fall back to "/".
  struct Case {
    const char* path;
    const char* location;
  } cases[] = {
      {"/plan/", "/plan/"},
      {"//evil.example/", "/"},
      {"/%2F%2Fevil.example", "/"},  // decoded, it is "//evil.example"
      {"/a%0d%0aSet-Cookie:%20x=y", "/"},
      {"/a%5C%5Cevil.example", "/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The code works once per server, so each case needs a server of its own.
    Server s;
    auto r = s.client().Get(std::string(c.path) + "?token=one-time-code");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 303);
    EXPECT_EQ(r->get_header_value("Location"), c.location);
  }
}

TEST(Headless, RequestsAreScreenedBeforeTheBodyIsRead) {
  Server s;  // raw bodies capped at 1 MiB in this fixture
  struct Case {
    const char* name;
    // Holds the request line and headers without the closing blank line, so that a Host can still
    // be added. The sizes lie one byte over a cap (8388609 is 8 MiB + 1, 1048577 is 1 MiB + 1) or
    // far beyond it at 500 MiB.
    std::string head;
    std::string status;
  } cases[] = {
      {"no token",
       "POST /ipc/open_pack HTTP/1.1\r\nContent-Type: application/json\r\nContent-Length: "
       "524288000\r\n",
       "403"},
      {"foreign host",
       "POST /ipc/open_pack HTTP/1.1\r\nHost: evil.example\r\nx-tarnwick-token: secret-token\r\n"
       "Content-Length: 524288000\r\n",
       "403"},
      {"JSON over its cap",
       "POST /ipc/open_pack HTTP/1.1\r\nx-tarnwick-token: secret-token\r\nContent-Type: "
       "application/json\r\n"
       "Content-Length: 8388609\r\n",
       "413"},
      {"raw body over its cap",
       "POST /ipc/echo_raw HTTP/1.1\r\nx-tarnwick-token: secret-token\r\nContent-Type: "
       "application/octet-stream\r\n"
       "Content-Length: 1048577\r\n",
       "413"},
      {"chunked command",
       "POST /ipc/echo_raw HTTP/1.1\r\nx-tarnwick-token: secret-token\r\nTransfer-Encoding: "
       "chunked\r\n",
       "411"},
      {"page with a body",
       "GET / HTTP/1.1\r\nx-tarnwick-token: secret-token\r\nContent-Length: 524288000\r\n", "413"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Raw raw(s.port);
    std::string head = c.head;
    // The foreign host case brings its own Host line and must keep it.
    if (head.find("Host:") == std::string::npos)
      head += "Host: 127.0.0.1:" + std::to_string(s.port) + "\r\n";
    ASSERT_TRUE(raw.send(head + "\r\n"));
    // Not a byte of the body is sent: the answer comes from the headers alone.
    std::string reply = raw.reply();
    ASSERT_FALSE(reply.empty());
    // "HTTP/1.1 " takes 9 characters, so the three digits of the status start at index 9.
    EXPECT_EQ(reply.substr(9, 3), c.status);
    EXPECT_EQ(header_of(reply, "Connection"), "close");
    // And the connection ends with it: what follows is never read as a next request (a body
    // would otherwise be read whole as one request line).
    raw.send("GET /icon.svg HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(s.port) +
             "\r\nx-tarnwick-token: secret-token\r\n\r\n");
    // If the connection had stayed open, the icon request just sent would have been answered here.
    EXPECT_EQ(raw.rest().find("HTTP/1.1"), std::string::npos)
        << "a second reply on a refused connection";
  }
  // At the caps themselves the body is read and the command runs.
  auto cl = s.client();
  // Exactly 1 << 20 bytes, the cap itself, must still pass.
  auto raw_ok =
      cl.Post("/ipc/echo_raw", s.auth(), std::string(1 << 20, 'r'), "application/octet-stream");
  EXPECT_EQ(raw_ok->status, 200);
}

TEST(Headless, JsonArgumentsAreLimitedInDepthAndSize) {
  Server s;
  auto c = s.client();
  // The checks after the loop pick cases by index, so the order of this table matters.
  struct Case {
    const char* name;
    std::string body;
    int status;
  } cases[] = {
      {"ten thousand brackets", std::string(10000, '['), 400},
      {"65 levels", std::string(65, '[') + std::string(65, ']'), 400},
      {"64 levels", "{\"year\":2026,\"x\":" + std::string(63, '[') + std::string(63, ']') + "}",
       400},
      {"brackets inside a string", R"({"year":2026,"x":")" + std::string(1000, '[') + "\"}", 400},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.name);
    auto r = c.Post("/ipc/open_pack", s.auth(), cs.body, "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, cs.status);
  }
  // Too deep is "invalid JSON arguments"; the limit itself reaches the command.
  EXPECT_EQ(c.Post("/ipc/open_pack", s.auth(), cases[0].body, "application/json")->body,
            "\"invalid JSON arguments\"");
  EXPECT_EQ(c.Post("/ipc/open_pack", s.auth(), cases[1].body, "application/json")->body,
            "\"invalid JSON arguments\"");
  EXPECT_EQ(c.Post("/ipc/open_pack", s.auth(), cases[2].body, "application/json")->body,
            "\"The pack isn't downloaded yet\"");
  EXPECT_EQ(c.Post("/ipc/open_pack", s.auth(), cases[3].body, "application/json")->body,
            "\"The pack isn't downloaded yet\"");
}

TEST(Headless, ManyRangesGetTheWholeFile) {
  Server s;
  auto c = s.client();
  c.set_default_headers(s.auth());
  auto whole = c.Get("/icon.svg");
  ASSERT_EQ(whole->status, 200);
  std::string many = "bytes=0-";
  // Makes 1001 overlapping ranges, each for the whole file. Answering them one by one would send
  // the file 1001 times, so the reply must be the plain file with 200.
  for (int i = 0; i < 1000; ++i) many += ",0-";
  auto r = c.Get("/icon.svg", {{"Range", many}});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, whole->body);
  auto one = c.Get("/icon.svg", {{"Range", "bytes=2-5"}});
  EXPECT_EQ(one->status, 206);
  // Both ends of a range are included: 2-5 is four bytes starting at offset 2.
  EXPECT_EQ(one->body, whole->body.substr(2, 4));
}

TEST(Headless, AssetsGoOutAsStoredBrotliAndRepliesUncompressed) {
  Server s;
  // The expected bytes come from the same asset table the server uses.
  const AssetTable& table = *s.ctx.assets;
  const AssetRecord* rec = table.find("/icon.svg");
  ASSERT_NE(rec, nullptr);
  auto c = s.client();
  // Otherwise the client would unpack the reply, and the stored bytes could not be compared.
  c.set_decompress(false);
  auto br = c.Get("/icon.svg",
                  {{"x-tarnwick-token", "secret-token"}, {"Accept-Encoding", "gzip, deflate, br"}});
  ASSERT_TRUE(br);
  EXPECT_EQ(br->get_header_value("Content-Encoding"), "br");
  EXPECT_EQ(br->body, std::string(table.stored(*rec)));
  // Vary tells caches to keep the Brotli and the plain form apart.
  EXPECT_EQ(br->get_header_value("Vary"), "Accept-Encoding");

  // "br;q=0" names br in order to rule it out, so finding the letters "br" in the header is not
  // enough.
  for (const char* accept : {"", "gzip", "br;q=0, gzip"}) {
    SCOPED_TRACE(accept);
    auto plain =
        c.Get("/icon.svg", {{"x-tarnwick-token", "secret-token"}, {"Accept-Encoding", accept}});
    EXPECT_EQ(plain->get_header_value("Content-Encoding"), "");
    EXPECT_EQ(plain->body, table.decompress(*rec));
  }
  // Entry pages carry the run's meta tags, so they go out as text; command replies are small and
  // local and are never compressed.
  auto page = c.Get("/", {{"x-tarnwick-token", "secret-token"}, {"Accept-Encoding", "br"}});
  EXPECT_EQ(page->get_header_value("Content-Encoding"), "");
  EXPECT_NE(page->body.find("<meta name=\"tarnwick-ipc\""), std::string::npos);
  auto reply = c.Post("/ipc/library_status",
                      {{"x-tarnwick-token", "secret-token"}, {"Accept-Encoding", "br, gzip"}}, "{}",
                      "application/json");
  EXPECT_EQ(reply->get_header_value("Content-Encoding"), "");
  EXPECT_EQ(reply->body.rfind("{\"active_year\":null", 0), 0u);
}

TEST(Headless, AKeptAliveConnectionServesTwentyRequests) {
  Server s;
  // One socket serves the whole loop. If the server closed it early, reply() would return "" and
  // the status check would fail at that round.
  Raw raw(s.port);
  std::string request =
      "POST /ipc/library_status HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(s.port) +
      "\r\nx-tarnwick-token: secret-token\r\nContent-Type: application/json\r\nContent-Length: "
      "2\r\n\r\n{}";
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(raw.send(request));
    std::string reply = raw.reply();
    ASSERT_EQ(reply.substr(0, 12), "HTTP/1.1 200");
    EXPECT_EQ(body_of(reply).rfind("{\"active_year\"", 0), 0u);
  }
}

TEST(Headless, SlowClientsDoNotHoldBackOthers) {
  Server s;
  // A hundred clients, more than there are workers, that send a header line every half second
  // and never finish: their heads are read by the front, no worker waits on them.
  std::atomic<bool> done{false};
  std::vector<std::unique_ptr<Raw>> slow;
  for (int i = 0; i < 100; ++i) {
    slow.push_back(std::make_unique<Raw>(s.port));
    // No blank line is ever sent, so these heads stay unfinished.
    slow.back()->send("GET / HTTP/1.1\r\n");
  }
  std::thread drip([&] {
    while (!done) {
      for (auto& r : slow) r->send("X-Slow: 1\r\n");
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
  });
  auto c = s.client();
  // If the slow clients did hold the workers, this request would run into the timeout and the
  // result would be empty.
  c.set_read_timeout(20, 0);
  auto r = c.Post("/ipc/library_status", s.auth(), "{}", "application/json");
  // The thread is stopped and joined before the first ASSERT, which may leave the test: destroying
  // a thread that is still joinable ends the process.
  done = true;
  drip.join();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
}

// The resident memory of this process, which runs the server.
std::size_t resident_bytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The kernel gives VmRSS in units of 1024 bytes. If no such line is found the result is 0.
    if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6)) * 1024;
  }
  return 0;
}

// Request line and headers are bounded while they are read: over a limit the connection gets its
// refusal and is closed, whatever else the client still sends.
TEST(Headless, HeadsAreBoundedWhileRead) {
  Server s;
  const std::string host = "Host: 127.0.0.1:" + std::to_string(s.port) + "\r\n";
  // Builds n header lines, X0, X1 and so on, each with a value of width characters.
  auto lines = [](int n, std::size_t width) {
    std::string out;
    for (int i = 0; i < n; ++i)
      out += "X" + std::to_string(i) + ": " + std::string(width, 'y') + "\r\n";
    return out;
  };
  // The Host line counts too: with 100 more it makes 101 lines and gets 431, with 99 it makes 100
  // and passes. The 403 there is just the missing token, which shows that the head was read in
  // full.
  struct Case {
    const char* why;
    std::string head;
    std::string status;
  } cases[] = {
      {"a request line over 8 KiB",
       "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n" + host + "\r\n", "HTTP/1.1 414"},
      {"101 header lines", "GET /icon.svg HTTP/1.1\r\n" + host + lines(100, 1) + "\r\n",
       "HTTP/1.1 431"},
      {"100 header lines", "GET /icon.svg HTTP/1.1\r\n" + host + lines(99, 1) + "\r\n",
       "HTTP/1.1 403"},
      {"over 32 KiB of headers", "GET /icon.svg HTTP/1.1\r\n" + host + lines(40, 1000) + "\r\n",
       "HTTP/1.1 431"},
  };
  for (const auto& c : cases) {
    // A refused connection is closed, so each case opens its own.
    Raw raw(s.port);
    raw.send(c.head);
    EXPECT_EQ(raw.reply().substr(0, 12), c.status) << c.why;
  }

  // A flood of short header lines is cut off after the first 32 KiB: memory stays where it was
  // and a command still answers.
  const std::size_t before = resident_bytes();
  Raw flood(s.port);
  // A block is 8890 bytes, so a server that kept reading would take several thousand of them
  // before the 64 MiB are reached.
  const std::string block = lines(1000, 1);
  std::size_t sent = 0;
  flood.send("GET / HTTP/1.1\r\n" + host);
  while (sent < (std::size_t{64} << 20) && flood.send(block)) sent += block.size();
  // The loop should have ended because send failed on the closed connection, not because
  // everything was delivered.
  EXPECT_LT(sent, std::size_t{64} << 20) << "the server read on";
  const std::size_t after = resident_bytes();
  // The allowance of 32 MiB is half of the flood, so a server that stored what it received would
  // exceed it. Client and server share this process, so both are measured.
  EXPECT_LT(after, before + (std::size_t{32} << 20)) << before << " -> " << after;
  auto r = s.client().Post("/ipc/library_status", s.auth(), "{}", "application/json");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
}

TEST(Headless, ABurstOfAThousandConnectionsLosesNone) {
  rlimit lim{};
  ::getrlimit(RLIMIT_NOFILE, &lim);
  // A process may raise its soft limit up to the hard one by itself. If the limit is still below
  // 1200, the test is skipped.
  if (lim.rlim_cur < 1200 && lim.rlim_max >= 1200) {
    lim.rlim_cur = lim.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &lim);
  }
  if (lim.rlim_cur < 1200) GTEST_SKIP() << "too few file descriptors";
  Server s;
  const int n = 1000;
  // Connection: close makes the server end the connection after its reply, which ends the receive
  // loop below without waiting for the timeout.
  std::string request =
      "POST /ipc/library_status HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(s.port) +
      "\r\nx-tarnwick-token: secret-token\r\nConnection: close\r\nContent-Type: "
      "application/json\r\n"
      "Content-Length: 2\r\n\r\n{}";
  // Every connection is started at once, as a burst of page loads would, and each request is
  // sent as soon as its connection stands; replies are read after that.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(s.port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::vector<pollfd> pending;
  for (int i = 0; i < n; ++i) {
    // On a non-blocking socket connect returns at once with EINPROGRESS, so the thousand attempts
    // start without waiting for one another.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_GE(fd, 0);
    int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ASSERT_TRUE(rc == 0 || errno == EINPROGRESS);
    // A socket becomes writable when its connection attempt has finished.
    pending.push_back(pollfd{fd, POLLOUT, 0});
  }
  std::vector<int> ready;
  while (!pending.empty()) {
    ASSERT_GT(::poll(pending.data(), pending.size(), 30000), 0) << "connections never completed";
    // Sockets without an event yet go into the next poll. One whose attempt failed also reports an
    // event and moves on to ready; it then yields no 200 and is missing from the count.
    std::vector<pollfd> still;
    for (const auto& p : pending) {
      if (p.revents == 0) {
        still.push_back(p);
        continue;
      }
      // Back to blocking mode, so that the send and the later recv wait instead of failing with
      // EAGAIN.
      int flags = ::fcntl(p.fd, F_GETFL);
      ::fcntl(p.fd, F_SETFL, flags & ~O_NONBLOCK);
      ::send(p.fd, request.data(), request.size(), MSG_NOSIGNAL);
      ready.push_back(p.fd);
    }
    pending = std::move(still);
  }
  int answered = 0;
  // Replies are read one connection after another; those not yet reached wait in their socket
  // buffers.
  for (int fd : ready) {
    timeval tv{30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string got;
    char buf[4096];
    ssize_t k;
    while ((k = ::recv(fd, buf, sizeof buf, 0)) > 0) got.append(buf, static_cast<size_t>(k));
    if (got.rfind("HTTP/1.1 200", 0) == 0) ++answered;
    ::close(fd);
  }
  EXPECT_EQ(answered, n);
}

TEST(Headless, SaveBytesWritesARawBodyToTheProposedExportPath) {
  Server s;
  // Set after the server has started, so this relies on the folder being looked up when the
  // command runs.
  ScopedEnv docs("XDG_DOCUMENTS_DIR", (s.dir.path / "docs").string());
  auto c = s.client();
  auto proposed =
      c.Post("/ipc/export_path", s.auth(), R"({"name":"list (1).csv"})", "application/json");
  ASSERT_TRUE(proposed);
  ASSERT_EQ(proposed->status, 200) << proposed->body;
  const std::string path = Json::parse(proposed->body).get<std::string>();
  // The blank and the parentheses are dropped from the proposed name: "list (1).csv" becomes
  // "list1.csv".
  EXPECT_EQ(path, (s.dir.path / "docs" / "Guides" / "list1.csv").string());

  auto headers = s.auth();
  headers.emplace("x-path", path);
  // Five bytes with a NUL among them; the file must hold the same five.
  auto saved =
      c.Post("/ipc/save_bytes", headers, std::string("a,b\0c", 5), "application/octet-stream");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->status, 200) << saved->body;
  EXPECT_EQ(saved->body, "null");
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("a,b\0c", 5));

  auto outside = s.auth();
  // Decodes to /tmp/x.csv, which lies outside the export folder and was not chosen in a dialog.
  outside.emplace("x-path", "%2Ftmp%2Fx.csv");
  auto refused = c.Post("/ipc/save_bytes", outside, "x", "application/octet-stream");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 400);
  EXPECT_EQ(
      refused->body,
      "\"A file can only be saved where you chose in a save dialog or inside the export folder\"");
}

TEST(Headless, FramesAreTakenOnlyWithAFolderAndTheTokenUnderSafeNames) {
  // The first three bytes are the start of a JPEG file. The blank after \xE0 matters: a letter f
  // directly behind it would be read as another digit of the escape.
  const std::string jpeg = "\xFF\xD8\xFF\xE0 frame bytes";
  // Counts files and folders at any depth; a folder that does not exist counts as 0.
  auto stored = [](const std::filesystem::path& dir) {
    std::size_t n = 0;
    if (std::filesystem::exists(dir))
      for ([[maybe_unused]] auto& e : std::filesystem::recursive_directory_iterator(dir)) ++n;
    return n;
  };

  // Started without a frames folder, so the route answers 404 even with the right token.
  Server plain;
  auto absent = plain.client().Post("/api/frame?shot=a&i=0", plain.auth(), jpeg, "image/jpeg");
  ASSERT_TRUE(absent);
  EXPECT_EQ(absent->status, 404);

  TempDir out;
  const auto frames = out.path / "frames";
  Server s(frames);
  auto c = s.client();
  struct Case {
    std::string query;
    bool token;
    std::string body;
    int status;
  };
  // A shot name must not be empty, start with a dot or contain a slash, encoded or not, and must
  // be given once. The index is plain digits from 0 to 9999, so "1e3" is refused, and the body has
  // to look like a JPEG: "GIF89a" is not taken.
  const Case refused[] = {
      {"shot=aframe-mtn&i=0", false, jpeg, 403}, {"shot=../x&i=0", true, jpeg, 400},
      {"shot=..&i=0", true, jpeg, 400},          {"shot=.hidden&i=0", true, jpeg, 400},
      {"shot=a%2Fb&i=0", true, jpeg, 400},       {"shot=&i=0", true, jpeg, 400},
      {"shot=a&i=10000", true, jpeg, 400},       {"shot=a&i=-1", true, jpeg, 400},
      {"shot=a&i=1e3", true, jpeg, 400},         {"shot=a&shot=b&i=1", true, jpeg, 400},
      {"shot=a&i=0", true, "GIF89a", 400},
  };
  for (const auto& k : refused) {
    auto r = c.Post("/api/frame?" + k.query, k.token ? s.auth() : httplib::Headers{}, k.body,
                    "image/jpeg");
    ASSERT_TRUE(r) << k.query;
    EXPECT_EQ(r->status, k.status) << k.query;
  }
  EXPECT_EQ(stored(frames), 0U);
  // "../x" taken from the frames folder would have landed here.
  EXPECT_EQ(stored(out.path / "x"), 0U);

  auto get = c.Get("/api/frame?shot=a&i=0", s.auth());
  ASSERT_TRUE(get);
  EXPECT_EQ(get->status, 405);

  // A dot inside the name is allowed, and the two indexes are the ends of the range.
  for (const char* query : {"shot=pre.aframe-mtn&i=0", "shot=pre.aframe-mtn&i=9999"}) {
    auto ok = c.Post(std::string("/api/frame?") + query, s.auth(), jpeg, "image/jpeg");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 204) << ok->body;
  }
  for (int i : {0, 9999}) {
    // frame_file gives the path for a shot and an index, and the bytes there must equal the posted
    // body.
    std::ifstream in(frame_file(frames, "pre.aframe-mtn", i), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), jpeg) << i;
  }
  // Two frames and their folder; no temporary file is left beside them.
  EXPECT_EQ(stored(frames), 3U);
}
