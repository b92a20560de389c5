// The composer over small packs made from SQL with real US county ids, so the drawings are real;
// the document is read back from the data.json it produces.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "map_fixtures.hpp"
#include "tw/atlas.hpp"
#include "tw/guide.hpp"
#include "tw/rows.hpp"
#include "tw/sqlite.hpp"
#include "tw/testing/temp_dir.hpp"

namespace tw::guide {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using tw::testing::count_of;
using tw::testing::ScopedEnv;
using tw::testing::TempDir;

// Each test starts from these rows, and many expected values are read straight off them, so
// changing one can break tests far below. Several are odd on purpose: Guam has an empty fips, one
// zoning jurisdiction ends in a stray x, and the source id 7 is given as a number but the TEXT
// column stores it as '7'.
constexpr const char* kSchema = R"(
CREATE TABLE meta(key TEXT, value TEXT);
CREATE TABLE states(fips TEXT, abbr TEXT, name TEXT, solvane_score REAL);
CREATE TABLE counties(fips TEXT, state TEXT, name TEXT, full_name TEXT, lat REAL, lng REAL,
  score_overall REAL, score_water REAL, pfas_tested INTEGER, pfas_over_mcl INTEGER,
  land_cost_per_acre REAL, rainfall_in REAL, disasters_10y INTEGER, temp_min_f REAL, climate_source TEXT);
CREATE TABLE cities(name TEXT, state TEXT, county_fips TEXT, population INTEGER, lat REAL, lng REAL,
  thow_status TEXT, min_sq_ft INTEGER);
CREATE TABLE zoning(jurisdiction TEXT, topic TEXT, status TEXT, summary TEXT, citation TEXT, source_url TEXT);
CREATE TABLE sources(id TEXT, name TEXT, url TEXT);
CREATE TABLE kvth_stages(stage INTEGER, name TEXT);
INSERT INTO meta VALUES('year','2026'),('built_at','2026-01-02');
INSERT INTO states VALUES('10','DE','Delaware',6.2),('39','OH','Ohio',5.5),('72','PR','Puerto Rico',NULL),
  ('47','TN','Tennessee',6.2),('','GU','Guam',NULL);
-- Delaware: two equal scores ordered by name, one unscored county last.
INSERT INTO counties VALUES
  ('10001','DE','Bee','Bee County',39.1,-75.5,7.1,4.2,5,0,4000.0,45.0,3,24.0,NULL),
  ('10003','DE','Ant','Ant County',39.6,-75.6,7.1,5.0,0,0,9000.0,44.0,2,25.0,'nasa-power'),
  ('10005','DE','Cat','Cat County',38.7,-75.4,NULL,7.0,NULL,NULL,NULL,48.0,5,28.0,NULL),
  ('72001','PR','Adjuntas','Adjuntas Municipio',18.2,-66.7,3.0,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL),
  ('39049','OH','Franklin','Franklin County',40.0,-83.0,5.0,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL);
INSERT INTO cities VALUES('Dover','DE','10001',39000,39.16,-75.52,'allowed',NULL),
  ('Smyrna','DE','10001',12000,39.3,-75.6,NULL,NULL),
  ('Wilmington','DE','10003',70000,39.74,-75.55,'prohibited',400);
INSERT INTO zoning VALUES
  ('state:DE','thow','allowed','Statewide — no rule – none here; a-b — c',NULL,'http://example.org/de'),
  ('county:10001','septic','conditional','Permit needed — from DNREC',NULL,'https://example.org/rows.csv'),
  ('county:10001x','adu','allowed','An odd code under SB 12',NULL,NULL),
  ('county:72001','thow','unknown','Sin regla',NULL,NULL),
  ('state:PR','adu','allowed','Isla',NULL,NULL);
INSERT INTO sources VALUES('oh-epa','Ohio EPA',''),('OH-epa','Upper',''),('ny-dec','New York',''),
  ('nasa-power','NASA POWER',''),('census','Census',''),('de-dnrec','Delaware',''),('zz-x','Other',''),(7,'Number','');
INSERT INTO kvth_stages VALUES(2,'Two'),(1,'One');
)";

