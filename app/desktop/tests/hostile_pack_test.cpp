// Pack files as hostile input: crafted schemas, damaged images, special files and a seeded corpus
// of mutations. Each is refused with a clear error before anything is installed, or opens as a
// pack that passes SQLite's own check; the installed pack survives every refusal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <tuple>

#include "fixture_pack.hpp"
#include "fixture_setup.hpp"
#include "tw/commands.hpp"
#include "tw/pack_check.hpp"
#include "tw/startup.hpp"

using namespace tw;
using namespace tw::testing;
namespace fs = std::filesystem;

namespace {

class HostilePacks : public ::testing::Test {
 protected:
  TempDir dir;
  AppState state{dir.path / "data", std::nullopt};
  CommandTable table{state};
  std::string good = minimal_pack(2, 3, 4, "'2026'");

  void SetUp() override {
    register_commands(table);
    write_bytes(pack_path(state, 2026), good);
    ASSERT_TRUE(run("open_pack", {{"year", 2026}}).ok);
  }
  Response run(const std::string& name, Json args = Json::object()) {
    Request req;
    req.name = name;
    req.args = std::move(args);
    return table.call(std::move(req));
  }
  Response import(const std::string& bytes) {
    fs::path p = dir.path / "chosen.twpack";
    fs::remove(p);
    write_bytes(p, bytes);
    return run("import_pack_file", {{"packPath", p.string()}});
  }
  std::string installed() {
    auto r = read_file(pack_path(state, 2026));
    return r ? *r : std::string("<missing>");
  }
};

std::string with_schema(const std::string& extra) {
  return image_from_sql(pack_schema_sql() + extra);
}

// A whole pack (a state, two counties, a city, its year) changed by `extra`.
std::string with_rows(const std::string& extra) {
  return with_schema(
      "INSERT INTO states(fips, abbr, name, solvane_score) VALUES('10', 'DE', 'Delaware', 6.0);"
      "INSERT INTO counties(fips, state, name, score_overall) VALUES('10001', 'DE', 'Kent', 6.1),"
      "('10003', 'DE', 'New Castle', NULL);"
      "INSERT INTO cities(name, state, county_fips, population) VALUES('Dover', 'DE', '10001', "
      "39000);"
      "INSERT INTO meta VALUES('year', '2026');" +
      extra);
}

// The bytes of a good image with one byte changed.
std::string flipped(std::string image, size_t at, unsigned char mask) {
  image[at] = static_cast<char>(static_cast<unsigned char>(image[at]) ^ mask);
  return image;
}

}  // namespace

