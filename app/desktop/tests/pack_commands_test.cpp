// library_status, open_pack, import_pack_file and restore_previous_pack through the command
// table.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <future>
#include <mutex>

#include "fixture_pack.hpp"
#include "tw/commands.hpp"
#include "tw/service_client.hpp"

using namespace tw;
using namespace tw::testing;
namespace fs = std::filesystem;

namespace {

// Each test gets a fresh folder, state and command table. The order of the members counts: state
// puts its data folder under dir, and table is built on state, so both must come after what they
// use and are destroyed before it. The status answers repeat the address set in api.
class PackCommands : public ::testing::Test {
 protected:
  ScopedEnv api{"TARNWICK_API", "http://127.0.0.1:1"};
  TempDir dir;
  AppState state{dir.path / "data", std::nullopt};
  CommandTable table{state};

  void SetUp() override { register_commands(table); }

  // Goes through table.call as a named request, so the tests also cover how arguments are read and
  // how errors are worded. The default is an empty object, which makes a call without arguments
  // fail on the missing key.
  Response run(const std::string& name, Json args = Json::object()) {
    Request req;
    req.name = name;
    req.args = std::move(args);
    return table.call(std::move(req));
  }
  // Compares as text: the expected strings pin the alphabetical order of the keys as well as their
  // values.
  std::string status() { return run("library_status").value.dump(); }
  // Puts a file outside the data folder, as one a user picks would be. Using the same name again
  // overwrites the earlier file.
  fs::path chosen(const std::string& name, const std::string& bytes) {
    fs::path p = dir.path / "chosen" / name;
    write_bytes(p, bytes);
    return p;
  }
  // A missing file becomes a marker text, so a comparison fails with something readable instead of
  // dereferencing an empty result.
  std::string installed(std::uint16_t year) {
    auto r = read_file(pack_path(state, year));
    return r ? *r : std::string("<missing>");
  }
  std::string previous(std::uint16_t year) {
    auto r = read_file(previous_pack_path(state, year));
    return r ? *r : std::string("<missing>");
  }
};

}  // namespace