// Builds a fresh in-memory database. The extra SQL runs after the fixture in the same call, so a
// test can insert, update, alter or drop what the fixture just created. A failing statement ends
// the run there, and since the checks are non-fatal the caller still gets the partly built
// database.
Db pack(const std::string& extra = "") {
  sqlite3* raw = nullptr;
  EXPECT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
  // The handle goes to its owner before any SQL runs, so it has one whatever the statements do.
  Db db(raw);
  char* msg = nullptr;
  const std::string sql = std::string(kSchema) + extra;
  EXPECT_EQ(sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, &msg), SQLITE_OK)
      << (msg ? msg : "");
  // The message is allocated by SQLite and must be released by it. It is streamed into the failure
  // text first, and freeing null is harmless when there was no error.
  sqlite3_free(msg);
  return db;
}

// Sets an environment variable for the scope.
struct Guide {
  Composed composed;
  json doc;
  std::string text;
  // Returns a pointer into composed.files, so it lasts only as long as this Guide and its file
  // list stay unchanged. It is null when no file has that name, which lets tests use it directly
  // as a presence check.
  const std::string* file(const std::string& name) const {
    for (const auto& f : composed.files)
      if (f.name == name) return &f.bytes;
    return nullptr;
  }
};

// Composes with TW_IMAGERY aimed at a folder that should not exist, so a setting on the
// developer's machine cannot put an aerial image into the drawings. The aerial image test has to
// call compose itself for that reason.
Guide compose_ok(sqlite3* db, const std::string& code) {
  ScopedEnv imagery("TW_IMAGERY", "/nonexistent-imagery");
  auto c = compose(db, code, {});
  EXPECT_TRUE(c.ok()) << (c.ok() ? "" : c.error().message());
  // An ASSERT cannot be used in a function that returns a value, so a failure is recorded above
  // and an empty Guide comes back, with a null document and no files.
  if (!c.ok()) return {};
  Guide g{std::move(*c), {}, {}};
  // data.json is expected to be the last file. The next lines, and the cached medians test, rely
  // on that and take back() instead of searching by name.
  EXPECT_EQ(g.composed.files.back().name, "data.json");
  g.text = g.composed.files.back().bytes;
  g.doc = json::parse(g.text);
  return g;
}

// Flattens one field of each row to text so that lists can be compared in order. Strings are taken
// as they are and other values are dumped, so rank 1 becomes "1" and null becomes "null". The rows
// are const, so the key must exist in each of them: a const lookup cannot add a missing one.
std::vector<std::string> column(const json& rows, const char* key) {
  std::vector<std::string> out;
  for (const auto& r : rows)
    out.push_back(r[key].is_string() ? r[key].get<std::string>() : r[key].dump());
  return out;
}

