#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "fixture_pack.hpp"
#include "tw/headless.hpp"

using namespace tw;
using namespace tw::testing;

namespace {

struct Server {
  TempDir dir;
  AppState state{dir.path, std::nullopt};
  CommandTable table{state};
  AppContext ctx = generate_context();
  HeadlessServer server{ctx, table, HeadlessOptions{0, "secret-token", 1 << 20}};
  std::thread thread;
  int port = 0;

  Server() {
    register_commands(table);
    table.add("echo_raw", Runs::Dispatch, [](AppState&, const Request& r) {
      if (!r.raw) return Response::failure("expected raw bytes");
      return Response::raw_bytes(r.body + "|" + r.header("x-path").value_or("-"));
    });
    port = *server.bind();
    thread = std::thread([this] { server.serve(); });
    httplib::Client probe("127.0.0.1", port);
    for (int i = 0; i < 200 && !probe.Get("/icon.svg"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ~Server() {
    server.stop();
    thread.join();
  }
  httplib::Client client() const { return httplib::Client("127.0.0.1", port); }
  httplib::Headers auth() const { return {{"x-tarnwick-token", "secret-token"}}; }
};

}  // namespace

TEST(Headless, CommandsNeedTheToken) {
  Server s;
  auto c = s.client();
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
  auto unknown = c.Post("/ipc/Open_Pack", s.auth(), "{}", "application/json");
  EXPECT_EQ(unknown->status, 404);
  EXPECT_EQ(unknown->body, "\"Command Open_Pack not found\"");

  write_bytes(s.dir.path / "packs" / "us-2026.twpack", minimal_pack(1, 2, 3));
  auto ok = c.Post("/ipc/open_pack", s.auth(), R"({"year":2026})", "application/json");
  EXPECT_EQ(ok->status, 200);
  EXPECT_EQ(ok->body, R"({"counts":{"cities":3,"counties":2,"states":1},"year":2026})");

  auto bad_json = c.Post("/ipc/open_pack", s.auth(), "{year", "application/json");
  EXPECT_EQ(bad_json->status, 400);

  auto raw_headers = s.auth();
  // Header values reach commands as sent; decoding them is the command's business.
  raw_headers.emplace("x-path", "%2Ftmp%2F100%25%20%C3%A9");
  auto raw = c.Post("/ipc/echo_raw", raw_headers, std::string("a\0b", 3), "application/octet-stream");
  EXPECT_EQ(raw->status, 200);
  EXPECT_EQ(raw->body, std::string("a\0b|/tmp/100%25 %C3%A9", 22));
  auto raw_as_json = c.Post("/ipc/echo_raw", s.auth(), "{}", "application/json");
  EXPECT_EQ(raw_as_json->body, "\"expected raw bytes\"");
}

TEST(Headless, RefusesForeignHosts) {
  Server s;
  auto c = s.client();
  for (std::string host : std::vector<std::string>{"evil.example:" + std::to_string(s.port), "127.0.0.1:1", "localhost",
                           "127.0.0.1.evil.example:" + std::to_string(s.port)}) {
    auto r = c.Get("/", {{"Host", host}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 403) << host;
    auto p = c.Post("/ipc/open_pack", {{"Host", host}, {"x-tarnwick-token", "secret-token"}}, "{}", "application/json");
    EXPECT_EQ(p->status, 403) << host;
  }
  auto ok = c.Get("/", {{"Host", "localhost:" + std::to_string(s.port)}});
  EXPECT_EQ(ok->status, 200);
}

TEST(Headless, ServesPagesWithTheBridgeAndPolicy) {
  Server s;
  auto c = s.client();
  auto page = c.Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type").rfind("text/html", 0), 0u);
  EXPECT_NE(page->body.find("<meta name=\"tarnwick-token\" content=\"secret-token\">"), std::string::npos);
  EXPECT_NE(page->body.find("<meta name=\"tarnwick-ipc\" content=\"/ipc/\">"), std::string::npos);
  EXPECT_NE(page->get_header_value("Content-Security-Policy").find("'sha256-"), std::string::npos);
  EXPECT_EQ(page->get_header_value("X-Frame-Options"), "DENY");

  auto missing = c.Get("/nope.png");
  EXPECT_EQ(missing->status, 200);
  EXPECT_EQ(missing->get_header_value("Content-Type").rfind("text/html", 0), 0u);
  auto icon = c.Get("/icon.svg");
  EXPECT_EQ(icon->get_header_value("Content-Type"), "image/svg+xml");
  EXPECT_EQ(icon->get_header_value("Content-Security-Policy"), "");
}

TEST(Headless, InjectsMetaRightAfterHead) {
  EXPECT_EQ(inject_bridge_meta("<html><head><title>x</title></head></html>", "t"),
            "<html><head><meta name=\"tarnwick-ipc\" content=\"/ipc/\"><meta name=\"tarnwick-token\" "
            "content=\"t\"><title>x</title></head></html>");
  EXPECT_NE(inject_bridge_meta("<head>", "a\"><script>&").find("content=\"a&quot;&gt;&lt;script&gt;&amp;\">"),
            std::string::npos);
}

TEST(Headless, PagesNameTheServiceAndTheirPolicyAllowsIt) {
  // The page calls the address the native side calls: TARNWICK_API when set.
  ScopedEnv api("TARNWICK_API", "http://127.0.0.1:4123");
  Server s;
  auto c = s.client();
  auto page = c.Get("/index.html");
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find("<meta name=\"tarnwick-api\" content=\"http://127.0.0.1:4123\">"), std::string::npos);
  EXPECT_NE(page->get_header_value("Content-Security-Policy").find("https: http://127.0.0.1:4123;"), std::string::npos)
      << page->get_header_value("Content-Security-Policy");
  EXPECT_EQ(inject_service_meta("<head>", "http://x/\"><script>"),
            "<head><meta name=\"tarnwick-api\" content=\"http://x/&quot;&gt;&lt;script&gt;\">");
}
