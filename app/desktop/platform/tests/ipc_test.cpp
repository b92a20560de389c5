/*
 * Covers the plain functions between the page and the desktop shell: command names and page
 * addresses, requests, answers, byte ranges, opener commands and window placement. Most tests run
 * a table of inputs through one function and compare the result with the row. The requests and
 * answers are built in memory, so neither a window nor a web view is started.
 */
#include "tw/platform/ipc.hpp"

#include <gtest/gtest.h>

#include "tw/platform/window.hpp"

using namespace tw::platform;

TEST(IpcAddress, CommandNamesAndTheAppOrigin) {
  struct Case {
    const char* uri;
    std::optional<std::string> name;
  } cases[] = {
      {"ipc://localhost/library_status", "library_status"},
      {"ipc://localhost/open_pack?x=1", "open_pack"},
      {"ipc://localhost/shell%3Aversion", "shell:version"},
      {"ipc://localhost/Open_Pack", "Open_Pack"},  // case is kept; the table decides
      {"ipc://localhost/", std::nullopt},
      {"ipc://localhost", std::nullopt},
      {"ipc://otherhost/library_status", std::nullopt},
      {"ipc://localhost/a/b", std::nullopt},
      {"ipc://localhost/a%2Fb", std::nullopt},
      {"ipc://localhost/a%00", std::nullopt},
      {"ipc://localhost/a%4", std::nullopt},
      {"ipc://localhost/a%zz", std::nullopt},
      {"tarnwick://localhost/library_status", std::nullopt},
  };
  // An empty optional in the table means the address names no command. The escaped forms matter:
  // "shell%3Aversion" decodes to a usable name, while "a%2Fb" is refused just as "a/b" is, so
  // escaping a slash gains nothing.
  for (const auto& c : cases) EXPECT_EQ(ipc_command_name(c.uri), c.name) << c.uri;

  EXPECT_TRUE(is_app_url("tarnwick://localhost/index.html"));
  EXPECT_TRUE(is_app_url("tarnwick://localhost"));
  EXPECT_FALSE(is_app_url("tarnwick://localhost.evil/index.html"));
  EXPECT_FALSE(is_app_url("tarnwick://other/index.html"));
  EXPECT_FALSE(is_app_url("https://localhost/index.html"));
}

TEST(IpcRequest, JsonArgumentsOrRawBodyWithLowerCaseHeaders) {
  auto r = make_request("open_pack", "application/json", {{"Content-Type", "application/json"}},
                        R"({"year":2026})");
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->raw);
  EXPECT_EQ(r->name, "open_pack");
  EXPECT_EQ(r->args, tw::Json({{"year", 2026}}));
  // The header was given as "Content-Type"; looking it up in lower case works because names are
  // lowered when the request is made.
  EXPECT_EQ(r->header("content-type"), "application/json");

  // An empty body with no content type gives an empty argument object and not a parse error, so a
  // command without arguments can be called with nothing at all.
  auto empty = make_request("library_status", "", {}, "");
  ASSERT_TRUE(empty);
  EXPECT_FALSE(empty->raw);
  EXPECT_TRUE(empty->args.is_object() && empty->args.empty());

  // The length is given because the first byte is a NUL, which would otherwise end the text at
  // once and leave an empty body.
  std::string bytes("\x00\x01\xff", 3);
  auto raw =
      make_request("save_bytes", "application/octet-stream", {{"X-Path", "%2Ftmp%2Fa.pdf"}}, bytes);
  ASSERT_TRUE(raw);
  EXPECT_TRUE(raw->raw);
  EXPECT_EQ(raw->body, bytes);
  EXPECT_EQ(raw->header("x-path"), "%2Ftmp%2Fa.pdf");

  // The charset parameter must not turn this into a raw request. The body is not valid JSON, so
  // the failure also shows that it was parsed.
  auto bad = make_request("open_pack", "application/json; charset=utf-8", {}, "{year:");
  ASSERT_FALSE(bad);
  auto answer = failure_answer(bad.error());
  EXPECT_EQ(answer.status, 400);
  EXPECT_EQ(answer.body, "\"invalid JSON arguments\"");
  EXPECT_EQ(answer.error_code, "invalid_args");
}

TEST(IpcAnswer, SameRepliesAsTheHeadlessServer) {
  auto ok = answer_of(tw::Response::success(tw::Json{{"year", 2026}, {"counts", {{"states", 1}}}}));
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.content_type, "application/json");
  EXPECT_EQ(ok.body, R"({"counts":{"states":1},"year":2026})");  // keys sorted

  // With the explicit length of 4 the trailing NUL is part of the body, which has to come back
  // byte for byte.
  auto raw = answer_of(tw::Response::raw_bytes(std::string("AAC\0", 4)));
  EXPECT_EQ(raw.status, 200);
  EXPECT_EQ(raw.content_type, "application/octet-stream");
  EXPECT_EQ(raw.body, std::string("AAC\0", 4));

  EXPECT_EQ(ok.error_code, "");

  // A failure's code travels beside its text; the body is the text alone, code or not.
  struct Case {
    tw::Response res;
    std::string body;
    std::string code;
  } failures[] = {
      {tw::Response::from(tw::Error("No data pack is open").coded("no_pack")),
       "\"No data pack is open\"", "no_pack"},
      {tw::Response::from(tw::Error("inner").coded("no_pack").context("Outer sentence")),
       "\"Outer sentence\"", "no_pack"},
      {tw::Response::failure("No data pack is open"), "\"No data pack is open\"", ""},
  };
  // Adding context changes the text that is sent but keeps the inner code: "inner" with code
  // no_pack and an outer sentence answers with the outer sentence and still no_pack. A failure
  // without a code gives an empty one.
  for (const auto& c : failures) {
    auto fail = answer_of(c.res);
    EXPECT_EQ(fail.status, 400) << c.body;
    EXPECT_EQ(fail.body, c.body);
    EXPECT_EQ(fail.error_code, c.code) << c.body;
  }

  // The name is repeated in the case it was asked for, and an unknown command answers 404 where a
  // failed one answers 400.
  auto missing = not_found_answer("Open_Pack");
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.body, "\"Command Open_Pack not found\"");
  EXPECT_EQ(missing.error_code, "not_found");
}