TEST(Compose, StateGuideOrdersRanksAndRewritesRules) {
  Db db = pack();
  // The state code is given in lower case here and in upper case in later tests, and both must
  // find Delaware.
  Guide g = compose_ok(db.get(), "guide:state:de");
  const json& d = g.doc;
  EXPECT_EQ(d["kind"], "state");
  EXPECT_TRUE(d["focus"].is_null());
  EXPECT_EQ(d["year"], "2026");
  EXPECT_EQ(d["built_at"], "2026-01-02");
  // Ant and Bee tie at 7.1, so the name decides and Ant comes first. Cat has no score and goes
  // last, yet still gets rank 3 of 3 below.
  EXPECT_EQ(column(d["counties"], "name"), (std::vector<std::string>{"Ant", "Bee", "Cat"}));
  EXPECT_EQ(column(d["counties"], "rank"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(column(d["counties"], "of"), (std::vector<std::string>{"3", "3", "3"}));
  EXPECT_EQ(g.composed.template_name, "guide.typ");

  // Rules: the county's own go to it, the state's to state_zoning, an odd jurisdiction to neither.
  const json& bee = d["counties"][1];
  // Only the rule for county:10001 may arrive. The one for county:10001x must not match on its
  // leading digits. This is an ASSERT because the next lines index the first rule.
  ASSERT_EQ(bee["zoning"].size(), 1u);
  EXPECT_EQ(bee["zoning"][0]["summary"], "Permit needed, from DNREC");
  // The address is blanked only in the printed rule. It still counts towards rule_sources below,
  // which is 2: this one and the state's.
  EXPECT_EQ(bee["zoning"][0]["source_url"], "");  // a data download has no page to show
  EXPECT_TRUE(d["counties"][0]["zoning"].empty());
  ASSERT_EQ(d["state_zoning"].size(), 1u);
  // Both kinds of spaced long dash become a comma, while the plain hyphen inside a-b is left
  // alone.
  EXPECT_EQ(d["state_zoning"][0]["summary"], "Statewide, no rule, none here; a-b, c");
  // The stored address starts with http and is written out as https.
  EXPECT_EQ(d["state_zoning"][0]["source_url"], "https://example.org/de");
  // The glossary reads the rules no county took: the state's and the odd one.
  EXPECT_EQ(d["state_glossary"].dump(), R"([{"meaning":"Senate Bill.","term":"SB"}])");
  // The stored addresses of rules that are not unknown, counted before they were rewritten.
  EXPECT_EQ(d["rule_sources"], 2);

  // Largest places first, up to six; links per county.
  EXPECT_EQ(column(bee["cities"], "name"), (std::vector<std::string>{"Dover", "Smyrna"}));
  // The link is built from the full county name and the state's name, with the space turned into
  // an underscore.
  EXPECT_EQ(bee["links"][0]["url"], "https://en.wikipedia.org/wiki/Bee_County,_Delaware");
  EXPECT_EQ(bee["links"].size(), 6u);

  // Every county of a state guide has a locator and a thumbnail coloured by grade, none a detail.
  // Its locator's own layers are its fill and its pin; the state's layers are written once.
  for (const auto& c : d["counties"]) {
    const std::string code = c["fips"];
    EXPECT_EQ(c["map"], "maps/c-" + code + ".svg");
    EXPECT_EQ(c["pin"], "maps/p-" + code + ".svg");
    EXPECT_EQ(c["mini"], "maps/m-" + code + ".svg");
    EXPECT_FALSE(c.contains("detail") || c.contains("cover_zoom")) << code;
    ASSERT_TRUE(g.file("maps/c-" + code + ".svg"));
    ASSERT_TRUE(g.file("maps/p-" + code + ".svg"));
    // The single path is the county's fill. The pin is an ellipse in a file of its own, counted
    // two lines below.
    EXPECT_EQ(count_of(*g.file("maps/c-" + code + ".svg"), "<path"), 1u) << code;
    EXPECT_EQ(count_of(*g.file("maps/c-" + code + ".svg"), "fill=\"#d9a441\""), 1u) << code;
    EXPECT_EQ(count_of(*g.file("maps/p-" + code + ".svg"), "<ellipse"), 1u) << code;
  }
  ASSERT_TRUE(g.file("maps/locator-over.svg"));
  // Three counties' outlines and the state's red outline with its shadow.
  EXPECT_EQ(count_of(*g.file("maps/locator-over.svg"), "<path"), 5u);
  // The highlight colour must stay out of the shared layer. That layer serves all the counties'
  // locators, so a fill here would show up on each of them.
  EXPECT_EQ(count_of(*g.file("maps/locator-over.svg"), "#d9a441"), 0u);
  EXPECT_NE(g.file("maps/m-10001.svg")->find("fill=\"#2F7A45\""),
            std::string::npos);  // 7.1 is an A
  EXPECT_NE(g.file("maps/m-10005.svg")->find("fill=\"#D8CFBD\""), std::string::npos);  // unscored
  // The whole object is compared, so an extra or missing map fails too. The keys come out in
  // alphabetical order, which keeps the dumped text stable.
  EXPECT_EQ(d["maps"].dump(),
            R"({"hazard":"maps/state-hazard.svg","land":"maps/state-land.svg",)"
            R"("locator":{"over":"maps/locator-over.svg","under":"maps/locator-under.svg"},)"
            R"("pfas":"maps/state-pfas.svg",)"
            R"("rain":"maps/state-rain.svg","score":"maps/state-score.svg","us":"maps/us.svg",)"
            R"("winter":"maps/state-winter.svg"})");
  // Each path named in the document must have a file behind it. The locator is an object of two
  // layers and the rest are plain strings, hence the two branches.
  for (const auto& [key, file] : d["maps"].items()) {
    if (file.is_object()) {
      for (const auto& [layer, name] : file.items())
        EXPECT_TRUE(g.file(name.get<std::string>())) << key << " " << layer;
    } else {
      EXPECT_TRUE(g.file(file.get<std::string>())) << key;
    }
  }
  EXPECT_TRUE(d["art"].contains("county_map"));
  EXPECT_TRUE(g.file("maps/county-map.svg"));
  EXPECT_TRUE(g.file("maps/cover-art.svg"));
  EXPECT_FALSE(d["art"]["satellite"]);
  EXPECT_EQ(d["ramp"].size(), 11u);
  // The ramp runs from the poor end to the good end. The land map test looks for these same two
  // end colours.
  EXPECT_EQ(d["ramp"][0], "#c8553d");
  EXPECT_EQ(d["ramp"][10], "#2f5d3a");
  // The fixture inserts stage 2 before stage 1, so this shows that stages are ordered by number.
  EXPECT_EQ(d["stages"][0]["name"], "One");
  EXPECT_EQ(d["state_rank"], 1);  // DE and TN share the best score
  // Only states with a score are counted: Delaware, Ohio and Tennessee. Guam and Puerto Rico have
  // none and are listed by name as unranked.
  EXPECT_EQ(d["state_count"], 3);
  EXPECT_EQ(d["unranked"].dump(), R"(["Guam","Puerto Rico"])");
  // This and the two checks below cover a pack whose meta table lacks these keys: the lists come
  // out empty and the method is null.
  EXPECT_EQ(d["modelled"].dump(), "[]");
  EXPECT_EQ(d["neutral"].dump(), "[]");
  EXPECT_TRUE(d["score_method"].is_null());
  for (const char* icon :
       {"icons/megacity.svg", "icons/remote-light.svg", "icons/sun.svg", "icons/boondockers.svg"})
    EXPECT_TRUE(g.file(icon)) << icon;
}

TEST(Compose, PfasValueAndMetricColours) {
  Db db = pack();
  Guide g = compose_ok(db.get(), "guide:state:DE");
  // Keyed by county code so the checks do not depend on the ranking order.
  std::map<std::string, json> by_code;
  for (const auto& c : g.doc["counties"]) by_code[c["fips"]] = c;
  EXPECT_EQ(by_code["10001"]["pfas_map"], 0);           // tested 5, none over
  EXPECT_TRUE(by_code["10003"]["pfas_map"].is_null());  // tested 0: blank, not zero
  // Land: lower is better, two values: the cheaper county at the green end, no value in the blank
  // colour.
  const std::string& land = *g.file("maps/state-land.svg");
  // Bee at 4000 an acre is the cheaper, Ant at 9000 the dearer, and Cat has no price. The three
  // checks show that each colour occurs in the drawing, not which county wears it.
  EXPECT_NE(land.find("fill=\"#2f5d3a\""), std::string::npos);
  EXPECT_NE(land.find("fill=\"#c8553d\""), std::string::npos);
  EXPECT_NE(land.find("fill=\"#efe9dc\""), std::string::npos);
}

TEST(Compose, DocumentTextReadsBackToTheSameBytes) {
  Db db = pack(
      "INSERT INTO meta VALUES('score_weights','{\"score_land\":0.25,\"b\":1}'),"
      "('modelled_columns','[\"home_value\"]'),('score_method','Percentiles.'),"
      "('score_neutral','[\"score_zoning\", 7]');");
  Guide g = compose_ok(db.get(), "guide:state:DE");
  // Parsing the text and writing it again must give identical bytes, so number formatting and key
  // order have to be stable.
  EXPECT_EQ(document_text(json::parse(g.text)), g.text);
  // The stored list also holds the number 7, which is dropped because it is not a string.
  EXPECT_EQ(g.doc["neutral"].dump(), R"(["score_zoning"])");  // names only
  // A REAL keeps its point: 4.0 never prints as 4.
  EXPECT_NE(g.text.find("\"score_water\":4.2"), std::string::npos);
  // Comparing parsed values would not catch a lost decimal point, since 4000 equals 4000.0, so the
  // raw text is searched.
  EXPECT_NE(g.text.find("\"land_cost_per_acre\":4000.0"), std::string::npos);
  // The weights were stored with score_land first and come back in alphabetical order.
  EXPECT_EQ(g.doc["weights"].dump(), R"({"b":1,"score_land":0.25})");
  EXPECT_EQ(g.doc["modelled"].dump(), R"(["home_value"])");
  EXPECT_EQ(g.doc["score_method"], "Percentiles.");
}

TEST(Compose, MetaVariants) {
  struct Case {
    const char* sql;
    // Value for TW_TIGHT. Null leaves the variable unset and an empty string sets it to nothing;
    // both must count as off, and "1" as on.
    const char* tight;
    const char* weights;
    const char* template_name;
    const char* edition;  // data.json's, which the template's document module reads
    bool tight_want;
  } cases[] = {
      {"", "1", "{}", "guide.typ", "us", true},
      {"INSERT INTO meta VALUES('score_weights','x'),('country','ca');", "", "{}", "guide.typ",
       "us", false},
      {"INSERT INTO meta VALUES('country','JP');", nullptr, "{}", "guide_jp.typ", "jp", false},
      {"INSERT INTO meta VALUES('country','US'),('modelled_columns','nope');", nullptr, "{}",
       "guide.typ", "us", false},
  };
  // The cases also cover bad metadata: weights of x and modelled columns of nope are not valid
  // JSON and fall back to {} and [] without failing the guide. The country ca gets the us edition
  // and guide.typ, while JP switches both.
  for (const auto& c : cases) {
    Db db = pack(c.sql);
    ScopedEnv tight("TW_TIGHT", c.tight ? std::optional<std::string>(c.tight) : std::nullopt);
    Guide g = compose_ok(db.get(), "guide:state:DE");
    EXPECT_EQ(g.doc["tight"], c.tight_want) << c.sql;
    EXPECT_EQ(g.doc["weights"].dump(), c.weights) << c.sql;
    EXPECT_EQ(g.composed.template_name, c.template_name) << c.sql;
    EXPECT_EQ(g.doc["edition"], c.edition) << c.sql;
    EXPECT_EQ(g.doc["modelled"].dump(), "[]") << c.sql;
  }
  // The country is set apart from any one pack, so it is put back to US for tests that run later
  // in the same process.
  tw::set_country("US");
}

TEST(Compose, SourcesKeepTheStatesOwnAndTheSatelliteClimateOnlyWhenUsed) {
  Db db = pack();
  // Ohio: no county uses the satellite climate figures.
  Guide oh = compose_ok(db.get(), "guide:state:OH");
  // Kept: ids without a region code, an unlisted prefix, the state's own, upper-case ids; dropped:
  // another state's, and the satellite climate source.
  EXPECT_EQ(column(oh.doc["sources"], "id"),
            (std::vector<std::string>{"census", "7", "oh-epa", "zz-x", "OH-epa"}));
  // Delaware: a county's climate comes from the satellite source, so it stays; de-dnrec stays.
  Guide de = compose_ok(db.get(), "guide:state:DE");
  // The list is in order of source name, not id: Census, Delaware, NASA POWER, Number, Other,
  // Upper. That is why 7 sits between nasa-power and zz-x.
  EXPECT_EQ(column(de.doc["sources"], "id"),
            (std::vector<std::string>{"census", "de-dnrec", "nasa-power", "7", "zz-x", "OH-epa"}));
}

TEST(Compose, TerritoryWithoutFipsFindsItsCountyRules) {
  // With no state fips to go by, the county rule has to be matched through the county's own code
  // 72001, and the state rule through PR.
  Db db = pack("UPDATE states SET fips = NULL WHERE abbr = 'PR';");
  Guide g = compose_ok(db.get(), "guide:state:PR");
  ASSERT_EQ(g.doc["counties"].size(), 1u);
  EXPECT_EQ(g.doc["counties"][0]["zoning"][0]["summary"], "Sin regla");
  EXPECT_EQ(g.doc["state_zoning"][0]["summary"], "Isla");
  EXPECT_EQ(g.doc["counties"][0]["map"], "maps/c-72001.svg");
  EXPECT_GT(g.file("maps/c-72001.svg")->size(), 200u);  // drawn from the atlas under prefix 72
}

TEST(Compose, CountyGuideDrawsTheFocusCountyOnly) {
  Db db = pack();
  Guide g = compose_ok(db.get(), "guide:county:10001");
  const json& d = g.doc;
  EXPECT_EQ(d["kind"], "county");
  EXPECT_EQ(d["focus"], "10001");
  EXPECT_EQ(d["counties"].size(), 3u);  // the whole state is still listed and ranked
  // Each check compares presence with focus, so it fails both when the chosen county lacks a
  // drawing and when another county has one. The thumbnail is the exception: all three counties
  // get it.
  for (const auto& c : d["counties"]) {
    const bool focus = c["fips"] == "10001";
    EXPECT_EQ(c.contains("map"), focus);
    EXPECT_EQ(c.contains("pin"), focus);
    EXPECT_EQ(c.contains("detail"), focus);
    EXPECT_EQ(c.contains("cover_zoom"), focus);
    EXPECT_TRUE(c.contains("mini"));
  }
  // Index 1 is Bee, the focus county, because Ant wins the tie on name.
  const json& detail = d["counties"][1]["detail"];
  EXPECT_EQ(detail["map"], "maps/detail.svg");
  EXPECT_GT(detail["aspect"].get<double>(), 0);
  ASSERT_FALSE(detail["towns"].empty());
  EXPECT_EQ(detail["towns"][0]["name"], "Dover");
  EXPECT_TRUE(d["maps"].contains("score_focus"));
  EXPECT_TRUE(g.file("maps/state-score-focus.svg"));
  EXPECT_FALSE(d["art"].contains("county_map"));
  EXPECT_TRUE(d["art"].contains("cover"));
  EXPECT_TRUE(d["art"].contains("above"));
  // The county's own profile: the stored water score passes through.
  EXPECT_EQ(d["art"]["ten"][2].dump(), R"({"name":"Water","value":4.2})");
}

TEST(Compose, CountyMapOnlyWhenHalfTheCountiesAreInTheAtlas) {
  // Ohio with one real county and two codes the atlas lacks: under half found, no county map.
  Db db = pack(
      "INSERT INTO counties(fips, state, name, full_name) VALUES('39998','OH','X','X County'),"
      "('39999','OH','Y','Y County');");
  // The fixture's Franklin County is real, so one of three codes is found.
  Guide oh = compose_ok(db.get(), "guide:state:OH");
  EXPECT_FALSE(oh.doc["art"].contains("county_map"));
  EXPECT_FALSE(oh.file("maps/county-map.svg"));
  // Two real of three: drawn.
  Db two = pack(
      "INSERT INTO counties(fips, state, name, full_name) VALUES('39001','OH','Adams','Adams "
      "County'),"
      "('39999','OH','Y','Y County');");
  Guide drawn = compose_ok(two.get(), "guide:state:OH");
  EXPECT_TRUE(drawn.doc["art"].contains("county_map"));
  EXPECT_TRUE(drawn.file("maps/county-map.svg"));
}

TEST(Compose, AerialImageReachesTheCover) {
  const TempDir scratch("imagery");
  const fs::path& dir = scratch.path;
  // Six bytes that only begin like a JPEG: FF D8 and the letters JPEG. In base64 they are
  // /9hKUEVH, the text looked for in the cover below. The stream is a temporary, so the file is
  // closed before compose reads it.
  std::ofstream(dir / "kent.jpg", std::ios::binary) << "\xFF\xD8JPEG";
  std::ofstream(dir / "index.json")
      << R"({"c-10001": {"box": [0, 0, 975, 610, 9], "file": "kent.jpg"},
                                          "s-DE": {"box": [1, 2, "x", 3], "file": "kent.jpg"}})";
  Db db = pack();
  // Entries are found by a c- prefix with the county code or an s- prefix with the state's
  // letters. The county's box has a fifth number and is still accepted.
  ScopedEnv imagery("TW_IMAGERY", dir.string());
  auto county = compose(db.get(), "guide:county:10001", {});
  auto state = compose(db.get(), "guide:state:DE", {});
  ASSERT_TRUE(county.ok() && state.ok());
  // Returns a copy of the file's bytes, or an empty string when the name is absent.
  auto find = [](const Composed& c, const std::string& name) -> std::string {
    for (const auto& f : c.files)
      if (f.name == name) return f.bytes;
    return "";
  };
  EXPECT_EQ(json::parse(find(*county, "data.json"))["art"]["satellite"], true);
  EXPECT_NE(find(*county, "maps/cover-art.svg").find("href=\"data:image/jpeg;base64,/9hKUEVH\""),
            std::string::npos);
  EXPECT_NE(find(*county, "maps/above.svg").find("data:image/jpeg;base64,"), std::string::npos);
  // The state's entry has too few numbers: no image.
  EXPECT_EQ(json::parse(find(*state, "data.json"))["art"]["satellite"], false);
  EXPECT_EQ(find(*state, "maps/above.svg").find("data:image/jpeg"), std::string::npos);
}