// Takes the state from no pack to the free pack to a year pack. The free pack sets only the free
// flag: active_year stays null although its meta table says 2026, and installed stays false
// because no year pack has been written to the packs folder.
TEST_F(PackCommands, LibraryStatusFollowsTheOpenPack) {
  EXPECT_EQ(
      status(),
      R"({"active_year":null,"free":false,"packs":[{"installed":false,"pack_id":"us-2026","previous":false,"year":2026}],)"
      R"("server":"http://127.0.0.1:1"})");

  state.free_pack = dir.path / "free-2026.sqlite";
  write_bytes(*state.free_pack, minimal_pack(1, 1, 1, "'2026'"));
  ASSERT_TRUE(open_free(state).ok());
  EXPECT_EQ(
      status(),
      R"({"active_year":null,"free":true,"packs":[{"installed":false,"pack_id":"us-2026","previous":false,"year":2026}],)"
      R"("server":"http://127.0.0.1:1"})");

  // The arguments of minimal_pack are the row counts of states, counties and cities, in that
  // order. Three different numbers make a mix-up visible in the answer.
  write_bytes(pack_path(state, 2026), minimal_pack(1, 2, 3));
  auto opened = run("open_pack", {{"year", 2026}});
  ASSERT_TRUE(opened.ok) << opened.error;
  EXPECT_EQ(opened.value.dump(), R"({"counts":{"cities":3,"counties":2,"states":1},"year":2026})");
  EXPECT_EQ(
      status(),
      R"({"active_year":2026,"free":false,"packs":[{"installed":true,"pack_id":"us-2026","previous":false,"year":2026}],)"
      R"("server":"http://127.0.0.1:1"})");
}

// A pack query may hold the serial worker and the pack lock until its deadline (seconds); the
// Library's status needs neither and answers meanwhile. Both are held here until it answers, so
// a status that waited for either would not answer while they are held.
TEST_F(PackCommands, LibraryStatusAnswersWhileAPackQueryRuns) {
  write_bytes(pack_path(state, 2026), minimal_pack(1, 2, 3));
  ASSERT_TRUE(run("open_pack", {{"year", 2026}}).ok);
  std::promise<void> release;
  std::promise<void> holding;
  // Takes the lock, reports that through holding and then blocks until release is set. It captures
  // both promises by reference, so the test may not leave this scope before the command has ended.
  table.add("hold_the_pack", Runs::Dispatch, [&](AppState& s, const Request&) {
    std::lock_guard lock(s.pack_mutex);
    holding.set_value();
    release.get_future().wait();
    return Response::success(nullptr);
  });
  Request hold;
  hold.name = "hold_the_pack";
  std::promise<void> held_done;
  ASSERT_TRUE(table.dispatch(hold, [&](Response) { held_done.set_value(); }));
  // Without this wait the status could be answered before the lock is taken, and the test would
  // prove nothing.
  holding.get_future().wait();
  // Runs on a thread of its own so that a status that blocks can be timed; called directly, it
  // would hang the test.
  auto answer = std::async(std::launch::async, [this] { return run("library_status"); });
  // The outcome is only stored here. A fatal assertion at this point would leave the test while
  // the command still holds the lock and uses the local promises, so release and held_done come
  // first.
  const bool answered = answer.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  release.set_value();
  held_done.get_future().wait();
  ASSERT_TRUE(answered);
  EXPECT_EQ(answer.get().value["active_year"], 2026);
}

TEST_F(PackCommands, LibraryStatusReportsTheServiceAddressVerbatim) {
  // Overrides the address from the fixture after the commands were registered, so the value has to
  // be read at the time of the call. The closing slash must survive.
  ScopedEnv env("TARNWICK_API", "http://localhost:8123/");
  EXPECT_EQ(run("library_status").value["server"], "http://localhost:8123/");
}

TEST_F(PackCommands, OpenPackOfAMissingYearKeepsTheOpenPack) {
  write_bytes(pack_path(state, 2025), minimal_pack(1, 1, 1));
  ASSERT_TRUE(run("open_pack", {{"year", 2025}}).ok);
  auto missing = run("open_pack", {{"year", 2026}});
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.error, "The pack isn't downloaded yet");
  EXPECT_EQ(run("library_status").value["active_year"], 2025);
}

// The year comes from the meta table, since the name my.sqlite carries none. The status then shows
// 2025 as active while its list still holds only 2026, which is not installed.
TEST_F(PackCommands, ImportInstallsUnderTheMetaYearAndOpensIt) {
  const std::string image = minimal_pack(2, 3, 4, "'2025'");
  auto r = run("import_pack_file", {{"packPath", chosen("my.sqlite", image).string()}});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.value.dump(), R"({"counts":{"cities":4,"counties":3,"states":2},"year":2025})");
  EXPECT_EQ(installed(2025), image);
  EXPECT_EQ(
      status(),
      R"({"active_year":2025,"free":false,"packs":[{"installed":false,"pack_id":"us-2026","previous":false,"year":2026}],)"
      R"("server":"http://127.0.0.1:1"})");
  // Only the pack itself lands in the packs folder.
  std::vector<std::string> names;
  // The comparison with a list of one name also fails on a leftover temporary file.
  for (const auto& e : fs::directory_iterator(state.data_dir / "packs"))
    names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"us-2025.twpack"});

  // Importing again, now a different file of the same year, replaces the copy and reopens it.
  const std::string again = minimal_pack(7, 3, 4, "'2025'");
  // The file on disk alone would not show a reopening; the count of 7 states in the answer comes
  // from the new image.
  auto r2 = run("import_pack_file", {{"packPath", chosen("my.sqlite", again).string()}});
  ASSERT_TRUE(r2.ok) << r2.error;
  EXPECT_EQ(r2.value["counts"]["states"], 7);
  EXPECT_EQ(installed(2025), again);
}

TEST_F(PackCommands, ImportTakesTheYearByTheMetaRule) {
  // The values are SQL literals, and nullopt writes no year row. A plus sign and leading zeros are
  // accepted, so '02025' gives 2025. A trailing space, an empty text, a negative number or one
  // above 65535 falls back to 2026. '0' is in range and stays 0.
  const std::pair<std::optional<std::string>, int> cases[] = {
      {"'2025'", 2025},  {"'+2025'", 2025}, {"'02025'", 2025}, {"'2025 '", 2026},    {"''", 2026},
      {"'65536'", 2026}, {"'-1'", 2026},    {"'0'", 0},        {std::nullopt, 2026},
  };
  for (const auto& [value, year] : cases) {
    SCOPED_TRACE(value.value_or("no meta row"));
    auto r = run("import_pack_file",
                 {{"packPath", chosen("p.sqlite", minimal_pack(1, 1, 1, value)).string()}});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.value["year"], year);
    EXPECT_TRUE(fs::exists(pack_path(state, static_cast<std::uint16_t>(year))));
  }
  // The guides read every meta value as text: a year stored as a number, or no meta table at all,
  // is no pack to install.
  auto number = run("import_pack_file",
                    {{"packPath", chosen("y.sqlite", minimal_pack(1, 1, 1, "2025")).string()}});
  // Without the quotes the literal is stored as a number. Import refuses that, whereas opening a
  // free pack with the same value falls back to 2026.
  EXPECT_EQ(number.error, "The pack's meta table has a value that is not text");
  auto no_meta = run("import_pack_file",
                     {{"packPath", chosen("n.sqlite", image_from_sql(minimal_schema())).string()}});
  EXPECT_EQ(no_meta.error, "no such table: meta");
}