TEST(Opener, ArgumentListsWithoutAShell) {
  // The address stays one list element, so "&" and "$(x)" reach the program as plain text. The
  // flag picks the program: gio for an address, xdg-open for a path, whose blank needs no quoting
  // either.
  EXPECT_EQ(opener_argv("https://example.com/?a=1&b=$(x)", true),
            (std::vector<std::string>{"gio", "open", "https://example.com/?a=1&b=$(x)"}));
  EXPECT_EQ(opener_argv("/data/guides/a b.pdf", false),
            (std::vector<std::string>{"xdg-open", "/data/guides/a b.pdf"}));
}

// The expected sizes are 94 % of the monitor's width and 90 % of its height, centred, with floors
// of 1100 × 700. For 1440 × 900 that is 1354 × 810 at x = (1440 - 1354) / 2 = 43 and y = (900 -
// 810) / 2 = 45. On 1024 × 768 centring would give x = -38, which becomes 0. The second monitor
// adds its own origin: 1920 + 43 = 1963. The scale changes nothing, as the geometry is already in
// logical pixels.
TEST(WindowFit, PlacementOnMonitorsOfCommonSizes) {
  struct Case {
    MonitorGeometry monitor;
    std::optional<WindowPlacement> place;
  } cases[] = {
      {{0, 0, 1920, 1080, 1}, std::nullopt},
      {{0, 0, 1512, 982, 1}, std::nullopt},
      {{0, 0, 1440, 900, 1}, WindowPlacement{43, 45, 1354, 810}},  // 1353.6 × 810
      {{0, 0, 1440, 900, 2}, WindowPlacement{43, 45, 1354, 810}},  // 2880 × 1800 at scale 2
      {{0, 0, 1280, 800, 1}, WindowPlacement{38, 40, 1203, 720}},  // 1203.2 × 720
      {{0, 0, 1024, 768, 1}, WindowPlacement{0, 34, 1100, 700}},   // floors win; left edge kept
      {{1920, 0, 1440, 900, 1}, WindowPlacement{1963, 45, 1354, 810}},  // a second monitor
      {{0, 0, 0, 0, 1}, std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = placement_for(c.monitor);
    ASSERT_EQ(got.has_value(), c.place.has_value()) << c.monitor.width << "x" << c.monitor.height;
    // The assertion above has made both sides agree, so past this point the row has a placement to
    // read.
    if (!got) continue;
    EXPECT_EQ(got->width, c.place->width);
    EXPECT_EQ(got->height, c.place->height);
    EXPECT_EQ(got->x, c.place->x);
    EXPECT_EQ(got->y, c.place->y);
  }
}

// Both ends are inclusive, so the last byte of a 100-byte body is 99. A suffix counts from the
// end: "bytes=-10" starts at 100 - 10 = 90. A well-formed range that selects no byte is
// unsatisfiable, while a header that is malformed or not supported falls back to the whole body.
TEST(IpcRange, SingleByteRangesAreServedAsSlices) {
  struct Case {
    const char* header;
    std::size_t size;
    RangeAnswer kind;
    std::size_t first, last;
  } cases[] = {
      {"bytes=0-9", 100, RangeAnswer::Partial, 0, 9},
      {"bytes=90-", 100, RangeAnswer::Partial, 90, 99},
      {"bytes=-10", 100, RangeAnswer::Partial, 90, 99},
      {"bytes=-500", 100, RangeAnswer::Partial, 0, 99},     // a suffix longer than the body
      {"bytes=50-500", 100, RangeAnswer::Partial, 50, 99},  // an end past the body is cut
      {" bytes=1-1 ", 100, RangeAnswer::Partial, 1, 1},
      {"bytes=100-", 100, RangeAnswer::Unsatisfiable, 0, 0},
      {"bytes=-0", 100, RangeAnswer::Unsatisfiable, 0, 0},
      {"bytes=0-", 0, RangeAnswer::Unsatisfiable, 0, 0},
      {"bytes=9-0", 100, RangeAnswer::Whole, 0, 0},      // reversed: ignored
      {"bytes=0-1,5-6", 100, RangeAnswer::Whole, 0, 0},  // several ranges: whole body
      {"items=0-1", 100, RangeAnswer::Whole, 0, 0},
      {"bytes=a-b", 100, RangeAnswer::Whole, 0, 0},
      {"", 100, RangeAnswer::Whole, 0, 0},
  };
  for (const auto& c : cases) {
    ByteRange r;
    EXPECT_EQ(parse_range(c.header, c.size, r), c.kind) << c.header;
    // The positions mean something for a partial answer only; the zeros in the other rows are
    // fillers and are not compared.
    if (c.kind == RangeAnswer::Partial) {
      EXPECT_EQ(r.first, c.first) << c.header;
      EXPECT_EQ(r.last, c.last) << c.header;
    }
  }
}