// Four counties have a water score and the empty one is left out. Of 4.2, 5.0, 6.05 and 7.0 the
// upper middle value is 6.05, shown as 6.1 to one decimal.
TEST(Compose, StateProfileIsTheUpperMedianRounded) {
  Db db = pack(
      "INSERT INTO counties(fips, state, name, full_name, score_water) VALUES"
      "('47001','TN','A','A County',4.2),('47003','TN','B','B County',5.0),"
      "('47005','TN','C','C County',6.05),('47007','TN','D','D County',7.0),"
      "('47009','TN','E','E County',NULL);");
  Guide g = compose_ok(db.get(), "guide:state:TN");
  EXPECT_EQ(g.doc["art"]["ten"][2].dump(), R"({"name":"Water","value":6.1})");
  // This pack holds no value for the entry, so it stays in the profile with null instead of being
  // dropped.
  EXPECT_EQ(g.doc["art"]["ten"][0].dump(), R"({"name":"Building rules","value":null})");
}

TEST(Compose, CountryMedians) {
  Db db = pack("CREATE TABLE c2 AS SELECT * FROM counties;");
  // Medians are taken over the counties of all states in the pack, not one state's.
  auto m = country_medians(db.get());
  ASSERT_TRUE(m.ok());
  // rainfall 45, 44, 48: the middle one; land 4000, 9000: the upper of two.
  EXPECT_EQ((*m)["rainfall_in"], 45.0);
  EXPECT_EQ((*m)["land_cost_per_acre"], 9000.0);
  EXPECT_TRUE((*m)["home_value"].is_null());  // no such column
  EXPECT_TRUE((*m)["pfas_sites"].is_null());
  // The number of entries does not shrink with the pack: measures whose column is missing are
  // present as null.
  EXPECT_EQ(m->size(), 14u);

  Db four = pack(
      "UPDATE counties SET disasters_10y = 4 WHERE fips = '72001';"
      "UPDATE counties SET disasters_10y = 1 WHERE fips = '39049';");
  // The two updates give the Puerto Rico and Ohio counties a value as well, so five numbers are
  // ranked and the third is taken.
  EXPECT_EQ((*country_medians(four.get()))["disasters_10y"],
            3.0);  // 1, 2, 3, 5, 4 -> 1,2,3,4,5 -> 3
}