// A good 2026 pack is installed and open before the bad files are tried, so every refusal can be
// checked against both the bytes on disk and the open year.
TEST_F(PackCommands, ImportRefusesBadFilesBeforeWritingAnything) {
  const std::string good = minimal_pack(1, 2, 3, "'2026'");
  write_bytes(pack_path(state, 2026), good);
  ASSERT_TRUE(run("open_pack", {{"year", 2026}}).ok);

  fs::path fifo = dir.path / "chosen" / "fifo";
  fs::create_directories(fifo.parent_path());
  // Opening a pipe for reading normally blocks until a writer appears, and there is none here. The
  // import has to answer without waiting for one.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  struct Case {
    const char* name;
    std::string path;
    std::string answer;
  };
  // The NUL case passes the length 8 explicitly: six characters of /tmp/a, the NUL and b. Without
  // the length the string would end at /tmp/a and test an ordinary absolute path.
  const Case cases[] = {
      {"text file", chosen("notes.txt", "just some notes\n").string(), "file is not a database"},
      {"empty file", chosen("empty.twpack", "").string(), "file is not a database"},
      {"no cities table",
       chosen(
           "part.sqlite",
           image_from_sql("CREATE TABLE states(a); CREATE TABLE counties(a);"
                          "CREATE TABLE meta(key, value); INSERT INTO meta VALUES('year','2026');"))
           .string(),
       "no such table: cities"},
      {"missing file", (dir.path / "nowhere.twpack").string(),
       "No such file or directory (os error 2)"},
      {"folder", dir.path.string(), "Is a directory (os error 21)"},
      {"pipe", fifo.string(), "The pack path is not a regular file"},
      {"relative path", "chosen/notes.txt", "The pack path must be an absolute file path"},
      {"embedded NUL", std::string("/tmp/a\0b", 8), "The pack path must be an absolute file path"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = run("import_pack_file", {{"packPath", c.path}});
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.error, c.answer);
    EXPECT_EQ(installed(2026), good);
    EXPECT_EQ(run("library_status").value["active_year"], 2026);
  }
  // After all the refusals the folder holds just the first pack: no temporary file and no copy set
  // aside.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(state.data_dir / "packs"))
    names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"us-2026.twpack"});

  auto no_arg = run("import_pack_file");
  EXPECT_FALSE(no_arg.ok);
  EXPECT_EQ(
      no_arg.error,
      "invalid args `packPath` for command `import_pack_file`: missing required key packPath");
}

TEST_F(PackCommands, AnInstallKeepsThePackItReplacesToGoBackTo) {
  const std::string first = minimal_pack(1, 1, 1, "'2026'");
  const std::string second = minimal_pack(2, 2, 2, "'2026'");
  // Counts through the open pack and not from the file, so it tells which image is really in use:
  // 1 for first, 2 for second. The result is dereferenced unchecked, so a pack must be open.
  auto states_open = [&] {
    return *with_pack(state, [](sqlite3* db) { return count(db, "states"); });
  };
  // The list has a single entry, the one for 2026, so index 0 is the year under test.
  auto has_previous = [&] { return run("library_status").value["packs"][0]["previous"]; };

  ASSERT_TRUE(run("import_pack_file", {{"packPath", chosen("a.twpack", first).string()}}).ok);
  EXPECT_EQ(has_previous(), false);  // nothing was replaced
  ASSERT_TRUE(run("import_pack_file", {{"packPath", chosen("b.twpack", second).string()}}).ok);
  EXPECT_EQ(has_previous(), true);
  EXPECT_EQ(installed(2026), second);
  EXPECT_EQ(previous(2026), first);

  // Going back trades the two, and opens the earlier one; going back again returns.
  auto back = run("restore_previous_pack", {{"year", 2026}});
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.value.dump(), R"({"counts":{"cities":1,"counties":1,"states":1},"year":2026})");
  EXPECT_EQ(installed(2026), first);
  EXPECT_EQ(previous(2026), second);
  EXPECT_EQ(states_open(), 1);
  ASSERT_TRUE(run("restore_previous_pack", {{"year", 2026}}).ok);
  EXPECT_EQ(installed(2026), second);
  EXPECT_EQ(states_open(), 2);

  // An earlier pack that no longer passes the checks is refused, and nothing moves.
  write_bytes(previous_pack_path(state, 2026), "not a pack any more");
  auto damaged = run("restore_previous_pack", {{"year", 2026}});
  EXPECT_EQ(damaged.error, "file is not a database");
  EXPECT_EQ(installed(2026), second);
  EXPECT_EQ(previous(2026), "not a pack any more");
  EXPECT_EQ(states_open(), 2);

  // A refused install replaces neither file.
  EXPECT_FALSE(run("import_pack_file", {{"packPath", chosen("c.twpack", "junk").string()}}).ok);
  EXPECT_EQ(installed(2026), second);
  EXPECT_EQ(previous(2026), "not a pack any more");

  // Nothing was ever installed for 2025, so there is no earlier pack to trade with.
  EXPECT_EQ(run("restore_previous_pack", {{"year", 2025}}).error, kNoPreviousText);
}