TEST_F(HostilePacks, CraftedSchemasAreRefusedBeforeAnythingIsWritten) {
  // Cell pointers of a leaf page of counties overwritten: the rows still count, SQLite's own check
  // sees the damage.
  std::string big = image_from_sql(
      minimal_schema() +
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
      "INSERT INTO counties(fips, name) SELECT printf('%05d', i), hex(randomblob(40)) FROM n;");
  std::string torn = big;
  for (size_t i = 4096 * 30 + 8; i < 4096 * 30 + 200; ++i) torn[i] = '\xff';
  struct Case {
    const char* name;
    std::string image;
    std::string answer;
  } cases[] = {
      {"states is a view",
       image_from_sql(
           "CREATE TABLE counties(fips, state, name); CREATE TABLE cities(name, state, "
           "county_fips);"
           "CREATE VIEW states(fips, abbr, name) AS WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL "
           "SELECT i + 1 FROM r) SELECT i, i, i FROM r;"),
       "The pack's states is a view, not a table"},
      {"meta is a view",
       image_from_sql(minimal_schema() + "CREATE VIEW meta(key, value) AS SELECT 'year', '2026';"),
       "The pack's meta is a view, not a table"},
      {"trigger on cities",
       with_schema("CREATE TRIGGER t AFTER INSERT ON cities BEGIN SELECT 1; END;"),
       "The pack's cities table has a trigger"},
      {"counties without fips", with_schema("ALTER TABLE counties DROP COLUMN fips;"),
       "The pack's counties table has no column fips"},
      {"meta without value", image_from_sql(minimal_schema() + "CREATE TABLE meta(key);"),
       "The pack's meta table has no column value"},
      {"no counties table",
       image_from_sql("CREATE TABLE states(fips, abbr, name); CREATE TABLE cities(a);"),
       "no such table: counties"},
      // Whole but wrong: each of these would fail every guide, or some view, once open.
      {"no meta table", image_from_sql(minimal_schema()), "no such table: meta"},
      {"plan stages dropped", with_rows("DROP TABLE kvth_stages;"), "no such table: kvth_stages"},
      {"systems is a view",
       with_rows("DROP TABLE systems; CREATE VIEW systems(name, category) AS SELECT 'a', 'b';"),
       "The pack's systems is a view, not a table"},
      {"no overall score", with_rows("ALTER TABLE counties DROP COLUMN score_overall;"),
       "The pack's counties table has no column score_overall"},
      {"no counties", with_rows("DELETE FROM counties;"), "The pack's counties table has no rows"},
      {"no states", with_rows("DELETE FROM states;"), "The pack's states table has no rows"},
      {"a score as text", with_rows("UPDATE counties SET score_overall = 'high';"),
       "The pack's counties table has a score_overall that is not a number"},
      {"an optional score as text",
       with_rows("ALTER TABLE counties ADD COLUMN score_water; UPDATE counties SET score_water = "
                 "x'00';"),
       "The pack's counties table has a score_water that is not a number"},
      {"a state without a name", with_rows("UPDATE states SET name = NULL;"),
       "The pack's states table has a name that is not text"},
      {"a county code as bytes",
       with_rows("UPDATE counties SET fips = x'3130303035' WHERE name = 'Kent';"),
       "The pack's counties table has a fips that is not text"},
      {"a county code twice", with_rows("UPDATE counties SET fips = '10001';"),
       "The pack's counties table has the same fips twice"},
      {"a state code twice", with_rows("INSERT INTO states(abbr, name) VALUES('DE', 'Again');"),
       "The pack's states table has the same abbr twice"},
      {"a year stored as a number", with_rows("UPDATE meta SET value = 2026;"),
       "The pack's meta table has a value that is not text"},
      {"torn b-tree page", torn, ""},
      {"zero bytes", "", "file is not a database"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = import(c.image);
    ASSERT_FALSE(r.ok);
    if (!c.answer.empty()) {
      EXPECT_EQ(r.error, c.answer);
    }
    EXPECT_EQ(installed(), good);
    EXPECT_EQ(run("library_status").value["active_year"], 2026);
  }
  // The torn page is caught by the integrity check, not by luck: counting its rows works.
  auto conn = connection_from_image(torn, true);
  ASSERT_TRUE(conn.ok());
  EXPECT_EQ(*count(conn->get(), "counties"), 3000);
  EXPECT_EQ(import(torn).error.rfind("The pack is damaged: *** in database main ***", 0), 0u);
}

// What a pack that passes every check can still hold: a generated column, computed whenever it is
// read. Each row of the first builds a value far larger than anything a pack holds; each of the
// second costs tens of milliseconds, so that the statement would run for seconds.
TEST_F(HostilePacks, QueriesOverCraftedTablesStopWithAnErrorOfOurs) {
  const std::string rows =
      "WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 400) ";
  struct Case {
    const char* name;
    std::string column;
    std::string answer;
  } cases[] = {
      {"giant values", "zeroblob(900000000)", "string or blob too big"},
      {"costly values", "length(replace(hex(zeroblob(2000000 + length(name))), '0', 'ab'))",
       kDeadlineText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows go in first: SQLite works out a generated column's value as each row is
    // inserted, while adding one to a filled table computes nothing until it is read.
    auto r = import(with_rows(rows + "INSERT INTO systems(name, category) SELECT i, 'x' FROM r;" +
                              "ALTER TABLE systems ADD COLUMN specs AS (" + c.column + ");"));
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_TRUE(with_open_pack(state, [](OpenPack& pack) -> Status {
      pack.conn.get_deleter().clock->deadline = std::chrono::milliseconds(200);
      return {};
    }));
    auto answer = run("list_systems");
    ASSERT_FALSE(answer.ok);
    EXPECT_EQ(answer.error, c.answer);
    // The same pack still answers the next command.
    EXPECT_TRUE(run("list_states").ok);
  }
}

// The progress handler looks at the clock only every kProgressSteps steps; a statement of fewer,
// costly steps is stopped at its deadline by the watchdog all the same, long before it could
// finish on its own.
TEST(HostileQueries, CostlyStepsStopAtTheDeadline) {
  // Each row's own value, so that SQLite can't work it out once for all rows.
  const std::string costly = "length(replace(hex(zeroblob(2000000 + i)), '0', 'ab'))";
  const std::string rows =
      "WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 400) ";
  struct Case {
    const char* name;
    std::string schema;
    std::string query;
  } cases[] = {
      {"a view", "CREATE VIEW v(n) AS " + rows + "SELECT " + costly + " FROM r;",
       "SELECT sum(n) FROM v"},
      // Filled before the column is added, which computes nothing (an insert would).
      {"a generated column",
       "CREATE TABLE t(i INTEGER);" + rows + "INSERT INTO t(i) SELECT i FROM r;" +
           "ALTER TABLE t ADD COLUMN n AS (" + costly + ");",
       "SELECT sum(n) FROM t"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto conn = connection_from_image(image_from_sql(c.schema), true);
    ASSERT_TRUE(conn.ok()) << conn.error().message();
    conn->get_deleter().clock->deadline = std::chrono::milliseconds(200);
    auto stmt = prepare(conn->get(), c.query);
    ASSERT_TRUE(stmt.ok()) << stmt.error().message();
    int rc = sqlite3_step(stmt->get());
    EXPECT_EQ(err(sqlite_error(conn->get(), rc)), kDeadlineText);
    EXPECT_LT(sqlite3_stmt_status(stmt->get(), SQLITE_STMTSTATUS_VM_STEP, 0), kProgressSteps);
    // The connection runs its next statement as usual.
    auto next = prepare(conn->get(), "SELECT 1");
    ASSERT_TRUE(next.ok());
    EXPECT_EQ(sqlite3_step(next->get()), SQLITE_ROW);
  }
}

TEST_F(HostilePacks, SpecialFilesAtThePackPathAreRefusedAtOnce) {
  fs::path target = pack_path(state, 2026);
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string answer;
  } cases[] = {
      {"pipe", [&] { ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0); },
       "The pack file is not a regular file"},
      {"link to /dev/zero", [&] { fs::create_symlink("/dev/zero", target); },
       "The pack file is not a regular file"},
      {"8 GiB sparse file",
       [&] {
         write_bytes(target, good);
         fs::resize_file(target, std::uint64_t{8} << 30);
       },
       kPackTooLargeText},
      {"one byte over the cap",
       [&] {
         write_bytes(target, good);
         fs::resize_file(target, kPackSizeCap + 1);
       },
       kPackTooLargeText},
      {"empty file", [&] { write_bytes(target, ""); }, "file is not a database"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(target);
    c.make();
    auto r = run("open_pack", {{"year", 2026}});
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.error, c.answer);
    EXPECT_EQ(run("library_status").value["active_year"], 2026);  // the loaded pack stays open
  }
  // At the cap itself the file is read (and here found to be no whole pack).
  fs::remove(target);
  write_bytes(target, good);
  fs::resize_file(target, kPackSizeCap);
  EXPECT_NE(run("open_pack", {{"year", 2026}}).error, kPackTooLargeText);
}

namespace {

// Runs the setup step with its own data and resource folders; answers what it printed.
struct Start {
  TempDir dir;
  ScopedEnv data{"XDG_DATA_HOME", (dir.path / "xdg").string()};
  ScopedEnv res{"TARNWICK_RESOURCES", (dir.path / "resources").string()};
  fs::path packs = dir.path / "xdg" / "com.tarnwick.desktop" / "packs";
  std::unique_ptr<AppState> state;

  Start() {
    write_bytes(dir.path / "resources" / "free-2026.sqlite", minimal_pack(1, 1, 1, "'2026'"));
  }
  std::string run() {
    std::string printed;
    std::tie(state, printed) = tw::testing::run_setup();
    return printed;
  }
  bool free_open() {
    std::lock_guard lock(state->pack_mutex);
    return state->pack && state->pack->free;
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(packs)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

}  // namespace

TEST(HostileStart, ADamagedInstalledPackIsSetAsideForTheFreePack) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::string reason;
  } cases[] = {
      {"garbage", [](const fs::path& p) { write_bytes(p, std::string(5000, 'x')); },
       "file is not a database"},
      {"pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "The pack file is not a regular file"},
      {"wrong schema",
       [](const fs::path& p) {
         write_bytes(
             p, image_from_sql(
                    "CREATE TABLE states(a); CREATE TABLE counties(a); CREATE TABLE cities(a);"));
       },
       "no such table: meta"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start s;
    fs::create_directories(s.packs);
    c.make(s.packs / "us-2026.twpack");
    std::string printed = s.run();
    EXPECT_EQ(printed, "damaged pack " + (s.packs / "us-2026.twpack").string() + " skipped (" +
                           c.reason + "), moved to us-2026.twpack.damaged\n");
    EXPECT_TRUE(s.free_open());
    EXPECT_EQ(s.files(), std::vector<std::string>{"us-2026.twpack.damaged"});
    // The next start finds nothing to set aside, and an earlier damaged copy is never replaced.
    EXPECT_EQ(s.run(), "");
    c.make(s.packs / "us-2026.twpack");
    s.run();
    EXPECT_EQ(s.files(),
              (std::vector<std::string>{"us-2026.twpack.damaged", "us-2026.twpack.damaged-1"}));
  }
}

// A pack that cannot be read may read later (a disk back, a permission mended): it stays where
// it is, nothing is printed, and the free pack opens. Root reads every file whatever its mode,
// so the cases that hold for every user fail the read another way: a folder or a link that
// loops stands at the pack's path.
TEST(HostileStart, AnUnreadablePackIsLeftWhereItIs) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  std::vector<Case> cases = {
      {"a folder", [](const fs::path& p) { fs::create_directories(p); }},
      {"a link to itself", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }},
  };
  if (::geteuid() != 0) {
    cases.push_back({"no read permission", [](const fs::path& p) {
                       write_bytes(p, minimal_pack(1, 1, 1));
                       fs::permissions(p, fs::perms::none);
                     }});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start s;
    fs::create_directories(s.packs);
    c.make(s.packs / "us-2026.twpack");
    EXPECT_EQ(s.run(), "");
    EXPECT_TRUE(s.free_open());
    EXPECT_EQ(s.files(), std::vector<std::string>{"us-2026.twpack"});
  }
}

// A seeded corpus of damaged files, as a fuzzer would make them: truncations, flipped bytes in
// the header, on page 1 and on later pages, and whole wrong schemas. Every one is refused with a
// text, or opens as a pack SQLite itself finds sound; the installed pack never changes on a
// refusal.
TEST_F(HostilePacks, SeededCorpusIsRefusedOrSound) {
  std::string base = image_from_sql(
      pack_schema_sql() +
      "INSERT INTO meta VALUES('year','2026');"
      "CREATE INDEX ci ON cities(county_fips);"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
      "INSERT INTO cities(name, state, county_fips) SELECT 'city ' || i, 'S' || (i % 50), "
      "printf('%05d', i % 700) FROM n;"
      "INSERT INTO counties(fips, state, name) SELECT DISTINCT county_fips, state, 'c' FROM "
      "cities GROUP BY county_fips;"
      "INSERT INTO states(abbr, name) SELECT DISTINCT state, state FROM cities;");
  ASSERT_TRUE(import(base).ok);
  good = installed();
  const size_t page = 4096;
  std::mt19937 rng(20261216);
  auto pick = [&](size_t lo, size_t hi) {
    return std::uniform_int_distribution<size_t>(lo, hi - 1)(rng);
  };

  std::vector<std::pair<std::string, std::string>> corpus;
  for (int i = 0; i < 40; ++i) {
    size_t len = pick(0, base.size());
    corpus.emplace_back("truncated to " + std::to_string(len), base.substr(0, len));
  }
  for (int i = 0; i < 40; ++i) {
    size_t at = pick(0, 100);
    corpus.emplace_back("header byte " + std::to_string(at),
                        flipped(base, at, static_cast<unsigned char>(pick(1, 256))));
  }
  for (int i = 0; i < 40; ++i) {
    size_t at = pick(100, page);
    corpus.emplace_back("page 1 byte " + std::to_string(at),
                        flipped(base, at, static_cast<unsigned char>(pick(1, 256))));
  }
  for (int i = 0; i < 60; ++i) {
    size_t at = pick(page, base.size());
    corpus.emplace_back("byte " + std::to_string(at),
                        flipped(base, at, static_cast<unsigned char>(pick(1, 256))));
  }
  corpus.emplace_back(
      "views", image_from_sql("CREATE VIEW states(fips, abbr, name) AS SELECT 1, 2, 3;"
                              "CREATE VIEW counties(fips, state, name) AS SELECT 1, 2, 3;"
                              "CREATE VIEW cities(name, state, county_fips) AS SELECT 1, 2, 3;"));
  corpus.emplace_back("other tables only",
                      image_from_sql("CREATE TABLE t(a); INSERT INTO t VALUES(1);"));

  int refused = 0;
  for (const auto& [name, image] : corpus) {
    SCOPED_TRACE(name);
    auto r = import(image);
    // A pack cut short always misses pages its b-trees point to.
    if (name.rfind("truncated", 0) == 0) {
      EXPECT_FALSE(r.ok);
    }
    if (!r.ok) {
      ++refused;
      EXPECT_FALSE(r.error.empty());
      EXPECT_EQ(installed(), good);
    } else {
      // Accepted (a flip in unused space): the open pack passes SQLite's own check and answers.
      auto check = with_pack(state, [](sqlite3* db) { return check_pack(db); });
      EXPECT_TRUE(check.ok()) << err(check.error());
      EXPECT_TRUE(run("list_states").ok);
      good = installed();
    }
  }
  EXPECT_GT(refused, 0);
}