TEST(Compose, Failures) {
  struct Case {
    // SQL that damages the pack before composing. An empty string leaves it intact, so the fault
    // lies in the code asked for: ZZ is well formed but absent, while the single letter C is
    // refused as an unknown guide.
    const char* sql;
    const char* code;
    const char* message;
  } cases[] = {
      {"", "guide:county:99999", "county 99999 is not in this pack"},
      {"", "guide:state:ZZ", "state ZZ is not in this pack"},
      {"", "guide:state:C", "unknown guide sku guide:state:C"},
      {"UPDATE counties SET state = NULL WHERE fips = '10001';", "guide:county:10001",
       "county 10001 is not in this pack"},
      {"ALTER TABLE counties DROP COLUMN full_name;", "guide:state:DE",
       "this pack's counties table has no column full_name"},
      {"ALTER TABLE states DROP COLUMN fips;", "guide:state:DE",
       "this pack's states table has no column fips"},
      {"ALTER TABLE sources DROP COLUMN id;", "guide:state:DE",
       "this pack's sources table has no column id"},
      {"UPDATE counties SET rainfall_in = 'wet' WHERE fips = '39049';", "guide:state:DE",
       "the counties column rainfall_in holds a value that is not a number"},
      {"DROP TABLE kvth_stages;", "guide:state:DE", "no such table: kvth_stages"},
      {"ALTER TABLE cities DROP COLUMN thow_status;", "guide:state:DE",
       "no such column: thow_status"},
  };
  // The bad rainfall value sits in an Ohio county while Delaware is requested, so the number check
  // covers the whole table. The text wet survives in a REAL column because SQLite keeps what it
  // cannot convert. The last two messages are SQLite's own wording.
  for (const auto& c : cases) {
    Db db = pack(c.sql);
    auto r = compose(db.get(), c.code, {});
    // A fatal check, because the next line reads the error, which exists only on failure.
    ASSERT_FALSE(r.ok()) << c.sql;
    EXPECT_EQ(r.error().message(), c.message) << c.sql;
  }
}

