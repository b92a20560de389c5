/*
 * Runs the county, state, search and pack-note commands against small SQLite packs built from SQL
 * text. A Pack loads the shared fixture, followed by any extra SQL with which a test adds rows,
 * drops columns or breaks tables, and installs the result as the open pack. Its ok and fail
 * helpers then call a command by name and hand back the value or the error text. Many expectations
 * compare dumped JSON, because the text shows what a comparison of values hides, such as an
 * integer in place of a double. The expected numbers come from the fixture rows, so changing a row
 * can move results in several tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <limits>

#include "fixture_pack.hpp"
#include "tw/commands.hpp"
#include "tw/county_data.hpp"
#include "tw/wire.hpp"

using namespace tw;
using namespace tw::testing;

namespace {

// A small pack: three listed states and two rows that are not listed, a handful of counties
// with ties, an unscored county and an infinite value, rules at both levels, cities, PFAS
// sites, disasters and elections.
const char* kFixture = R"SQL(
CREATE TABLE meta(key TEXT, value TEXT);
INSERT INTO meta VALUES ('year', '2026');
CREATE TABLE states(fips TEXT, abbr TEXT, name TEXT, solvane_score REAL, description TEXT);
INSERT INTO states VALUES
  ('47', 'TN', 'Tennessee', 6.8, 'Hills and hollows.'),
  ('06', 'CA', 'California', 4.1, NULL),
  ('54', 'WV', 'West Virginia', NULL, NULL),
  ('', 'XA', 'Casa Region', NULL, NULL),
  (NULL, 'XB', 'Cascade Region', NULL, NULL);
CREATE TABLE counties(fips TEXT, state TEXT, name TEXT, full_name TEXT, lat REAL, lng REAL,
  score_overall REAL, population INTEGER, pop_density REAL, land_cost_per_acre REAL,
  rainfall_in REAL, temp_min_f REAL, temp_max_f REAL, disasters_10y INTEGER, pfas_sites INTEGER,
  lean TEXT, thow_status TEXT, composting_status TEXT, min_sq_ft INTEGER, settlement TEXT,
  rucc INTEGER, hazards TEXT);
INSERT INTO counties VALUES
  ('47155', 'TN', 'Sevier', 'Sevier County', 35.79, -83.52, 7.5, 98380, 166.2, 9800.0,
   55.4, 27.1, 86.9, 4, 1, 'R+52', 'unknown', 'conditional', 400, 'peri_urban', 3, 'Flood, Tornado'),
  ('47093', 'TN', 'Knox', 'Knox County', 35.99, -83.94, 7.5, 478971, 940.1, 21000.0,
   48.0, 28.0, 87.5, 3, 0, 'R+18', 'prohibited', 'unknown', NULL, 'urban', 2, NULL),
  ('47001', 'TN', 'Anderson', 'Anderson County', 36.12, -84.2, 6.0, 77123, 228.0, 8000.0,
   51.0, 26.5, 87.0, 2, 0, 'R+40', NULL, NULL, NULL, 'suburban', 2, ''),
  ('47003', 'TN', 'Bedford', 'Bedford County', 35.51, -86.46, NULL, 50237, 106.0, 7000.0,
   54.0, 27.0, 89.0, 1, 0, 'R+50', NULL, NULL, NULL, 'peri_urban', 6, 'Tornado'),
  ('06037', 'CA', 'Los Angeles', 'Los Angeles County', 34.2, -118.26, 3.2, 9663345, 2380.0, 250000.0,
   9e999, 48.0, 84.0, 9, 12, 'D+44', 'prohibited', 'prohibited', 600, 'megacity', 1, 'Fire'),
  ('06019', 'CA', 'Fresno', 'Fresno County', 36.76, -119.65, 3.0, 1008654, 170.0, 15000.0,
   11.0, 37.0, 98.0, 5, 3, 'even', NULL, NULL, NULL, 'peri_urban', 2, 'Fire, Drought, Heat'),
  ('06009', 'CA', 'Calaveras', 'Calaveras County', 38.2, -120.55, 5.5, 45674, 45.0, 6000.0,
   35.0, 30.0, 92.0, 3, 0, 'R+22', 'conditional', NULL, NULL, 'peri_urban', 6, 'Fire'),
  ('54075', 'WV', 'Pocahontas', 'Pocahontas County', 38.33, -80.0, 6.1, 7869, 8.4, 2500.0,
   46.0, 20.0, 80.0, 1, 0, 'R+38', NULL, NULL, NULL, 'rural', 9, NULL);
CREATE TABLE cities(name TEXT, state TEXT, county_fips TEXT, population INTEGER, lat REAL, lng REAL,
  thow_status TEXT, min_sq_ft INTEGER);
INSERT INTO cities VALUES
  ('Sevierville', 'TN', '47155', 17889, 35.87, -83.56, NULL, NULL),
  ('Gatlinburg', 'TN', '47155', 3577, 35.71, -83.51, 'prohibited', 600),
  ('Pittman Center', 'TN', '47155', NULL, 35.74, -83.38, NULL, NULL),
  ('Pigeon Forge', 'TN', '47155', 6343, 35.8, -83.56, NULL, NULL),
  ('Camden', 'TN', '47001', 120, 36.0, -84.0, NULL, NULL),
  ('Cabot', 'AR', '05085', 26569, 34.97, -92.02, NULL, NULL);
CREATE TABLE zoning(jurisdiction TEXT, topic TEXT, status TEXT, value_num REAL, summary TEXT,
  quote TEXT, citation TEXT, source_url TEXT, confidence REAL, verified_by TEXT, verified_at TEXT);
INSERT INTO zoning VALUES
  ('state:TN', 'thow', 'unknown', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  ('state:TN', 'composting_toilet', 'conditional', NULL, 'State rule.', NULL, 'TDEC', NULL, 0.8, 'human', '2025-11-02'),
  ('county:47155', 'thow', 'prohibited', NULL, 'County rule.', NULL, NULL, NULL, 0.9, NULL, NULL),
  ('county:47155', 'min_sq_ft', 'allowed', 400.0, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  ('county:47093', 'thow', 'prohibited', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  ('state:CA', 'thow', 'conditional', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
CREATE TABLE pfas_sites(name TEXT, kind TEXT, max_ppt REAL, county_fips TEXT);
INSERT INTO pfas_sites VALUES ('Low well', 'water system', 4.5, '47155'), ('High well', 'water system', 40.0, '47155');
CREATE TABLE disasters(county_fips TEXT, year INTEGER, kind TEXT, count INTEGER);
INSERT INTO disasters VALUES ('47155', 2016, 'Fire', 1), ('47155', 2024, 'Flood', NULL), ('47155', 2020, 'Storm', 2);
CREATE TABLE elections(county_fips TEXT, year INTEGER, rep REAL, dem REAL, total INTEGER);
INSERT INTO elections VALUES ('47155', 2016, 0.78, 0.18, 40000), ('47155', 2020, 0.76, 0.22, 48000);
CREATE TABLE systems(id TEXT, name TEXT, category TEXT, specs TEXT, price_usd REAL, link TEXT,
  inputs TEXT, outputs TEXT, description TEXT);
INSERT INTO systems VALUES
  ('wind', 'Wind turbine', 'Energy', '6 kW', 30000, NULL, 'wind', 'power', NULL),
  ('generator', 'Generator', 'Energy', '2200 W', 1100, NULL, 'fuel', 'power', NULL),
  ('watertank', 'Water tank', 'Water', 'Capacity=2,500 gal', 1600, NULL, 'rain', 'water', NULL);
CREATE TABLE kvth_stages(stage INTEGER, name TEXT, tagline TEXT, cost_low INTEGER, cost_high INTEGER, body TEXT);
INSERT INTO kvth_stages VALUES (2, 'Standard', 'b', 8000, 9000, NULL), (1, 'Bare Bones', 'a', 3000, 4000, 'x');
CREATE TABLE sources(id TEXT, name TEXT, url TEXT, license TEXT, note TEXT, retrieved_at TEXT);
)SQL";

// A command table over a state of its own, so that tests cannot disturb one another. The members
// are declared in the order they depend on each other, with the directory first and the table
// last, and are destroyed in reverse.
struct Pack {
  TempDir dir;
  AppState state{dir.path, std::nullopt};
  CommandTable table{state, 1};

  explicit Pack(const std::string& extra_sql = "", bool open = true) {
    register_county_commands(table);
    // With open set to false the state has no pack, and extra_sql is not run.
    if (!open) return;
    auto conn = connection_from_image(image_from_sql(std::string(kFixture) + extra_sql), true);
    // GoogleTest's fatal assertions cannot be used in a constructor, so broken SQL is raised as an
    // exception, which fails the test that asked for the pack.
    if (!conn) throw std::runtime_error(conn.error().message());
    std::lock_guard lock(state.pack_mutex);
    // Sets the pack under its mutex as swap_in does, but leaves open_name alone, so open_pack_name
    // does not reflect the pack installed here.
    state.pack = OpenPack{std::move(*conn), 2026, true};
  }

  Response call(const std::string& name, Json args = Json::object()) {
    Request req;
    req.name = name;
    req.args = std::move(args);
    return table.call(std::move(req));
  }
  Json ok(const std::string& name, Json args = Json::object()) {
    Response r = call(name, std::move(args));
    // This check is not fatal: after a failure the test goes on with whatever value the response
    // holds, and the later mismatches are reported too.
    EXPECT_TRUE(r.ok) << name << ": " << r.error;
    return r.value;
  }
  std::string fail(const std::string& name, Json args = Json::object()) {
    Response r = call(name, std::move(args));
    // Printing the value shows what the command answered when it should have failed.
    EXPECT_FALSE(r.ok) << name << " answered " << r.value.dump();
    return r.error;
  }
};

// Collects one key from each row, in the order of the list. Texts are taken as they are and other
// values as their JSON text, so the year 2020 becomes "2020" and a null becomes "null". The key
// must be present in each row, since operator[] on a const object cannot add it.
std::vector<std::string> column(const Json& list, const char* key) {
  std::vector<std::string> out;
  for (const auto& row : list)
    out.push_back(row[key].is_string() ? row[key].get<std::string>() : row[key].dump());
  return out;
}

TEST(CountyCommands, EveryCommandNeedsAnOpenPack) {
  Pack p("", false);
  struct Case {
    const char* name;
    Json args;
  } cases[] = {
      {"list_states", Json::object()},
      {"list_systems", Json::object()},
      {"kvth_stages", Json::object()},
      {"county_metrics", {{"metric", "population"}}},
      {"county_categories", {{"field", "lean"}}},
      {"get_county", {{"fips", "47155"}}},
      {"get_state", {{"abbr", "TN"}}},
      {"search", {{"q", "ca"}}},
  };
  for (const auto& c : cases) {
    Response r = p.call(c.name, c.args);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.error, "No data pack is open") << c.name;
    EXPECT_EQ(r.code, "no_pack") << c.name;  // what the page's no-pack state keys on
  }
  // A blank query is answered without a pack.
  for (const char* blank : {"", "   ", " \t\n", "\xE3\x80\x80\xC2\xA0 "})
    EXPECT_EQ(p.ok("search", {{"q", blank}}), Json::array()) << blank;
}

TEST(CountyCommands, ArgumentsAreChecked) {
  // A pack is open here, so the failures come from the arguments and not from the missing-pack
  // check.
  Pack p;
  EXPECT_EQ(p.fail("get_county"),
            "invalid args `fips` for command `get_county`: missing required key fips");
  EXPECT_EQ(p.fail("county_metrics", {{"metric", 5}}),
            "invalid args `metric` for command `county_metrics`: expected a string");
}

TEST(CountyCommands, Lists) {
  Pack p;
  Json states = p.ok("list_states");
  // The fixture holds five states, but the two whose fips is empty or NULL are regions and must
  // not be listed.
  EXPECT_EQ(column(states, "abbr"), (std::vector<std::string>{"CA", "TN", "WV"}));
  EXPECT_EQ(
      states[1].dump(),
      R"({"abbr":"TN","description":"Hills and hollows.","fips":"47","name":"Tennessee","solvane_score":6.8})");
  // The category decides first: "watertank" sorts before "wind" by id, yet it comes last because
  // Water follows Energy.
  EXPECT_EQ(column(p.ok("list_systems"), "id"),
            (std::vector<std::string>{"generator", "wind", "watertank"}));
  Json stages = p.ok("kvth_stages");
  // The fixture inserts stage 2 before stage 1, so this order shows that the stages are sorted by
  // number.
  EXPECT_EQ(column(stages, "name"), (std::vector<std::string>{"Bare Bones", "Standard"}));
  EXPECT_TRUE(stages[0]["stage"].is_number_integer());

  // A table missing from the pack is reported in SQLite's own words.
  Pack missing("DROP TABLE systems;");
  EXPECT_EQ(missing.fail("list_systems"), "no such table: systems");
}

TEST(CountyMetrics, NumbersTextsAndBounds) {
  Pack p;
  // An INTEGER column answers doubles.
  Json pop = p.ok("county_metrics", {{"metric", "population"}});
  EXPECT_EQ(pop["metric"], "population");
  // The dumped text is compared because the JSON library treats 98380 and 98380.0 as equal, which
  // would hide an integer in the reply.
  EXPECT_EQ(pop["values"]["47155"].dump(), "98380.0");
  EXPECT_EQ(pop["min"].dump(), "7869.0");
  EXPECT_EQ(pop["max"].dump(), "9663345.0");
  EXPECT_EQ(pop["values"].size(), 8u);
  EXPECT_EQ(pop.dump().substr(0, 30), R"({"max":9663345.0,"metric":"pop)");

  // An infinite REAL is null in values and makes its side of the range null.
  Json rain = p.ok("county_metrics", {{"metric", "rainfall_in"}});
  // The fixture's 9e999 overflows to infinity, which JSON cannot express. Only the upper end of
  // the range is lost; the lower end is still Fresno's 11.0.
  EXPECT_TRUE(rain["values"]["06037"].is_null());
  EXPECT_TRUE(rain["max"].is_null());
  EXPECT_EQ(rain["min"], 11.0);

  // A NULL is null and takes no part in the range.
  Json score = p.ok("county_metrics", {{"metric", "score_overall"}});
  // Bedford has no score. Its code stays among the values as null, and the range runs from
  // Fresno's 3.0 to the 7.5 that Sevier and Knox share.
  EXPECT_TRUE(score["values"]["47003"].is_null());
  EXPECT_EQ(score["min"], 3.0);
  EXPECT_EQ(score["max"], 7.5);

  // A TEXT column answers strings and no range.
  Json lean = p.ok("county_metrics", {{"metric", "lean"}});
  EXPECT_EQ(lean["values"]["06019"], "even");
  EXPECT_TRUE(lean["min"].is_null());
  EXPECT_TRUE(lean["max"].is_null());
}

TEST(CountyMetrics, HazardsCount) {
  Pack p;
  // This metric is computed from the hazards text by counting its comma-separated entries, so
  // "Fire, Drought, Heat" gives 3. A NULL or empty text counts as 0 and not as null, which is why
  // such counties do take part in the range and pull its minimum to 0.
  Json h = p.ok("county_metrics", {{"metric", "hazards_count"}});
  EXPECT_EQ(h["metric"], "hazards_count");
  EXPECT_EQ(h["values"]["47155"].dump(), "2.0");  // two entries
  EXPECT_EQ(h["values"]["47093"].dump(), "0.0");  // NULL
  EXPECT_EQ(h["values"]["47001"].dump(), "0.0");  // empty text
  EXPECT_EQ(h["values"]["06019"].dump(), "3.0");
  EXPECT_EQ(h["min"], 0.0);
  EXPECT_EQ(h["max"], 3.0);
}

TEST(CountyMetrics, UnknownNamesAndBrokenPacks) {
  Pack p;
  // Names are compared exactly, with neither trimming nor folding of case, and the refused name is
  // repeated in the error as it was given.
  EXPECT_EQ(p.fail("county_metrics", {{"metric", "nope"}}), "unknown metric nope");
  EXPECT_EQ(p.fail("county_metrics", {{"metric", "population "}}), "unknown metric population ");
  EXPECT_EQ(p.fail("county_metrics", {{"metric", "Population"}}), "unknown metric Population");
  // A name is only ever a whitelisted column, never SQL.
  EXPECT_EQ(p.fail("county_metrics", {{"metric", "fips FROM counties; --"}}),
            "unknown metric fips FROM counties; --");

  // Without the table no column is known, so a metric that is a plain column is refused by name.
  // hazards_count is not a column name and gets as far as the query, whose SQLite error comes
  // through instead.
  Pack no_table("DROP TABLE counties;");
  EXPECT_EQ(no_table.fail("county_metrics", {{"metric", "population"}}),
            "unknown metric population");
  EXPECT_EQ(no_table.fail("county_metrics", {{"metric", "hazards_count"}}),
            "no such table: counties");
  EXPECT_EQ(no_table.fail("county_categories", {{"field", "lean"}}), "unknown field lean");

  // Without a declared type the code keeps the INTEGER it was given.
  Pack int_code(
      "ALTER TABLE counties RENAME TO typed;"
      "CREATE TABLE counties(fips, state, name, full_name, population, lean);"
      "INSERT INTO counties SELECT fips, state, name, full_name, population, lean FROM typed;"
      "INSERT INTO counties VALUES (1001, 'AL', 'A', 'A County', 5, NULL);");
  // An untyped column has no affinity, so 1001 stays an INTEGER while the copied codes stay TEXT.
  // That single row fails the whole reply; it is neither skipped nor converted.
  EXPECT_EQ(int_code.fail("county_metrics", {{"metric", "population"}}),
            "Invalid column type Integer at index: 0, name: fips");
  EXPECT_EQ(int_code.fail("county_categories", {{"field", "lean"}}),
            "Invalid column type Integer at index: 0, name: fips");
}

TEST(CountyMetrics, LaterRowWinsForARepeatedCode) {
  Pack p(
      "INSERT INTO counties (fips, state, name, full_name, population) VALUES ('47155', 'TN', 'S', "
      "'S', 1);");
  Json pop = p.ok("county_metrics", {{"metric", "population"}});
  // The fixture's 98380 for the same code is replaced, as the row inserted later is read later.
  EXPECT_EQ(pop["values"]["47155"], 1.0);
  EXPECT_EQ(pop["min"], 1.0);  // both rows count toward the range
}

// The reply text is written straight from the rows; it must be the text the JSON library
// writes for the same value, whatever the numbers, codes and texts look like.
TEST(CountyMetrics, ReplyTextIsTheSerializersText) {
  // One county row and what the reply should make of it. The SQL literals go into the database,
  // while code and value build the expected object, so the two sides must be kept in step by hand.
  struct Row {
    const char* code_sql;   // the code as an SQL literal
    const char* value_sql;  // the value as an SQL literal
    const char* code;       // the code as the reply keys it
    Json value;             // what the value stands for
  } rows[] = {
      {"'b9'", "0.1", "b9", 0.1},                                  // stored out of order
      {"'a1'", "1e-7", "a1", 1e-7},                                // exponent form, small
      {"'a2'", "1e21", "a2", 1e21},                                // exponent form, large
      {"'a3'", "123456789012345678", "a3", 123456789012345678.0},  // INTEGER past 2^53
      {"'a4'", "-0.0", "a4", 0.0},       // kept as the INTEGER 0 by the column
      {"'a5'", "5e-324", "a5", 5e-324},  // the least subnormal
      {"'a6'", "'say \"hi\"\\' || char(9) || 'x'", "a6", "say \"hi\"\\\tx"},  // escapes
      {"'a7'", "'Doña Ana'", "a7", "Doña Ana"},  // non-ASCII text as it is
      {"'a8'", "CAST(x'41ff42' AS TEXT)", "a8",
       "A\xEF\xBF\xBD"
       "B"},                                      // invalid UTF-8 replaced
      {"'q\"' || char(1)", "2", "q\"\x01", 2.0},  // a code that needs escapes
      {"'a1'", "7", "a1", 7.0},                   // a repeated code: the later row
      {"'a9'", "NULL", "a9", nullptr},
  };
  // The fixture's counties are removed first, so that the values and the range come from these
  // rows alone.
  std::string sql = "DELETE FROM counties;";
  Json values = Json::object();
  for (const auto& r : rows) {
    sql += std::string("INSERT INTO counties (fips, population) VALUES (") + r.code_sql + ", " +
           r.value_sql + ");";
    // Assigning in the order of insertion makes the repeated "a1" end as 7.0 here too, just as the
    // later row must win in the reply.
    values[r.code] = r.value;
  }
  Pack p(sql +
         "UPDATE counties SET population = CAST(population AS TEXT) WHERE fips IN ('a6', 'a7', "
         "'a8');");
  // The texts take no part in the range.
  Json expected = {{"max", 1e21}, {"metric", "population"}, {"min", 0.0}, {"values", values}};

  // The response is taken from dispatch and passed through answer_of, so the comparison is made on
  // the body that would be sent, byte for byte, and not on a parsed value in which spelling
  // differences would vanish.
  Request req;
  req.name = "county_metrics";
  req.args = {{"metric", "population"}};
  std::promise<Response> done;
  ASSERT_TRUE(p.table.dispatch(req, [&](Response r) { done.set_value(std::move(r)); }));
  IpcAnswer answer = answer_of(done.get_future().get());
  EXPECT_EQ(answer.status, 200);
  // These are the dump settings that json_text uses. The replace handler is needed for the "a8"
  // row, whose stray 0xFF byte would otherwise make dump throw; it becomes U+FFFD.
  EXPECT_EQ(answer.body, expected.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Answers kept per pack belong to that pack: another pack put in its place answers its own values.
TEST(CountyMetrics, KeptAnswersEndWithTheirPack) {
  Pack p;
  Json first = p.ok("county_metrics", {{"metric", "population"}});
  EXPECT_EQ(p.ok("county_metrics", {{"metric", "population"}}), first);  // answered again, same
  EXPECT_EQ(first["values"]["47155"], 98380.0);

  auto other = connection_from_image(
      image_from_sql("CREATE TABLE counties(fips TEXT, population INTEGER, extra REAL);"
                     "INSERT INTO counties VALUES ('47155', 5, 1.5);"),
      true);
  ASSERT_TRUE(other.ok());
  {
    std::lock_guard lock(p.state.pack_mutex);
    // The pack is replaced directly under its mutex, with no other call to announce it. Anything
    // remembered about the old pack, answers and column names alike, therefore has to end with
    // this assignment.
    p.state.pack = OpenPack{std::move(*other), 2027, false};
  }
  Json second = p.ok("county_metrics", {{"metric", "population"}});
  EXPECT_EQ(second["values"].dump(), R"({"47155":5.0})");
  // The column list is the new pack's too: a column only it has is known, one it lacks is not.
  EXPECT_EQ(p.ok("county_metrics", {{"metric", "extra"}})["max"], 1.5);
  // The first pack had this column, so a column list carried over from it would let the name
  // through.
  EXPECT_EQ(p.fail("county_metrics", {{"metric", "lean"}}), "unknown metric lean");
}

TEST(CountyCategories, TextsOfEveryKind) {
  Pack p;
  // "politics" is accepted as another name for the lean column. The reply gives the real column
  // name, and so does the error when that column is missing.
  Json pol = p.ok("county_categories", {{"field", "politics"}});
  EXPECT_EQ(pol["field"], "lean");
  EXPECT_EQ(pol["values"]["47155"], "R+52");
  EXPECT_EQ(pol.dump().substr(0, 40), R"({"field":"lean","values":{"06009":"R+22")");

  Json score = p.ok("county_categories", {{"field", "score_overall"}});
  // Categories are texts whatever the column type. A whole REAL loses its fraction, so 3.0 reads
  // "3", an INTEGER is written in plain digits, and NULL stays null.
  EXPECT_EQ(score["values"]["06019"], "3");  // REAL 3.0
  EXPECT_EQ(score["values"]["47155"], "7.5");
  EXPECT_TRUE(score["values"]["47003"].is_null());
  // Infinity has a text form here, unlike in county_metrics, where the same figure has to be null.
  EXPECT_EQ(p.ok("county_categories", {{"field", "rainfall_in"}})["values"]["06037"], "inf");
  EXPECT_EQ(p.ok("county_categories", {{"field", "population"}})["values"]["47155"], "98380");

  // hazards_count is known as a metric but is not a column, so it cannot be asked for as a
  // category.
  EXPECT_EQ(p.fail("county_categories", {{"field", "hazards_count"}}),
            "unknown field hazards_count");
  Pack no_lean("ALTER TABLE counties DROP COLUMN lean;");
  EXPECT_EQ(no_lean.fail("county_categories", {{"field", "politics"}}), "unknown field lean");
}

// Pins down the text of a REAL: the digits are written out without an exponent, so 1.5e-7 becomes
// "0.00000015" and 1e20 gets its 21 digits. A whole number has no decimal point, negative zero
// keeps its sign, and the values that are not finite have names.
TEST(CountyCategories, RealText) {
  struct Case {
    double in;
    const char* out;
  } cases[] = {
      {2.5, "2.5"},
      {3.0, "3"},
      {-4.0, "-4"},
      {0.1, "0.1"},
      {123.456, "123.456"},
      {1e20, "100000000000000000000"},
      {1.5e-7, "0.00000015"},
      {0.0, "0"},
      {-0.0, "-0"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(county::real_text(c.in), c.out) << c.out;
}

TEST(GetCounty, ProfileWithEveryList) {
  Pack p;
  Json c = p.ok("get_county", {{"fips", "47155"}});
  EXPECT_EQ(c["full_name"], "Sevier County");
  // A profile keeps the type stored in the column, so the population is the integer 98380 here,
  // where county_metrics answers 98380.0.
  EXPECT_EQ(c["population"].dump(), "98380");
  EXPECT_EQ(c["score_overall"].dump(), "7.5");
  // The county's rules first, then the state's, each by topic.
  EXPECT_EQ(column(c["zoning"], "jurisdiction"),
            (std::vector<std::string>{"county:47155", "county:47155", "state:TN", "state:TN"}));
  // Both groups are inserted with "thow" first, so this order shows the sorting by topic within
  // each jurisdiction. The state's "thow" rule stays in the list although the county has one of
  // its own.
  EXPECT_EQ(column(c["zoning"], "topic"),
            (std::vector<std::string>{"min_sq_ft", "thow", "composting_toilet", "thow"}));
  // Cities run from the largest population to the smallest: 17889, 6343, 3577, and then the one
  // whose population is NULL.
  EXPECT_EQ(
      column(c["cities"], "name"),
      (std::vector<std::string>{"Sevierville", "Pigeon Forge", "Gatlinburg", "Pittman Center"}));
  // The highest reading comes first, although the fixture inserts 4.5 before 40.0.
  EXPECT_EQ(
      c["pfas"].dump(),
      R"([{"kind":"water system","max_ppt":40.0,"name":"High well"},{"kind":"water system","max_ppt":4.5,"name":"Low well"}])");
  // Disasters run from the latest year back. The NULL count of 2024 is passed on as null, not
  // turned into 0.
  EXPECT_EQ(
      c["disasters"].dump(),
      R"([{"count":null,"kind":"Flood","year":2024},{"count":2,"kind":"Storm","year":2020},{"count":1,"kind":"Fire","year":2016}])");
  EXPECT_EQ(column(c["elections"], "year"), (std::vector<std::string>{"2020", "2016"}));
  EXPECT_EQ(c["rank"], 1);
}

TEST(GetCounty, RankSharesTiesAndSkips) {
  Pack p;
  // The rank is one more than the number of better-scored counties in the same state. Sevier and
  // Knox share 7.5 and are both 1, so Anderson with 6.0 is 3 and nobody is 2. Bedford has no score
  // and gets no rank. Pocahontas is first in its state with 6.1, although both 7.5s elsewhere beat
  // it.
  struct Case {
    const char* fips;
    Json rank;
  } cases[] = {{"47155", 1}, {"47093", 1}, {"47001", 3}, {"47003", nullptr}, {"54075", 1}};
  for (const auto& c : cases)
    EXPECT_EQ(p.ok("get_county", {{"fips", c.fips}})["rank"], c.rank) << c.fips;
}

TEST(GetCounty, Failures) {
  Pack p;
  EXPECT_EQ(p.fail("get_county", {{"fips", "99999"}}), "not found");
  // The code is matched exactly, so a trailing space makes it unknown.
  EXPECT_EQ(p.fail("get_county", {{"fips", "47155 "}}), "not found");

  // A list that cannot be read fails the whole profile; it is not answered as an empty list.
  Pack no_elections("DROP TABLE elections;");
  EXPECT_EQ(no_elections.fail("get_county", {{"fips", "47155"}}), "no such table: elections");

  // The rank is the one step whose failure leaves the profile standing.
  Pack no_score("ALTER TABLE counties DROP COLUMN score_overall;");
  Json c = no_score.ok("get_county", {{"fips", "47155"}});
  EXPECT_TRUE(c["rank"].is_null());
  // The profile's keys follow the columns the table really has, so a dropped column is absent and
  // does not appear as null.
  EXPECT_FALSE(c.contains("score_overall"));

  // A county without a text state reads only its own rules.
  Pack no_state("UPDATE counties SET state = NULL WHERE fips = '47155';");
  EXPECT_EQ(column(no_state.ok("get_county", {{"fips", "47155"}})["zoning"], "jurisdiction"),
            (std::vector<std::string>{"county:47155", "county:47155"}));
}

TEST(GetCounty, AddedKeysReplaceColumnsOfTheSameName) {
  // The extra columns bear names that the profile also uses for its computed entries. The computed
  // ones must win: rank is 3 and not 99, and cities is the list of Camden and not the text "x".
  Pack p(
      "ALTER TABLE counties ADD COLUMN rank INTEGER; UPDATE counties SET rank = 99;"
      "ALTER TABLE counties ADD COLUMN cities TEXT; UPDATE counties SET cities = 'x';");
  Json c = p.ok("get_county", {{"fips", "47001"}});
  EXPECT_EQ(c["rank"], 3);
  EXPECT_EQ(column(c["cities"], "name"), (std::vector<std::string>{"Camden"}));
}

TEST(GetState, ProfileWithCountiesAndRules) {
  Pack p;
  Json s = p.ok("get_state", {{"abbr", "TN"}});
  EXPECT_EQ(s["name"], "Tennessee");
  auto codes = column(s["counties"], "fips");
  ASSERT_EQ(codes.size(), 4u);
  // Best first with no tie-break between the two 7.5s; unscored last.
  EXPECT_EQ((std::set<std::string>{codes[0], codes[1]}), (std::set<std::string>{"47155", "47093"}));
  EXPECT_EQ(codes[2], "47001");
  EXPECT_EQ(codes[3], "47003");
  std::vector<std::string> keys;
  for (auto it = s["counties"][0].begin(); it != s["counties"][0].end(); ++it)
    keys.push_back(it.key());
  // The counties of a state carry a fixed selection of 18 of the fixture's 22 columns: state, lat,
  // lng and hazards are left out. The keys come out sorted because the JSON object keeps them so.
  EXPECT_EQ(keys, (std::vector<std::string>{"composting_status", "disasters_10y", "fips",
                                            "full_name", "land_cost_per_acre", "lean", "min_sq_ft",
                                            "name", "pfas_sites", "pop_density", "population",
                                            "rainfall_in", "rucc", "score_overall", "settlement",
                                            "temp_max_f", "temp_min_f", "thow_status"}));
  // These are the rules of the state itself, by topic. The rules of its counties are not mixed in.
  EXPECT_EQ(column(s["zoning"], "topic"), (std::vector<std::string>{"composting_toilet", "thow"}));

  // The abbreviation has to match in case as well, unlike a search, which finds "tn".
  EXPECT_EQ(p.fail("get_state", {{"abbr", "tn"}}), "not found");
  EXPECT_EQ(p.fail("get_state", {{"abbr", "ZZ"}}), "not found");
  Pack no_lean("ALTER TABLE counties DROP COLUMN lean;");
  // The county selection names its columns, so a pack lacking one of them fails here, whereas
  // get_county simply leaves a dropped column out.
  EXPECT_EQ(no_lean.fail("get_state", {{"abbr", "TN"}}), "no such column: lean");
}

// Writes each hit as one line of weight, kind, id, label and sub, such as "1 county 47093 Knox
// County / TN". Comparing these lists checks the order of the hits together with their contents.
std::vector<std::string> hits(Pack& p, const std::string& q) {
  std::vector<std::string> out;
  for (const auto& h : p.ok("search", {{"q", q}}))
    out.push_back(std::to_string(h["w"].get<int>()) + " " + h["kind"].get<std::string>() + " " +
                  h["id"].get<std::string>() + " " + h["label"].get<std::string>() + " / " +
                  h["sub"].get<std::string>());
  return out;
}

TEST(Search, RankGroupsAndLabels) {
  Pack p;
  using V = std::vector<std::string>;
  // A state by name and code; counties whose short name starts with the query above those that
  // only contain it; a city whose county is missing is never found.
  V ca = {"0 state CA California / State", "1 county 06009 Calaveras County / CA",
          "2 county 54075 Pocahontas County / WV", "3 city 47001 Camden / Anderson, TN"};
  // The regions "Casa Region" and "Cascade Region" also start with the query but are not found,
  // just as they are not listed. Cabot is the city left out, because no county has its code 05085.
  EXPECT_EQ(hits(p, "ca"), ca);
  // The query is trimmed and matched without regard to case, so this has to give the same hits in
  // the same order.
  EXPECT_EQ(hits(p, "  CA\t"), ca);
  // By code only: "tn" finds Tennessee, "tn%" tests the code "TN%" and finds nothing by code.
  EXPECT_EQ(hits(p, "tn"), (V{"0 state TN Tennessee / State"}));
  EXPECT_EQ(hits(p, "tn%"), V{});
  // "%" is removed from the name tests: "ca%" still finds by name.
  EXPECT_EQ(hits(p, "ca%").size(), 4u);
  // "_" matches any one character.
  EXPECT_EQ(hits(p, "s_vier"),
            (V{"1 county 47155 Sevier County / TN", "3 city 47155 Sevierville / Sevier, TN"}));
  EXPECT_EQ(hits(p, "zzz"), V{});
  // A hit is exactly these five keys.
  EXPECT_EQ(p.ok("search", {{"q", "knox"}}).dump(),
            R"([{"id":"47093","kind":"county","label":"Knox County","sub":"TN","w":1}])");
}

TEST(Search, AtMostTwentyStatesFirst) {
  // The pack is left closed so that a database of its own can be installed below, with more states
  // than the fixture has.
  Pack p("", false);
  std::string sql =
      "CREATE TABLE states(fips TEXT, abbr TEXT, name TEXT);"
      "CREATE TABLE counties(fips TEXT, state TEXT, name TEXT, full_name TEXT);"
      "CREATE TABLE cities(name TEXT, state TEXT, county_fips TEXT, population INTEGER);"
      "INSERT INTO counties VALUES ('01001', 'S01', 'Aa', 'Aa County');";
  // The states go in from 25 down to 1, so that "State 01" at the head of the answer can only come
  // from sorting and not from the order of insertion.
  for (int i = 25; i >= 1; --i) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "INSERT INTO states VALUES ('%02d', 'S%02d', 'State %02d');", i,
                  i, i);
    sql += buf;
  }
  auto conn = connection_from_image(image_from_sql(sql), true);
  ASSERT_TRUE(conn.ok());
  {
    std::lock_guard lock(p.state.pack_mutex);
    p.state.pack = OpenPack{std::move(*conn), 2026, true};
  }
  // Once its percent signs are removed nothing is left to test names against, so 25 states and one
  // county match. The limit of 20 is filled by states, since they rank above counties, and so "Aa
  // County" does not appear although its name sorts first.
  Json all = p.ok("search", {{"q", "%%"}});
  ASSERT_EQ(all.size(), 20u);
  EXPECT_EQ(all[0]["label"], "State 01");
  EXPECT_EQ(all[19]["label"], "State 20");
  for (const auto& h : all) EXPECT_EQ(h["kind"], "state");
}

TEST(PackNotes, ReadsTheMetaListsAndTheSources) {
  Pack p(
      "INSERT INTO meta VALUES ('modelled_columns', '[\"rent_median\", \"home_value\"]'),"
      " ('derived_from_modelled', '[\"score_land\"]'),"
      " ('column_sources', '{\"rent_median\": [\"tarnwick-model\", \"acs\"], \"lean\": "
      "[\"mit\"]}');"
      "INSERT INTO sources VALUES ('tarnwick-model', 'Tarnwick modelled estimates', NULL, NULL, "
      "'not measured', NULL),"
      " ('acs', 'ACS 5-year', 'https://census.gov', 'public domain', NULL, '2026-01-02');");
  Json notes = p.ok("pack_notes");
  // The score and the counts have tests of their own.
  notes.erase("score");
  notes.erase("filled");
  // Sources are sorted, not given in order of insertion, and their NULL fields are kept as null.
  // The identifiers under each column stay in the order the pack lists them.
  EXPECT_EQ(
      notes.dump(),
      R"({"columns":{"lean":["mit"],"rent_median":["tarnwick-model","acs"]},"derived":["score_land"],)"
      R"("modelled":["rent_median","home_value"],"sources":[)"
      R"({"id":"acs","license":"public domain","name":"ACS 5-year","note":null,"retrieved_at":"2026-01-02","url":"https://census.gov"},)"
      R"({"id":"tarnwick-model","license":null,"name":"Tarnwick modelled estimates","note":"not measured","retrieved_at":null,"url":null}]})");
}

TEST(PackNotes, ReadsTheScoreMethodAndCountsTheFiguresOfEachColumn) {
  Pack p(
      "INSERT INTO meta VALUES ('score_weights', '{\"score_land\": 0.6, \"score_zoning\": 0.4, "
      "\"x\": \"heavy\"}'), ('score_neutral', '[\"score_zoning\"]'),"
      " ('score_method', 'Percentiles, then a weighted mean.');");
  Json notes = p.ok("pack_notes");
  // The weight "heavy" is not a number and is dropped, while its valid neighbours are kept.
  EXPECT_EQ(notes["score"].dump(),
            R"({"method":"Percentiles, then a weighted mean.","neutral":["score_zoning"],)"
            R"("weights":{"score_land":0.6,"score_zoning":0.4}})");
  // The number of counties that have a real figure in the column, out of the fixture's eight.
  // NULL, an empty text and the text "unknown" do not count. For thow_status that leaves
  // "prohibited" twice and "conditional" once, which makes 3.
  struct Case {
    const char* column;
    int count;
    const char* why;
  } cases[] = {
      {"fips", 8, "every county"},
      {"score_overall", 7, "one NULL"},
      {"rainfall_in", 8, "an infinite figure is still a figure"},
      {"thow_status", 3, "\"unknown\" and NULL are not figures"},
      {"composting_status", 2, "\"unknown\" in another case of rows"},
      {"min_sq_ft", 2, "mostly NULL"},
      {"hazards", 5, "an empty text is not a figure"},
      {"hazards_count", 5, "the counted metric follows its column"},
  };
  // hazards_count is 5 here although county_metrics gives a number for all eight counties, since a
  // 0 that stands for a missing text is not counted as filled.
  for (const auto& c : cases) EXPECT_EQ(notes["filled"][c.column], c.count) << c.why;
  // The fixture table has 22 columns, and the computed metric makes 23. A column added to the
  // fixture changes this number.
  EXPECT_EQ(notes["filled"].size(), 23u) << "every column of counties, and hazards_count";
}

TEST(PackNotes, MissingOrBadMetaValuesReadAsEmpty) {
  // The complete shape of an answer without notes: each key is present with an empty list or
  // object, and only the method is null, so a reader need not test for missing keys.
  Json empty = {
      {"columns", Json::object()},
      {"derived", Json::array()},
      {"modelled", Json::array()},
      {"sources", Json::array()},
      {"score", {{"method", nullptr}, {"neutral", Json::array()}, {"weights", Json::object()}}}};
  struct Case {
    const char* why;
    const char* sql;
  } cases[] = {
      {"no keys", ""},
      {"not JSON",
       "INSERT INTO meta VALUES ('modelled_columns', '[rent'), ('derived_from_modelled', ''),"
       " ('column_sources', '{'), ('score_weights', '{'), ('score_neutral', '[x');"},
      {"wrong shapes",
       "INSERT INTO meta VALUES ('modelled_columns', '{\"a\": 1}'), ('derived_from_modelled', '7'),"
       " ('column_sources', '[\"rent\"]'), ('score_weights', '[0.5]'), ('score_neutral', '7');"},
      {"NULL values",
       "INSERT INTO meta VALUES ('modelled_columns', NULL), ('column_sources', NULL),"
       " ('score_method', NULL), ('score_weights', NULL);"},
      {"no meta or sources table", "DROP TABLE meta; DROP TABLE sources;"},
  };
  for (const auto& c : cases) {
    // The temporary Pack lives until this statement ends, which is long enough because ok returns
    // the notes by value.
    Json notes = Pack(c.sql).ok("pack_notes");
    if (c.sql[0] == '\0') {
      EXPECT_EQ(notes["filled"]["fips"], 8) << "counted when there are counties";
    }
    EXPECT_TRUE(notes["filled"].is_object()) << c.why;
    // The counts come from the counties table and not from meta, so they are taken out before the
    // comparison with the empty answer.
    notes.erase("filled");
    EXPECT_EQ(notes, empty) << c.why;
  }
}

TEST(PackNotes, KeepsTheStringsOfMixedLists) {
  Pack p(
      "INSERT INTO meta VALUES ('modelled_columns', '[\"rent_median\", 3, null, \"home_value\"]'),"
      " ('column_sources', '{\"rent_median\": [\"acs\", 1], \"lean\": \"mit\"}');");
  Json notes = p.ok("pack_notes");
  // The number and the null are dropped one by one, and the strings around them keep their order.
  EXPECT_EQ(notes["modelled"], Json({"rent_median", "home_value"}));
  // A list loses its entries that are not strings, while "lean" disappears altogether because its
  // value is a bare string and not a list.
  EXPECT_EQ(notes["columns"], Json({{"rent_median", {"acs"}}}));
}

TEST(PackNotes, NeedsAnOpenPack) {
  Pack p("", false);
  EXPECT_EQ(p.fail("pack_notes"), "No data pack is open");
}

// White space is cut from the two ends only, so the space inside "a b" stays. The spaces beyond
// ASCII are recognised by their exact UTF-8 bytes, and other bytes come back unchanged even where
// they are not valid UTF-8.
TEST(Search, Trim) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {" \t ", ""},
      {"a", "a"},
      {"  a b  ", "a b"},
      {"\xE3\x80\x80sevier\xC2\xA0", "sevier"},  // ideographic and no-break spaces
      {"\xE2\x80\xA8x\xE2\x80\xA9", "x"},        // line and paragraph separators
      {"\xE2\x80\x8Bx", "\xE2\x80\x8Bx"},        // a zero-width space is not white space
      {"\xC0\xA0x\xE0\x80\xA0",
       "\xC0\xA0x\xE0\x80\xA0"},  // overlong forms of a space are not white space
  };
  for (const auto& c : cases) EXPECT_EQ(county::trim(c.in), c.out) << c.in;
}

}  // namespace
