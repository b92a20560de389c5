/*
 * Checks how packs are opened, replaced and queried, and how the setup step chooses one at start.
 * The store tests write images into a temporary folder, call open_year or open_free, and then look
 * at the shared state under its mutex or query it through with_pack. The startup tests place files
 * in their own data and resource folders first, run the setup, and compare what it prints with the
 * pack it left open. Throughout, a failed open has to leave the pack that was open before in
 * place.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <tuple>

#include "fixture_pack.hpp"
#include "fixture_setup.hpp"
#include "tw/startup.hpp"
#include "tw/state.hpp"
#include "tw/testing/capture.hpp"

using namespace tw;
using namespace tw::testing;

namespace {

// A state over its own temporary folder, without the setup step, so no pack is open until a test
// opens one. dir comes first because state takes its path from it.
struct Store {
  TempDir dir;
  AppState state{dir.path / "data", std::nullopt};

  void put_year(std::uint16_t year, const std::string& image) {
    write_bytes(pack_path(state, year), image);
  }
  // Sets the path in the state as well as writing the file, since open_free finds the pack through
  // state.free_pack.
  void put_free(const std::string& image) {
    state.free_pack = dir.path / "free-2026.sqlite";
    write_bytes(*state.free_pack, image);
  }
  // Copies the year and the free flag out under the lock, so the caller keeps no reference into a
  // pack that another open may replace. Empty means that no pack is open.
  std::optional<std::pair<std::uint16_t, bool>> open() {
    std::lock_guard lock(state.pack_mutex);
    if (!state.pack) return std::nullopt;
    return std::make_pair(state.pack->year, state.pack->free);
  }
};

}  // namespace

TEST(PackStore, PackPathIsUnderDataDir) {
  AppState s("/d", std::nullopt);
  EXPECT_EQ(pack_path(s, 2026), std::filesystem::path("/d/packs/us-2026.twpack"));
  // The year is written without padding.
  EXPECT_EQ(pack_path(s, 7), std::filesystem::path("/d/packs/us-7.twpack"));
}

TEST(PackStore, OpenYearAnswersSortedCountsAndSwaps) {
  Store s;
  s.put_year(2026, minimal_pack(2, 3, 4));
  auto r = open_year(s.state, 2026);
  ASSERT_TRUE(r.ok()) << r.error().message();
  // The keys come out alphabetically, while minimal_pack takes states, counties and cities; hence
  // 2, 3, 4 reads as 4, 3, 2 here.
  EXPECT_EQ(r->dump(), R"({"counts":{"cities":4,"counties":3,"states":2},"year":2026})");
  EXPECT_EQ(s.open(), std::make_pair(std::uint16_t{2026}, false));
}

// Four failures follow one another over the same open pack, and the check at the end covers them
// all.
TEST(PackStore, FailedOpensLeaveTheOpenPackAlone) {
  Store s;
  s.put_year(2026, minimal_pack(1, 1, 1));
  ASSERT_TRUE(open_year(s.state, 2026).ok());

  auto missing = open_year(s.state, 2027);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(err(missing.error()), "The pack isn't downloaded yet");
  EXPECT_FALSE(missing.error().causes().empty());  // the OS error stays as the cause

  s.put_year(2028, image_from_sql("CREATE TABLE states(a); CREATE TABLE counties(a);"));
  auto no_cities = open_year(s.state, 2028);
  ASSERT_FALSE(no_cities.ok());
  EXPECT_EQ(err(no_cities.error()), "no such table: cities");

  s.put_year(2029, "this is not a database at all, just some text long enough");
  auto garbage = open_year(s.state, 2029);
  ASSERT_FALSE(garbage.ok());
  EXPECT_EQ(err(garbage.error()), "file is not a database");

  // Opened by path, SQLite takes a zero-length file for a new, empty database. Here it must be
  // refused with the same text as garbage.
  s.put_year(2030, "");
  auto empty = open_year(s.state, 2030);
  ASSERT_FALSE(empty.ok());
  EXPECT_EQ(err(empty.error()), "file is not a database");

  EXPECT_EQ(s.open(), std::make_pair(std::uint16_t{2026}, false));
}

// An unusable year never stops the free pack from opening; it falls back to 2026. 65535 is the
// largest value the 16-bit year holds, so 65536 falls back instead of wrapping to 0. Spaces on
// either side, a value stored as a number and a missing meta table fall back too.
TEST(PackStore, FreePackYearComesFromMeta) {
  struct Case {
    std::optional<std::string> meta_sql;  // SQL literal for the value, or no row
    bool drop_meta;
    std::uint16_t year;
  } cases[] = {
      {"'2025'", false, 2025},   {"'+2024'", false, 2024},    {"'2025 '", false, 2026},
      {"''", false, 2026},       {std::nullopt, false, 2026}, {"2025", false, 2026},
      {"'65535'", false, 65535}, {"'65536'", false, 2026},    {"'-1'", false, 2026},
      {"' 2025'", false, 2026},  {std::nullopt, true, 2026},
  };
  for (const auto& c : cases) {
    // A new store for each case, so the pack seen below can only come from this one.
    Store s;
    std::string image = c.drop_meta ? image_from_sql(
                                          "CREATE TABLE states(a); CREATE TABLE counties(a); "
                                          "CREATE TABLE cities(a);")
                                    : minimal_pack(0, 0, 0, c.meta_sql);
    s.put_free(image);
    ASSERT_TRUE(open_free(s.state).ok());
    EXPECT_EQ(s.open(), std::make_pair(c.year, true)) << c.meta_sql.value_or("<none>");
  }
}

TEST(PackStore, FreePackErrors) {
  Store s;
  auto none = open_free(s.state);
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(err(none.error()), "no free pack bundled");

  s.state.free_pack = s.dir.path / "gone.sqlite";
  auto unreadable = open_free(s.state);
  ASSERT_FALSE(unreadable.ok());
  // The short text names only the failed step; the chain appends the cause from the system after a
  // colon.
  EXPECT_EQ(err(unreadable.error()), "read " + (s.dir.path / "gone.sqlite").string());
  EXPECT_EQ(unreadable.error().chain(), "read " + (s.dir.path / "gone.sqlite").string() +
                                            ": No such file or directory (os error 2)");
  EXPECT_FALSE(s.open().has_value());
}

// Both packs carry the year 2026, so only the free flag tells them apart.
TEST(PackStore, YearPackReplacesFreePack) {
  Store s;
  s.put_free(minimal_pack(0, 0, 0, "'2026'"));
  ASSERT_TRUE(open_free(s.state).ok());
  EXPECT_EQ(s.open(), std::make_pair(std::uint16_t{2026}, true));
  s.put_year(2026, minimal_pack(1, 1, 1));
  ASSERT_TRUE(open_year(s.state, 2026).ok());
  EXPECT_EQ(s.open(), std::make_pair(std::uint16_t{2026}, false));
  // Opening the same year again loads the file again.
  s.put_year(2026, minimal_pack(5, 1, 1));
  auto again = open_year(s.state, 2026);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ((*again)["counts"]["states"], 5);
}

TEST(PackStore, WithPackNeedsAnOpenPack) {
  Store s;
  bool ran = false;
  // The flag shows that the callback is not run at all without a pack, which the error alone would
  // not prove.
  auto r = with_pack(s.state, [&](sqlite3*) -> Result<int> {
    ran = true;
    return 1;
  });
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(err(r.error()), "No data pack is open");
  EXPECT_FALSE(ran);

  s.put_year(2026, minimal_pack(3, 1, 1));
  ASSERT_TRUE(open_year(s.state, 2026).ok());
  auto n = with_pack(s.state, [](sqlite3* db) { return count(db, "states"); });
  ASSERT_TRUE(n.ok());
  EXPECT_EQ(*n, 3);
}

TEST(PackStore, PacksAreReadOnly) {
  Store s;
  s.put_year(2026, minimal_pack(1, 1, 1));
  ASSERT_TRUE(open_year(s.state, 2026).ok());
  // The insert itself is valid for the table, so the refusal comes from the way the pack was
  // opened. The callback's error reaches the caller through with_pack unchanged.
  auto r = with_pack(s.state, [](sqlite3* db) -> Result<int> {
    int rc = sqlite3_exec(db, "INSERT INTO states(abbr) VALUES('X')", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return sqlite_error(db, rc);
    return 0;
  });
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(err(r.error()), "attempt to write a readonly database");
}

namespace {

// Runs the setup step with its own data and resource folders; answers what it printed.
struct Startup {
  // Declared before the two variables, whose values are built from its path. They must be set
  // before run() and stay set as long as this object lives.
  TempDir dir;
  ScopedEnv data{"XDG_DATA_HOME", (dir.path / "xdg").string()};
  ScopedEnv res{"TARNWICK_RESOURCES", (dir.path / "resources").string()};
  std::unique_ptr<AppState> state;

  // Keeps the new state in the member so that a test can inspect it after comparing the printed
  // text.
  std::string run() {
    std::string printed;
    std::tie(state, printed) = tw::testing::run_setup();
    return printed;
  }
  std::filesystem::path year_file() const {
    return dir.path / "xdg" / "com.tarnwick.desktop" / "packs" / "us-2026.twpack";
  }
};

}  // namespace

TEST(Startup, NoPackAtAll) {
  Startup s;
  EXPECT_EQ(s.run(), "free pack unavailable: no free pack bundled\n");
  // Having no pack is not fatal: the data folder is made and the state is usable, only without an
  // open pack.
  EXPECT_TRUE(std::filesystem::is_directory(s.dir.path / "xdg" / "com.tarnwick.desktop"));
  auto r = with_pack(*s.state, [](sqlite3*) -> Result<int> { return 0; });
  EXPECT_EQ(err(r.error()), "No data pack is open");
}

TEST(Startup, DamagedYearPackIsSetAsideForTheFreePack) {
  Startup s;
  write_bytes(s.dir.path / "resources" / "free-2026.sqlite", minimal_pack(1, 1, 1, "'2026'"));
  write_bytes(s.year_file(), "garbage garbage garbage garbage garbage garbage garbage garbage");
  // The message gives the full path of the damaged file but only the bare name it was moved to.
  EXPECT_EQ(s.run(), "damaged pack " + s.year_file().string() +
                         " skipped (file is not a database), moved to us-2026.twpack.damaged\n");
  EXPECT_FALSE(std::filesystem::exists(s.year_file()));
  std::lock_guard lock(s.state->pack_mutex);
  ASSERT_TRUE(s.state->pack.has_value());
  EXPECT_TRUE(s.state->pack->free);
}

TEST(Startup, ValidYearPackWinsOverFreePack) {
  Startup s;
  write_bytes(s.dir.path / "resources" / "free-2026.sqlite", minimal_pack(1, 1, 1, "'2026'"));
  write_bytes(s.year_file(), minimal_pack(1, 1, 1));
  // A clean start prints nothing, so any output here would mean that a pack was skipped or failed.
  EXPECT_EQ(s.run(), "");
  std::lock_guard lock(s.state->pack_mutex);
  ASSERT_TRUE(s.state->pack.has_value());
  EXPECT_FALSE(s.state->pack->free);
}

TEST(Startup, UnreadableFreePackPrintsWholeChain) {
  Startup s;
  // A folder where the file should be: it exists, but reading it fails.
  std::filesystem::create_directories(s.dir.path / "resources" / "free-2026.sqlite");
  std::string printed = s.run();
  EXPECT_EQ(printed, "free pack unavailable: read " +
                         (s.dir.path / "resources" / "free-2026.sqlite").string() +
                         ": Is a directory (os error 21)\n");
}

// A key of spaces and tabs counts as none. The callback fails on purpose, and setup must still
// succeed: the failure is only printed.
TEST(Startup, UpdaterOnlyWithANonBlankKey) {
  struct Case {
    std::string key;
    bool called;
  } cases[] = {{"", false}, {"   \t ", false}, {"RWQkey", true}};
  for (const auto& c : cases) {
    // Needed for its environment variables, which keep setup in temporary folders.
    Startup s;
    AppContext ctx;
    ctx.updater.pubkey = c.key;
    bool called = false;
    auto [r, printed] = tw::testing::printed_by([&](std::FILE* f) {
      return setup(ctx, f, [&]() -> Status {
        called = true;
        return Error("no release host");
      });
    });
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(called, c.called) << "key '" << c.key << "'";
    // Tests only how the output starts, because setup goes on to report the missing free pack
    // after it.
    EXPECT_EQ(printed.rfind("updater unavailable: no release host\n", 0) == 0, c.called);
  }
}