TEST(Compose, ReportsEveryCountyDrawn) {
  Db db = pack();
  std::vector<std::pair<std::size_t, std::size_t>> seen;
  ComposeOptions opt;
  // The callback appends to seen by reference, so seen must outlive the compose call. Counting
  // starts at 1 and ends at the total, with one call for each of Delaware's three counties.
  opt.progress = [&](std::size_t done, std::size_t total) { seen.emplace_back(done, total); };
  ASSERT_TRUE(compose(db.get(), "guide:state:DE", opt).ok());
  EXPECT_EQ(seen, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 3}, {2, 3}, {3, 3}}));
}

TEST(Compose, CachedMediansAreUsedAsGiven) {
  Db db = pack();
  // The value is deliberately unlike the 9000 that this pack would give, so a recomputed median
  // would show.
  const json cached = {{"land_cost_per_acre", 1.5}};
  ComposeOptions opt;
  // Only the address is stored, so the JSON object must stay alive until compose returns.
  opt.medians = &cached;
  auto c = compose(db.get(), "guide:state:DE", opt);
  ASSERT_TRUE(c.ok());
  // The given object must appear unchanged under us, with no other measures filled in.
  EXPECT_EQ(json::parse(c->files.back().bytes)["us"].dump(), R"({"land_cost_per_acre":1.5})");
}

}  // namespace
}  // namespace tw::guide
