// The free pack the build makes, opened as the application opens it at start.
#include <gtest/gtest.h>

#include <set>

#include "fixture_pack.hpp"
#include "tw/commands.hpp"
#include "tw/rows.hpp"

using namespace tw;
using namespace tw::testing;

namespace {

// Opens the built free pack anew for each test, with a temporary folder as the data folder. Tests
// look at it in two ways: ok() goes through the registered commands and shows what a caller gets,
// while sql() queries the tables directly for rules the commands do not show.
struct FreePack : ::testing::Test {
  TempDir dir;
  AppState state{dir.path, std::filesystem::path(TW_BINARY_DIR) / "bin/resources/free-2026.sqlite"};
  CommandTable table{state, 1};

  void SetUp() override {
    register_commands(table);
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without an
    // open pack.
    auto st = open_free(state);
    ASSERT_TRUE(st.ok()) << st.error().chain();
  }
  // Runs a command that is expected to succeed and returns its value. A failure is recorded with
  // the command's name, but the test carries on with whatever value the response holds.
  Json ok(const std::string& name, Json args = Json::object()) {
    Request req;
    req.name = name;
    req.args = std::move(args);
    Response r = table.call(std::move(req));
    EXPECT_TRUE(r.ok) << name << ": " << r.error;
    return r.value;
  }
  // The query runs inside with_pack, which supplies the database handle. The Result can be an
  // error, so callers check it before they read any rows.
  Result<Json> sql(const std::string& q) {
    return with_pack(state, [&](sqlite3* db) { return rows(db, q); });
  }
};

TEST_F(FreePack, OpensAsThe2026FreePack) {
  // This test reads state.pack directly instead of going through a command, so it takes the mutex
  // itself.
  std::lock_guard lock(state.pack_mutex);
  ASSERT_TRUE(state.pack);
  EXPECT_EQ(state.pack->year, 2026);
  EXPECT_TRUE(state.pack->free);
}

TEST_F(FreePack, ListsEveryStateDcAndTheTerritories) {
  Json states = ok("list_states");
  // A set, so that a repeated code cannot make up for a missing one: 50 states, DC and 5
  // territories make 56.
  std::set<std::string> abbrs;
  for (const auto& s : states) abbrs.insert(s["abbr"].get<std::string>());
  EXPECT_EQ(abbrs.size(), 56u);
  for (const char* a : {"AL", "AK", "CA", "DC", "TN", "WY", "PR", "VI", "GU", "AS", "MP"})
    EXPECT_TRUE(abbrs.count(a)) << a;
  // The list is ordered by name. Ordered by code, AK for Alaska would come before AL.
  EXPECT_EQ(states[0]["name"], "Alabama");
}

TEST_F(FreePack, SevierCountyHasEveryColumn) {
  // The code is passed as text; 47 is Tennessee and 155 the county within it.
  Json c = ok("get_county", {{"fips", "47155"}});
  EXPECT_EQ(c["full_name"], "Sevier County");
  EXPECT_EQ(c["name"], "Sevier");
  EXPECT_EQ(c["state"], "TN");
  const char* columns[] = {"fips",
                           "state",
                           "name",
                           "full_name",
                           "lat",
                           "lng",
                           "area_sq_mi",
                           "score_overall",
                           "score_zoning",
                           "score_land",
                           "score_water",
                           "score_hazard",
                           "score_pollution",
                           "score_solar",
                           "score_tax",
                           "score_community",
                           "land_cost_per_acre",
                           "home_value",
                           "rent_median",
                           "income_median",
                           "property_tax_rate",
                           "poverty",
                           "unemployment",
                           "population",
                           "pop_density",
                           "age_median",
                           "age_under18",
                           "age_18_64",
                           "age_65plus",
                           "race_hispanic",
                           "race_white",
                           "race_black",
                           "race_asian",
                           "race_native",
                           "race_pacific",
                           "race_other",
                           "demo_year",
                           "settlement",
                           "rucc",
                           "rainfall_in",
                           "snowfall_in",
                           "temp_min_f",
                           "temp_max_f",
                           "temp_mean_f",
                           "freeze_months",
                           "elevation_m",
                           "solar_kwh_m2_day",
                           "climate_source",
                           "terrain",
                           "soil_type",
                           "soil_source",
                           "slope_mean",
                           "wet_soil_pct",
                           "flood_soil_pct",
                           "hazards",
                           "disasters_10y",
                           "pfas_sites",
                           "pfas_tested",
                           "pfas_over_mcl",
                           "pfas_detected",
                           "fire_burned_pct",
                           "nfip_status",
                           "crime_violent",
                           "crime_violent_pctile",
                           "crime_violent_state",
                           "crime_violent_us",
                           "crime_violent_years",
                           "crime_homicide",
                           "crime_homicide_state",
                           "crime_homicide_us",
                           "crime_homicide_years",
                           "thow_status",
                           "composting_status",
                           "min_sq_ft",
                           "lean",
                           "pres_rep_pct",
                           "pres_dem_pct",
                           "pres_year",
                           "office_name",
                           "office_phone",
                           "office_url",
                           "county_phone",
                           "county_site",
                           "code_program",
                           "code_note",
                           "code_raw",
                           "code_as_of",
                           "rent_m2",
                           "zoning",
                           "cities",
                           "pfas",
                           "disasters",
                           "elections",
                           "rank"};
  // Just the key is required, and its value may be null: age_median is listed here although the
  // notes test expects its filled count to be 0.
  for (const char* col : columns) EXPECT_TRUE(c.contains(col)) << col;
  // The JSON type matters as well as the value: a population of 1000.0 would fail here, and so
  // would a latitude given as a whole number.
  EXPECT_TRUE(c["population"].is_number_integer());
  EXPECT_TRUE(c["lat"].is_number_float());
  // The weather station's elevation, in the Smokies' foothills.
  ASSERT_TRUE(c["elevation_m"].is_number());
  // A wide range in metres instead of one exact figure, so another station in the area does not
  // break the test.
  EXPECT_GT(c["elevation_m"].get<double>(), 200.0);
  EXPECT_LT(c["elevation_m"].get<double>(), 1200.0);
  EXPECT_EQ(c["thow_status"], "unknown");
  // The list must hold something before its first entry is read on the next line.
  EXPECT_FALSE(c["cities"].empty());
  EXPECT_EQ(c["cities"][0]["name"], "Sevierville");
  EXPECT_TRUE(c["rank"].is_number_integer());
}

// Checks what the pack says about itself: which columns are modelled or derived, how the score is
// blended, how many values each column holds and where they come from.
TEST_F(FreePack, NotesNameTheModelledAndDerivedColumns) {
  Json notes = ok("pack_notes");
  std::set<std::string> modelled, derived;
  for (const auto& c : notes["modelled"]) modelled.insert(c.get<std::string>());
  for (const auto& c : notes["derived"]) derived.insert(c.get<std::string>());
  // Compared as whole sets, so the order does not matter, but a column added to or dropped from
  // either list fails the test until the expectation is changed too.
  EXPECT_EQ(modelled, (std::set<std::string>{"home_value", "land_cost_per_acre", "rent_median",
                                             "solar_kwh_m2_day"}));
  EXPECT_EQ(derived, (std::set<std::string>{"score_land", "score_overall", "score_solar"}));
  // The blend as the views explain it: no tax part, rules and water quality neutral and empty.
  EXPECT_FALSE(notes["score"]["weights"].contains("score_tax"));
  // Two plain strings in braces make a JSON array, and arrays compare in order, so the names must
  // come in exactly this order.
  EXPECT_EQ(notes["score"]["neutral"], Json({"score_pollution", "score_zoning"}));
  EXPECT_TRUE(notes["score"]["method"].is_string());
  for (const char* empty : {"score_zoning", "score_pollution", "score_tax", "age_median"})
    EXPECT_EQ(notes["filled"][empty], 0) << empty;
  // The lower bound sits close to the number of US counties, so a score present for just a part of
  // them would fail.
  EXPECT_GT(notes["filled"]["score_overall"].get<int>(), 3000);
  bool model_source = false;
  for (const auto& s : notes["sources"]) model_source = model_source || s["id"] == "tarnwick-model";
  EXPECT_TRUE(model_source);
  // Each column's sources, where the pack records them, name rows of `sources`.
  std::set<std::string> ids;
  // Collects the known ids first, so that each id a column names can be looked up, as a foreign
  // key would be.
  for (const auto& s : notes["sources"]) ids.insert(s["id"].get<std::string>());
  for (const auto& [column, list] : notes["columns"].items())
    for (const auto& id : list)
      EXPECT_TRUE(ids.count(id.get<std::string>())) << column << " names " << id;
}

// Queries the tables directly. Several checks count the rows that break a rule and expect 0, so a
// new value in the data has to be added to the list in the query as well.
TEST_F(FreePack, SchemaAndVocabularies) {
  auto meta = sql("SELECT key, value, typeof(value) AS t FROM meta ORDER BY key");
  ASSERT_TRUE(meta.ok());
  std::map<std::string, std::string> m;
  for (const auto& r : *meta) {
    // SQLite can store a number in a text column, so the stored type is asked for with typeof. The
    // year must be the text "2026".
    EXPECT_EQ(r["t"], "text") << r["key"];
    m[r["key"]] = r["value"];
  }
  EXPECT_EQ(m["year"], "2026");
  EXPECT_EQ(m["country"], "US");
  // These two values are JSON kept as text. Json::parse throws on malformed text, which also fails
  // the test.
  EXPECT_TRUE(Json::parse(m["score_weights"]).is_object());
  EXPECT_FALSE(Json::parse(m["modelled_columns"]).empty());

  // A code stored as a number would lose its leading zero: 01001 would become 1001, with 4
  // characters instead of 5.
  auto bad_codes =
      sql("SELECT COUNT(*) AS n FROM counties WHERE typeof(fips) != 'text' OR length(fips) != 5");
  ASSERT_TRUE(bad_codes.ok());
  EXPECT_EQ((*bad_codes)[0]["n"], 0);
  auto statuses =
      sql("SELECT COUNT(*) AS n FROM zoning WHERE status NOT IN "
          "('allowed', 'no_regulation', 'conditional', 'prohibited', 'unknown') OR topic NOT IN "
          "('thow', 'tiny_foundation', 'min_sq_ft', 'composting_toilet', 'septic', 'greywater', "
          "'rainwater',"
          " 'offgrid_power', 'camping_own_land', 'owner_builder', 'building_permit', "
          "'zoning_exists', 'adu',"
          " 'livestock')");
  ASSERT_TRUE(statuses.ok());
  EXPECT_EQ((*statuses)[0]["n"], 0);
  auto modelled = sql("SELECT COUNT(*) AS n FROM sources WHERE id = 'tarnwick-model'");
  ASSERT_TRUE(modelled.ok());
  EXPECT_EQ((*modelled)[0]["n"], 1);
  // Scores lie from 0 to 10 with at most one decimal: 7.3 equals its rounded value, while 7.25
  // does not and would be counted. A county without a score is not counted, because comparing NULL
  // is never true in SQL.
  auto scores =
      sql("SELECT COUNT(*) AS n FROM counties WHERE score_overall < 0 OR score_overall > 10 OR "
          "score_overall != round(score_overall, 1)");
  ASSERT_TRUE(scores.ok());
  EXPECT_EQ((*scores)[0]["n"], 0);
}

TEST_F(FreePack, WholeTableCommands) {
  Json pop = ok("county_metrics", {{"metric", "population"}});
  // The values cover the whole country in one answer, hence a count and not single entries.
  EXPECT_GT(pop["values"].size(), 3000u);
  EXPECT_TRUE(pop["min"].is_number());
  Json settle = ok("county_categories", {{"field", "settlement"}});
  // Collects the distinct classes and passes over counties whose value is not a string. The
  // comparison then works both ways: no class outside the six may occur, and each of the six must
  // occur at least once.
  std::set<std::string> classes;
  for (const auto& [k, v] : settle["values"].items())
    if (v.is_string()) classes.insert(v.get<std::string>());
  EXPECT_EQ(classes, (std::set<std::string>{"megacity", "urban", "suburban", "peri_urban", "rural",
                                            "remote"}));
  EXPECT_EQ(ok("list_systems").size(), 29u);
  EXPECT_EQ(ok("kvth_stages").size(), 5u);
  Json tn = ok("get_state", {{"abbr", "TN"}});
  // Tennessee has 95 counties, so none may be missing or listed twice.
  EXPECT_EQ(tn["counties"].size(), 95u);
  // As many entries as there are topics in the list that SchemaAndVocabularies accepts.
  EXPECT_EQ(tn["zoning"].size(), 14u);
}

}  // namespace
