/*
 * Checks how the command table finds, runs and answers commands, and how errors travel into
 * replies. The Table fixture registers the real commands over a temporary data directory, while
 * the concurrency test registers small handlers of its own to control when they finish. The error
 * tests fix which parts of an error reach the caller: the outermost message and the code, with the
 * causes kept for the chain.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "fixture_pack.hpp"
#include "tw/commands.hpp"

using namespace tw;
using namespace tw::testing;

namespace {

Request req(std::string name, Json args = Json::object()) {
  Request r;
  r.name = std::move(name);
  r.args = std::move(args);
  return r;
}

// The order of the members matters: the table refers to the state and the state uses the
// directory, so destruction in reverse order takes the table down first and the directory last.
struct Table {
  TempDir dir;
  AppState state{dir.path, std::nullopt};
  CommandTable table{state};
  Table() { register_commands(table); }
};

}  // namespace

TEST(CommandTable, NamesMatchExactly) {
  Table t;
  for (const char* name : {"Open_Pack", "OPEN_PACK", "open_pack ", "openPack", ""}) {
    Response r = t.table.call(req(name, {{"year", 2026}}));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, std::string("Command ") + name + " not found");
    EXPECT_EQ(r.code, "not_found");
  }
  Request unknown = req("Open_Pack");
  unknown.body = "kept";
  EXPECT_FALSE(
      t.table.dispatch(unknown, [](Response) { FAIL() << "an unknown command must not reply"; }));
  // A refused dispatch leaves the request whole, not moved from, so the caller can still use its
  // name and body.
  EXPECT_EQ(unknown.name, "Open_Pack");
  EXPECT_EQ(unknown.body, "kept");
}

TEST(CommandTable, YearArgumentIsAnIntegerFrom0To65535) {
  Table t;
  // The three numbers are the states, counties and cities that the successful open reports below.
  write_bytes(t.dir.path / "packs" / "us-2026.twpack", minimal_pack(1, 2, 3));
  const std::string arg_error =
      "invalid args `year` for command `open_pack`: expected an integer from 0 to 65535";
  struct Case {
    Json args;
    std::string error;  // empty: opens
    std::string code;   // argument errors are coded; a missing pack file is of no particular kind
  } cases[] = {
      {{{"year", "2026"}}, arg_error, "invalid_args"},
      {{{"year", 2026.5}}, arg_error, "invalid_args"},
      {{{"year", -1}}, arg_error, "invalid_args"},
      {{{"year", 70000}}, arg_error, "invalid_args"},
      {{{"year", nullptr}}, arg_error, "invalid_args"},
      {Json::object(), "invalid args `year` for command `open_pack`: missing required key year",
       "invalid_args"},
      {{{"year", 2025}}, "The pack isn't downloaded yet", ""},
      {{{"year", 2026}}, "", ""},
  };
  // The valid year comes last. 2025 passes the argument check and fails only at the file, which is
  // why its error has no code.
  for (const auto& c : cases) {
    Response r = t.table.call(req("open_pack", c.args));
    if (c.error.empty()) {
      ASSERT_TRUE(r.ok) << r.error;
      EXPECT_EQ(r.value.dump(), R"({"counts":{"cities":3,"counties":2,"states":1},"year":2026})");
    } else {
      EXPECT_FALSE(r.ok) << c.args.dump();
      EXPECT_EQ(r.error, c.error) << c.args.dump();
      EXPECT_EQ(r.code, c.code) << c.args.dump();
    }
  }
  // An argument error does not run the command: the pack opened above is still the only one.
  std::lock_guard lock(t.state.pack_mutex);
  EXPECT_EQ(t.state.pack->year, 2026);
}

TEST(CommandTable, TasksAlwaysReplyAndRunConcurrently) {
  TempDir dir;
  AppState state(dir.path, std::nullopt);
  // Two workers are needed: the slow task occupies one until the gate opens, which leaves the
  // other for "throws".
  CommandTable table(state, 2);
  std::promise<void> release;
  // A shared_future can be copied, so the handler holds its own copy and may wait on it each time
  // it runs.
  std::shared_future<void> gate = release.get_future().share();
  table.add("slow", Runs::Task, [gate](AppState&, const Request&) {
    gate.wait();
    return Response::success("slow done");
  });
  table.add("throws", Runs::Task, [](AppState&, const Request&) -> Response {
    throw std::runtime_error("the task broke");
  });
  table.add("fails", Runs::Dispatch, [](AppState&, const Request&) {
    return Response::from(Error("outer").context("Top sentence"));
  });

  std::promise<Response> slow_reply;
  Request slow = req("slow");
  ASSERT_TRUE(table.dispatch(slow, [&](Response r) { slow_reply.set_value(std::move(r)); }));
  // The slow task holds one worker; the others still answer.
  Response thrown = table.call(req("throws"));
  EXPECT_FALSE(thrown.ok);
  EXPECT_EQ(thrown.error, "the task broke");
  Response failed = table.call(req("fails"));
  EXPECT_EQ(failed.error, "Top sentence");
  // The gate has to open before the wait on the slow reply, or the test would hang. That wait also
  // keeps slow_reply, which the callback holds by reference, alive until it has been set.
  release.set_value();
  Response done = slow_reply.get_future().get();
  EXPECT_TRUE(done.ok);
  EXPECT_EQ(done.value, "slow done");
}

TEST(ErrorConvention, OnlyTheOutermostMessageIsShown) {
  Error e =
      Error("No such file or directory (os error 2)").context("The pack isn't downloaded yet");
  EXPECT_EQ(err(e), "The pack isn't downloaded yet");
  EXPECT_EQ(e.chain(), "The pack isn't downloaded yet: No such file or directory (os error 2)");
  Error deeper = e.context("outer");
  // Three messages make two causes, because the outermost message is not counted among them.
  ASSERT_EQ(deeper.causes().size(), 2u);
  EXPECT_EQ(deeper.chain(),
            "outer: The pack isn't downloaded yet: No such file or directory (os error 2)");
}

TEST(ErrorConvention, ACodeSurvivesContextAndReachesTheReply) {
  Error coded = Error("No data pack is open").coded("no_pack");
  // Context replaces the message that is shown but keeps the code, so a page can react to
  // "no_pack" whatever sentence is wrapped around it.
  Error wrapped = coded.context("Couldn't read the county");
  EXPECT_EQ(err(wrapped), "Couldn't read the county");
  EXPECT_EQ(wrapped.code(), "no_pack");
  EXPECT_EQ(Error("plain").code(), "");
  Response r = Response::from(Result<int>(wrapped));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "Couldn't read the county");
  EXPECT_EQ(r.code, "no_pack");
}

TEST(ErrorConvention, ObjectsCarrySortedKeys) {
  Json v = {{"year", 1}, {"counts", 2}, {"Zeta", 3}, {"_x", 4}, {"\xc3\xa9", 5}};
  // Keys sort by their bytes: "Z" is 0x5A, "_" is 0x5F, the lower-case letters follow from 0x61,
  // and the UTF-8 "é" starts with 0xC3 and so comes last.
  EXPECT_EQ(v.dump(), "{\"Zeta\":3,\"_x\":4,\"counts\":2,\"year\":1,\"\xc3\xa9\":5}");
}
