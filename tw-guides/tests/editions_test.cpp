// The eleven other editions: each sample edition pack (built from the country data files) typeset
// through the composer and its edition's template, read back with pdftotext; and the metric
// display helpers every non-US edition shares.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tw/testing/pdf.hpp"
#include "tw/testing/temp_dir.hpp"
#include "tw/atlas.hpp"
#include "tw/guide.hpp"
#include "tw/rows.hpp"
#include "tw/sqlite.hpp"
#include "tw/typeset.hpp"

namespace tw {
namespace {

namespace fs = std::filesystem;
using tw::testing::capture;
using tw::testing::has;

// The typeset bytes as a file in a private folder of the call's own, for poppler to read.
struct PdfFile {
  tw::testing::TempDir dir;
  tw::testing::Pdf pdf;
  PdfFile(const std::string& bytes, const std::string& tag)
      : dir("edition-" + tag), pdf(tw::testing::Pdf::write(dir.path / "guide.pdf", bytes)) {}
};

// Text of a PDF with white space removed (letter-spaced caps come out with blanks between letters).
std::string pdf_text(const std::string& pdf, const std::string& tag, int first = 0, int last = 0) {
  return PdfFile(pdf, tag).pdf.text(first, last);
}

// Whether the text holds the needle in any case (captions are set in capitals); ASCII letters only.
bool has_any_case(std::string text, std::string needle) {
  auto lower = [](std::string& s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  };
  lower(text);
  lower(needle);
  return has(text, needle);
}

// The PDF's title from its document information.
std::string pdf_title(const std::string& pdf, const std::string& tag) {
  return PdfFile(pdf, tag).pdf.info("Title");
}

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The text of a PDF line by line (pdftotext's order), each line trimmed, empty lines dropped.
std::string pdf_lines(const std::string& pdf, const std::string& tag) {
  return PdfFile(pdf, tag).pdf.lines();
}

class Editions : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::setenv("TARNWICK_RESOURCES", TW_BINARY_DIR "/bin/resources", 0);
    ::unsetenv("TW_GUIDE_DUMP");
  }
  // The composer sets the thread's country from the pack; later tests draw US maps.
  void TearDown() override { set_country(Country::US); }
};

Db open_pack(const std::string& cc) {
  const fs::path path = fs::path(TW_BINARY_DIR) / "editionpacks" / (cc + ".twpack");
  sqlite3* raw = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << path;
  return Db(raw);
}

// A sample pack copied into memory, so a test can add its own rules.
Db copy_pack(const std::string& cc) {
  Db file = open_pack(cc);
  EXPECT_TRUE(file);
  sqlite3* raw = nullptr;
  EXPECT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
  Db db(raw);
  if (!file) return db;
  sqlite3_backup* copy = sqlite3_backup_init(db.get(), "main", file.get(), "main");
  EXPECT_NE(copy, nullptr);
  if (copy == nullptr) return db;
  sqlite3_backup_step(copy, -1);
  EXPECT_EQ(sqlite3_backup_finish(copy), SQLITE_OK);
  return db;
}

// The text of a guide typeset through the composer and the pack's template.
std::string guide_text(sqlite3* db, const std::string& code, const std::string& tag) {
  auto composed = guide::compose(db, code, {});
  EXPECT_TRUE(composed.ok()) << composed.error().message();
  if (!composed.ok()) return "";
  auto main = guide::guide_template(*composed);
  EXPECT_TRUE(main.ok());
  if (!main.ok()) return "";
  auto pdf = typeset(*main, composed->files);
  EXPECT_TRUE(pdf.ok()) << pdf.error().message();
  return pdf.ok() ? pdf_text(pdf->pdf, tag) : "";
}

// Each `key` of a text replaced by `value`.
std::string substituted(std::string text, const std::string& key, const std::string& value) {
  for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
  return text;
}

// Each "{R}" of a text replaced by a region's name.
std::string with_region(const std::string& text, const std::string& region) {
  return substituted(text, "{R}", region);
}

// The region with the fewest areas (ties: first by code), so each guide stays small.
std::string smallest_region(sqlite3* db) {
  auto r = tw::rows(
      db, "SELECT state, COUNT(*) n FROM counties GROUP BY state ORDER BY n, state LIMIT 1");
  EXPECT_TRUE(r.ok() && !r->empty());
  return (*r)[0]["state"].get<std::string>();
}

// The first area of a region by id.
std::string first_area(sqlite3* db, const std::string& region) {
  auto r =
      tw::rows(db, "SELECT fips FROM counties WHERE state = ?1 ORDER BY fips LIMIT 1", {region});
  EXPECT_TRUE(r.ok() && !r->empty()) << region;
  return r.ok() && !r->empty() ? (*r)[0]["fips"].get<std::string>() : std::string();
}

// Words only the US guide may print: its units, its national sources and its buyer's advice.
constexpr const char* kUsOnly[] = {
    "in the US", "sq mi", "°F", "Every county, ranked", "Your county", "US Census Bureau",
    "counties in the", "County Health Rankings", "this county", "median county",
    // the US rules words: its flood program, clerks, state codes, ranking
    "federal flood map", "National Flood Insurance", "county clerk", "county rule",
    "Countywide zoning", "Each county decides", "Statewide", "State Fire Marshal",
    "building-code program 20%", "the 50 states", "Puerto Rico", "County and state codes",
    "state's counties", "Counties, A to Z", "county data cannot see",
    "Population-weighted medians of the county figures", "inches a year", "inches of rain",
    "buys about",
    // "Before you buy" and the notes around it: US title, minerals, tribal land and septic permits
    "title insurance", "Mineral rights", "mineral rights", "Tribal land", "tribal land",
    "Perc test", "perc test", "septic permit", "convey with the land",
    // US agencies and units
    "FEMA", "NOAA", "USDA", "Census ACS", "EPA UCMR", "mph", "$2,500"};

// One region guide per edition: its template, title, cover line, county word, the sources line of
// its pack, metric units, and none of the US guide's own words.
TEST_F(Editions, EachSamplePackTypesetsItsRegionGuideInItsOwnWords) {
  struct Case {
    const char* cc;
    const char* in_country;   // the cover line's "<region> in <country>"
    const char* county_word;  // the area word of the smallest region
    const char* boundaries;   // the boundary source the captions name
    const char* money;        // the money stat's label: the sample packs hold no figure, so "n/a"
    bool ten_blank;           // an absent score among the ten things prints blank, not "n/a"
  } cases[] = {
      {"ca", "in Canada", "census division", "Statistics Canada census division boundaries",
       "Farmland value / acre", false},
      {"au", "in Australia", "council area", "ABS local government area boundaries",
       "Farmland / hectare", false},
      {"uk", "in the United Kingdom", "council area", "ONS, OS and LPS boundaries",
       "Avg house price", false},
      {"nz", "in New Zealand", "council area", "Stats NZ boundaries", "Rent / week", false},
      {"pt", "in Portugal", "municipality", "Natural Earth boundaries", "Rent / m²", false},
      {"ie", "in Ireland", "council area", "Natural Earth boundaries", "Rent / month", false},
      {"mx", "in Mexico", "state", "INEGI boundaries", "Median house price", false},
      // No district of the sample pack has a land price: the sun per day stands in.
      {"za", "in South Africa", "district or metro", "Municipal Demarcation Board boundaries",
       "Sun / day", true},
      {"it", "in Italy", "province", "ISTAT boundaries", "Home price / m²", true},
      {"fr", "in France", "department", "IGN boundaries", "House rent / month", true},
      {"jp", "in Japan", "prefecture", "MLIT boundaries", "Avg rent / month", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cc);
    Db db = open_pack(c.cc);
    ASSERT_TRUE(db);
    const std::string region = smallest_region(db.get());
    auto name = tw::rows(db.get(), "SELECT name FROM states WHERE abbr = ?1", {region});
    ASSERT_TRUE(name.ok() && !name->empty());
    const std::string region_name = (*name)[0]["name"];
    auto composed = guide::compose(db.get(), "guide:state:" + region, {});
    ASSERT_TRUE(composed.ok()) << composed.error().message();
    EXPECT_EQ(composed->template_name, std::string("guide_") + c.cc + ".typ");
    auto main = guide::guide_template(*composed);
    ASSERT_TRUE(main.ok()) << main.error().message();
    EXPECT_NE(main->find(std::string("#let main-edition = \"") + c.cc + "\""), std::string::npos);
    auto pdf = typeset(*main, composed->files);
    ASSERT_TRUE(pdf.ok()) << pdf.error().message();
    const std::string text = pdf_text(pdf->pdf, c.cc);
    EXPECT_EQ(pdf_title(pdf->pdf, c.cc), region_name + " Solvane Guide 2026");
    // The county map's heading, and the cover map's caption (set in capitals).
    EXPECT_TRUE(has(
        text, std::string("Every ") + c.county_word + " in " + region_name + ", by Solvane Score"));
    // A region of one area is not "every" anything.
    auto areas = tw::rows(db.get(), "SELECT COUNT(*) n FROM counties WHERE state = ?1", {region});
    ASSERT_TRUE(areas.ok());
    EXPECT_TRUE(has_any_case(
        text, std::string(c.in_country) +
                  ((*areas)[0]["n"] == 1
                       ? ", by its Solvane Score grade"
                       : ", every " + std::string(c.county_word) + " by Solvane Score grade")));
    EXPECT_TRUE(has(text, c.boundaries));
    EXPECT_TRUE(has(text, "GeoNames places"));
    for (const char* word : kUsOnly) EXPECT_FALSE(has(text, word)) << word;
    EXPECT_FALSE(has(text, "in a RV or tent"));  // Canada and Australia ask about "an RV"
    // The area pages' six stats, the money figure first: the sample packs hold no figure, so six
    // "n/a" and then the labels (a long label wraps: only its first word is next to the values).
    const std::string label = c.money;
    EXPECT_TRUE(has_any_case(text, "n/an/an/an/an/an/a" + label.substr(0, label.find(' '))))
        << c.money;
    // The region chapter: no area has a population or a figure, so no head count and no line
    // naming averages of figures that are not there.
    EXPECT_TRUE(has(text, "People and money n/a") || has(text, "People n/a n/a"));
    EXPECT_FALSE(has(text, "People and money 0") || has(text, "People 0"));
    EXPECT_FALSE(has_any_case(text, "medians of the"));
    // The ten things on the second page: "Land cost", an empty bar, the value, the grade "–".
    const std::string above = pdf_text(pdf->pdf, std::string(c.cc) + "-above", 2, 2);
    EXPECT_EQ(has(above, "Land cost–"), c.ten_blank);
    EXPECT_EQ(has(above, "Land costn/a–"), !c.ten_blank);
  }
}

// The rules of one area in each edition's words: its topic and chip labels, the line of what the
// level above settles, the call list's office and questions and "In short".
// The area has its own rules on zoning (none) and living in a caravan or tent (allowed); the level
// above says septic has no rule of its own; everything else is open.
TEST_F(Editions, RulesReadInEachEditionsOwnWords) {
  struct Case {
    const char* cc;
    const char* area_like;  // the area's full name (LIKE), or "" for the smallest region's first
    const char* camping;    // "<label>: allowed." in "In short"
    const char* no_zoning;  // the zoning chip (capitals) and the sentence of "In short"
    const char* no_zoning_sentence;
    const char* settled;    // the line under the table ({R}: the region's name) ...
    const char* septic;     // ... and its septic item
    const char* confirmed;  // the last sentence of "In short"
    const char* call;       // whom the call list calls, without a number
    const char* permit_question;
  } cases[] = {
      {"ca", "", "Living in an RV or tent on your land", "No zoning",
       "No rural zoning outside town limits.",
       "Set by {R} law for every census division (see the provincial rules):",
       "Septic or sewer: no provincial rule",
       "1 rule confirmed by {R} law, 2 by the local government's own rules; 6 set by the local "
       "government are not posted online.",
       "Call the local government's planning office.",
       "Do I need a building permit for a small home, and who inspects it?"},
      {"au", "", "Living in an RV or tent on your land", "No zoning",
       "No rural zoning outside town limits.",
       "Set by {R} law for every council area (see the state rules):",
       "Septic or sewer: no state rule",
       "1 rule confirmed by {R} law, 2 by the council's own rules; 6 set by the council are not "
       "posted online.",
       "Call the council's planning office.",
       "Do I need a building permit for a small home, and who inspects it?"},
      {"uk", "", "Living in a caravan or tent on your land", "No local plan",
       "No local plan covers the land outside towns.",
       "Set by Northern Ireland law for every council area (see the national rules):",
       "Septic or sewer: no national rule",
       "1 rule confirmed by Northern Ireland law, 2 by the council's own rules; 6 set by the "
       "council are not posted online.",
       "Call the council's planning office.",
       "Do I need a building permit for a small home, and who inspects it?"},
      {"uk", "Cornwall%", "Living in a caravan or tent on your land", "No local plan",
       "No local plan covers the land outside towns.",
       "Set by English law for every council area (see the national rules):",
       "Septic or sewer: no national rule",
       "1 rule confirmed by English law, 2 by the council's own rules; 6 set by the council are "
       "not posted online.",
       "Call the council's planning office.",
       "Do I need a building permit for a small home, and who inspects it?"},
      {"ie", "", "Living in a caravan or tent on your land", "No zoning",
       "No rural zoning outside town limits.",
       "Set by national law for every council area (see the national rules):",
       "Septic or sewer: no national rule",
       "1 rule confirmed by national law, 2 by the council's own rules; 6 set by the council are "
       "not posted online.",
       "Call the council's planning office.",
       "Do I need a building permit for a small home, and who inspects it?"},
      {"mx", "", "Living in a trailer or tent on your land", "No zoning",
       "No rural zoning outside town limits.",
       "Set by federal law for every state (see the federal rules):",
       "Septic or sewer: no federal rule",
       "1 rule confirmed by federal law, 2 by the municipality's own rules; 6 set by the "
       "municipality are not posted online.",
       "Call the municipality's urban development office.",
       "Do I need a building licence (licencia de construcción) for a small home, and who "
       "inspects it?"},
      {"za", "", "Living in a caravan or tent on your land", "No zoning",
       "No rural zoning outside town limits.",
       "Set by {R} law for every district or metro (see the provincial rules):",
       "Septic tank or sewer: no provincial rule",
       "1 rule confirmed by {R} law, 2 by the municipalities' own rules; 6 set by the local "
       "municipalities are not posted online.",
       "Call the local municipality's town planning office.",
       "Do I need approved building plans for a small home, and who inspects it?"},
      {"za", "City of Cape Town", "Living in a caravan or tent on your land", "No zoning",
       "No rural zoning outside town limits.",
       "Set by {R} law for every district or metro (see the provincial rules):",
       "Septic tank or sewer: no provincial rule",
       "1 rule confirmed by {R} law, 2 by the metro's own rules; 6 set by the metro are not "
       "posted online.",
       "Call the metro's planning office.",
       "Do I need approved building plans for a small home, and who inspects it?"},
      {"it", "", "Living in a caravan or tent on your land", "No zoning",
       "No rural zoning outside town limits.",
       "Set by {R} law for every province (see the regional rules):",
       "Septic system or sewer: no regional rule",
       "1 rule confirmed by {R} law, 2 by the comune's own rules; 6 set by the comune are not "
       "posted online.",
       "Call the comune's building office (SUE).",
       "Which permit does a small home need under the building regulation (permesso di "
       "costruire, SCIA or CILA), and who checks it?"},
      {"fr", "", "Living in a caravan or tent on your land", "No zoning",
       "No local plan covers the land outside towns.",
       "Set by national law for every department (see the national rules):",
       "collective sanitation: no national rule",  // pdftotext drops the hyphen of "non-"
       "1 rule confirmed by national law, 2 by the commune's own rules; 6 set by the commune are "
       "not posted online.",
       "Call the commune's planning office.",
       "Does a small home need a building permit or a prior declaration, and who checks it?"},
      {"jp", "", "Living in a trailer or tent on your land", "No city planning",
       "No city planning outside town limits.",
       "Set by national law for every prefecture (see the national rules):",
       "Septic tank or sewer: no national rule",
       "1 rule confirmed by national law, 2 by the prefecture's own rules; 6 set by the "
       "prefecture are not posted online.",
       "Call the building or city planning office.",
       "Does a small home need building confirmation, and who checks it?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.cc) + " " + c.area_like);
    Db db = copy_pack(c.cc);
    ASSERT_TRUE(db);
    auto area =
        std::string(c.area_like).empty()
            ? tw::rows(db.get(),
                       "SELECT fips, state FROM counties WHERE state = ?1 ORDER BY fips LIMIT 1",
                       {smallest_region(db.get())})
            : tw::rows(db.get(),
                       "SELECT fips, state FROM counties WHERE full_name LIKE ?1 ORDER BY fips "
                       "LIMIT 1",
                       {std::string(c.area_like)});
    ASSERT_TRUE(area.ok() && !area->empty());
    const std::string fips = (*area)[0]["fips"];
    const std::string region = (*area)[0]["state"];
    auto name = tw::rows(db.get(), "SELECT name FROM states WHERE abbr = ?1", {region});
    ASSERT_TRUE(name.ok() && !name->empty());
    const std::string region_name = (*name)[0]["name"];
    const std::string sql =
        "DELETE FROM zoning WHERE jurisdiction = 'state:" + region +
        "' AND topic = 'septic';"
        "INSERT INTO zoning (jurisdiction, topic, status, summary, citation, source_url, "
        "confidence, verified_by, verified_at, source_type) VALUES "
        "('state:" +
        region +
        "', 'septic', 'no_regulation', 'No rule of its own.', 'Act 1', "
        "'https://example.org/a', 0.9, 'human', '2026-10-01', 'state_rule'),"
        "('county:" +
        fips +
        "', 'zoning_exists', 'no_regulation', 'No zoning outside towns.', 'Plan 2', "
        "'https://example.org/b', 0.9, 'human', '2026-10-01', 'ordinance'),"
        "('county:" +
        fips +
        "', 'camping_own_land', 'allowed', 'Allowed while you build.', 'Bylaw 3', "
        "'https://example.org/c', 0.9, 'human', '2026-10-01', 'ordinance');";
    ASSERT_EQ(sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string text = guide_text(db.get(), "guide:county:" + fips, c.cc);
    EXPECT_TRUE(has(text, std::string(c.camping) + ": allowed.")) << c.camping;
    EXPECT_TRUE(has_any_case(text, c.no_zoning)) << c.no_zoning;
    EXPECT_TRUE(has(text, c.no_zoning_sentence)) << c.no_zoning_sentence;
    EXPECT_TRUE(has(text, with_region(c.settled, region_name))) << c.settled;
    EXPECT_TRUE(has(text, c.septic)) << c.septic;
    EXPECT_TRUE(has(text, with_region(c.confirmed, region_name))) << c.confirmed;
    EXPECT_TRUE(has(text, c.call)) << c.call;
    EXPECT_TRUE(has(text, c.permit_question)) << c.permit_question;
    // Never the US words for the same rows, nor anywhere else on the area guide.
    for (const char* us : {"No county zoning", "county clerk", "federal flood map", "county's"})
      EXPECT_FALSE(has(text, us)) << us;
    for (const char* word : kUsOnly) EXPECT_FALSE(has(text, word)) << word;
  }
}

// A tiny home's fit where the area's own status is missing: the United Kingdom and Japan read the
// answer at the national level, Italy the area's own answer, the other editions leave it open.
TEST_F(Editions, TinyHomeFitFallsBackToTheRuleAnswerWhereTheEditionSaysSo) {
  struct Case {
    const char* cc;
    const char* rule_at;  // "state" (an unverified national rule) or "county" (the area's own)
    bool fills;           // the fit reads "local rule: allowed", else it has no status to read
  } cases[] = {
      {"uk", "state", true},  {"jp", "state", true},  {"nz", "state", false},
      {"it", "state", false}, {"it", "county", true}, {"nz", "county", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.cc) + " " + c.rule_at);
    Db db = copy_pack(c.cc);
    ASSERT_TRUE(db);
    const std::string region = smallest_region(db.get());
    const std::string fips = first_area(db.get(), region);
    const std::string where =
        std::string(c.rule_at) == "state" ? "state:" + region : "county:" + fips;
    // Not verified: a national rule never settles the area's own row, so only the fit reads it.
    const std::string sql = "UPDATE counties SET thow_status = NULL WHERE fips = '" + fips +
                            "'; DELETE FROM zoning WHERE topic = 'thow';"
                            "INSERT INTO zoning (jurisdiction, topic, status, summary, "
                            "confidence, verified_by, verified_at) VALUES ('" +
                            where +
                            "', 'thow', 'allowed', 'Allowed.', 0.9, 'rails-import', "
                            "'2026-10-01');";
    ASSERT_EQ(sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string text = guide_text(db.get(), "guide:county:" + fips, "fit-" + where);
    // Without a status and without climate figures the tiny home has no fit to show at all.
    EXPECT_EQ(has(text, "Tiny home on wheels WORKS WELL local rule: allowed"), c.fills);
    EXPECT_EQ(has(text, "local rule: allowed"), c.fills);
  }
}

// Office names and rule summaries as an edition prints them: Italy's offices read commas for
// dashes, France's for hyphens, and French summaries lose a size in square feet and say
// "commune-backed"; another edition prints them as they are.
TEST_F(Editions, OfficeNamesAndSummariesReadInTheEditionsStyle) {
  struct Case {
    const char* cc;
    const char* office;
    const char* office_shown;
    const char* summary;
    const char* summary_shown;
  } cases[] = {
      {"it", "Comune di Aosta – Sportello Unico — Edilizia",
       "Call Comune di Aosta, Sportello Unico, Edilizia at 000-000-0000.",
       "Allowed with a permit (about 300 sq ft).", "Allowed with a permit (about 300 sq ft)."},
      {"fr", "Mairie - Service urbanisme", "Call Mairie, Service urbanisme at 000-000-0000.",
       "A council-backed plan allows it (about 1,076 sq ft) outside the village.",
       "A commune-backed plan allows it outside the village."},
      {"ie", "Council - Planning", "Call Council - Planning at 000-000-0000.",
       "A council-backed plan allows it (about 300 sq ft).",
       "A council-backed plan allows it (about 300 sq ft)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cc);
    Db db = copy_pack(c.cc);
    ASSERT_TRUE(db);
    const std::string fips = first_area(db.get(), smallest_region(db.get()));
    auto set = tw::rows(db.get(),
                        "UPDATE counties SET office_name = ?1, office_phone = '000-000-0000' "
                        "WHERE fips = ?2",
                        {std::string(c.office), fips});
    ASSERT_TRUE(set.ok());
    auto rule = tw::rows(db.get(),
                         "INSERT INTO zoning (jurisdiction, topic, status, summary, citation, "
                         "confidence, verified_by, verified_at) VALUES (?1, 'zoning_exists', "
                         "'allowed', ?2, 'Plan 1', 0.9, 'human', '2026-10-01')",
                         {"county:" + fips, std::string(c.summary)});
    ASSERT_TRUE(rule.ok());
    const std::string text =
        guide_text(db.get(), "guide:county:" + fips, std::string("office-") + c.cc);
    EXPECT_TRUE(has(text, c.office_shown)) << c.office_shown;
    EXPECT_TRUE(has(text, c.summary_shown)) << c.summary_shown;
  }
}

// Canada names its areas by province.
TEST_F(Editions, CanadaNamesAreasByProvince) {
  struct Case {
    const char* region;
    const char* word;
  } cases[] = {{"BC", "Every regional district in British Columbia"},
               {"AB", "Every census division in Alberta"}};
  Db db = open_pack("ca");
  ASSERT_TRUE(db);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.region);
    auto composed = guide::compose(db.get(), std::string("guide:state:") + c.region, {});
    ASSERT_TRUE(composed.ok()) << composed.error().message();
    auto main = guide::guide_template(*composed);
    ASSERT_TRUE(main.ok());
    auto pdf = typeset(*main, composed->files);
    ASSERT_TRUE(pdf.ok()) << pdf.error().message();
    EXPECT_TRUE(has(pdf_text(pdf->pdf, c.region, 1, 3), c.word));
  }
}

// The shared metric helpers: stored US units printed metric, one decimal for an area under 1,000
// km².
TEST_F(Editions, MetricHelpersConvertStoredUsUnits) {
  struct Case {
    const char* call;
    const char* shown;
  } cases[] = {
      {"deg(14)", "−10°C"},        {"deg(32)", "0°C"},         {"deg(none)", "n/a"},
      {"rain(39.37)", "1,000 mm"}, {"snow(10)", "25 cm"},      {"area(10)", "25.9 km²"},
      {"area(500)", "1,295 km²"},  {"area(386)", "999.7 km²"}, {"density(258.999)", "100.0"},
  };
  std::string main = "#import \"edition_metric.typ\": *\n#set page(width: 12cm, height: auto)\n";
  for (const auto& c : cases) main += std::string("[") + c.call + ": #" + c.call + "] \\\n";
  auto pdf = typeset(main, {});
  ASSERT_TRUE(pdf.ok()) << pdf.error().message();
  const std::string text = pdf_text(pdf->pdf, "metric");
  for (const auto& c : cases) EXPECT_TRUE(has(text, std::string(c.call) + ":" + c.shown)) << c.call;
}

// A verified national tiny-home rule settles the question for every area in the editions that
// widen the nationally settled topics (Ireland), not in those that keep the US list (Canada).
TEST_F(Editions, VerifiedNationalTinyHomeRuleSettlesItWhereTheEditionSaysSo) {
  struct Case {
    const char* cc;
    bool on_call_list;
  } cases[] = {{"ie", false}, {"ca", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cc);
    // The sample pack copied into memory, with a verified national rule on tiny homes on wheels.
    Db db = copy_pack(c.cc);
    ASSERT_TRUE(db);
    const std::string region = smallest_region(db.get());
    const std::string sql =
        "DELETE FROM zoning WHERE jurisdiction = 'state:" + region +
        "' AND topic = 'thow'; INSERT INTO zoning (jurisdiction, topic, status, summary, "
        "source_url, confidence, verified_by, verified_at) VALUES ('state:" +
        region +
        "', 'thow', 'allowed', 'Allowed on your own land.', 'https://example.org/rule', 0.9, "
        "'human', '2026-10-01');";
    ASSERT_EQ(sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    auto composed = guide::compose(db.get(), "guide:county:" + first_area(db.get(), region), {});
    ASSERT_TRUE(composed.ok()) << composed.error().message();
    auto main = guide::guide_template(*composed);
    ASSERT_TRUE(main.ok());
    auto pdf = typeset(*main, composed->files);
    ASSERT_TRUE(pdf.ok()) << pdf.error().message();
    const std::string text = pdf_text(pdf->pdf, std::string("thow-") + c.cc);
    EXPECT_EQ(has(text, "Can I live full time in a tiny home on wheels on my own land?"),
              c.on_call_list);
    EXPECT_TRUE(
        has_any_case(text, "Ask locally"));  // the other topics stay open, in the editions' words
    EXPECT_FALSE(has_any_case(text, "Ask the county"));
  }
}

// An area guide's own-edition figures from authored columns of a sample pack: the region chapter's
// census line (the region's own figure) beside population-weighted averages, the population or
// birthplace groups, the crime severity index against Canada's and the climate note naming where
// the area's climate figures come from.
TEST_F(Editions, AreaGuidesPrintTheEditionsPeopleSafetyAndClimateNotes) {
  struct Case {
    const char* cc;
    const char* sql;  // run with {R} for the region and {A} for the area
    std::vector<std::string> present;
    std::vector<std::string> absent;
  } cases[] = {
      {"ca",
       "ALTER TABLE states ADD COLUMN csi_violent REAL; ALTER TABLE states ADD COLUMN "
       "csi_ca_violent REAL; ALTER TABLE states ADD COLUMN csi_total REAL; ALTER TABLE states ADD "
       "COLUMN csi_ca_total REAL; ALTER TABLE states ADD COLUMN csi_year INTEGER; UPDATE states "
       "SET csi_violent = 80, csi_ca_violent = 100, csi_total = 120, csi_ca_total = 100, "
       "csi_year = 2023, acs_population = 123456, acs_income_median = 70000, acs_year = 2021 "
       "WHERE abbr = '{R}'; "
       "ALTER TABLE counties ADD COLUMN pop_not_visible_minority REAL; ALTER TABLE counties ADD "
       "COLUMN pop_indigenous REAL; ALTER TABLE counties ADD COLUMN pop_south_asian REAL; ALTER "
       "TABLE counties ADD COLUMN pop_chinese REAL; ALTER TABLE counties ADD COLUMN "
       "pop_other_visible_minority REAL; ALTER TABLE counties ADD COLUMN climate_stations "
       "INTEGER; ALTER TABLE counties ADD COLUMN climate_how TEXT; ALTER TABLE counties ADD "
       "COLUMN climate_names TEXT; UPDATE counties SET population = 5000, home_value = 300000, "
       "pop_not_visible_minority = 80, pop_indigenous = 12, pop_south_asian = 3, pop_chinese = 2, "
       "pop_other_visible_minority = 3, demo_year = 2021, climate_stations = 2, climate_how = "
       "'averaged', climate_names = 'Greenwood A and Kentville CDA', temp_mean_f = 42, rainfall_in "
       "= 45, snowfall_in = 60, temp_max_f = 75, temp_min_f = 10, freeze_months = 5 WHERE fips = "
       "'{A}';",
       {"123,456", "$70,000", "$300,000", "Statistics Canada census figures, 2021.",
        "Other figures: population-weighted medians of the", "Not a visible minority",
        "Indigenous 12%", "Other visible minority", "80.0 violent crime severity index",
        "Below the Canadian figure (Canada 100.0)", "120.0 crime severity index, all crime",
        "Above the Canadian figure (Canada 100.0)",
        "Statistics Canada, police-reported crime severity index for the whole province, 2023.",
        "Climate normals from 2 Environment Canada stations (averaged): Greenwood A and "
        "Kentville CDA.",
        "1,143 mm of rain", "1,143 mm rain", "−12°C winter nights",
        "Rain and snowmelt run from 1,143 to 1,143 mm a year"},
       {"Census ACS", "Median household income$0", "For crime figures, ask", "°F", "in of rain",
        "in rain", "in snow", "inches"}},
      {"au",
       "ALTER TABLE counties ADD COLUMN mortgage_month REAL; ALTER TABLE counties ADD COLUMN "
       "age_0_14 REAL; ALTER TABLE counties ADD COLUMN pop_born_australia REAL; ALTER TABLE "
       "counties ADD COLUMN "
       "pop_indigenous REAL; ALTER TABLE counties ADD COLUMN pop_born_overseas REAL; UPDATE "
       "counties SET population = 5000, mortgage_month = 1800, age_0_14 = 18, age_65plus = 20, "
       "pop_born_australia = 70, pop_indigenous = 5, pop_born_overseas = 25, demo_year = 2021, "
       "climate_source = 'silo', temp_mean_f = 60 WHERE fips = '{A}';",
       {"Mortgage / month", "$1,800", "Population-weighted medians of the council area figures",
        "Born in Australia (or not stated) 70%",
        "Aboriginal and Torres Strait "
        "Islander 5.0%",
        "Born overseas 25%", "ABS census figures, 2021.",
        "Climate figures from the SILO series, 1991–2020.",
        "For crime figures, ask the state's "
        "police"},
       {"Census ACS", "Statistics Canada", "severity index"}},
      {"uk",
       "ALTER TABLE counties ADD COLUMN climate_station TEXT; ALTER TABLE counties ADD COLUMN "
       "climate_station_km REAL; UPDATE counties SET population = 5000, rent_median = 700, "
       "climate_source = 'met-office-stations', climate_station = 'Valley', climate_station_km "
       "= 12.4, temp_mean_f = 50 WHERE fips = '{A}';",
       {"Avg house price", "Rent / month", "Full-time pay", "£700",
        "Climate figures from the Met Office station at Valley, 12 km away."},
       {"Census ACS", "Median household income", "TerraClimate"}},
      {"nz",
       "ALTER TABLE counties ADD COLUMN rent_week REAL; ALTER TABLE counties ADD COLUMN age_0_14 "
       "REAL; UPDATE counties SET population = 5000, rent_week = 480, age_0_14 = 19, "
       "climate_source = "
       "'terraclimate', temp_mean_f = 55 WHERE fips = '{A}';",
       {"Rent / week", "$480", "Under 15", "19.0%",
        "Population-weighted medians of the council area figures",
        "Climate figures from the TerraClimate grid, 1991–2020."},
       {"Census ACS", "Median household income", "Stats NZ figures"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cc);
    Db db = copy_pack(c.cc);
    ASSERT_TRUE(db);
    const std::string region = smallest_region(db.get());
    const std::string fips = first_area(db.get(), region);
    const std::string sql = substituted(with_region(c.sql, region), "{A}", fips);
    ASSERT_EQ(sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string text =
        guide_text(db.get(), "guide:county:" + fips, std::string("people-") + c.cc);
    // Stat labels print in capitals.
    for (const auto& p : c.present) EXPECT_TRUE(has_any_case(text, p)) << p;
    for (const auto& a : c.absent) EXPECT_FALSE(has_any_case(text, a)) << a;
  }
}

// South Africa: a metro is named so on its own page and in the running header, and the Western
// Cape's winter-rainfall areas say so; a district elsewhere is a district.
TEST_F(Editions, SouthAfricanMetrosAndWinterRain) {
  struct Case {
    const char* name;
    const char* chapter;  // the area page's chapter label (set in capitals)
    bool winter_rain;
    const char* climate_gap;  // the sample pack has no climate figures
  } cases[] = {{"City of Cape Town", "Your metro", true,
                "No metro climate series is published for this metro"},
               {"Central Karoo", "Your district", false,
                "No district climate series is published for this district"}};
  Db db = open_pack("za");
  ASSERT_TRUE(db);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto area =
        tw::rows(db.get(), "SELECT fips FROM counties WHERE name = ?1", {std::string(c.name)});
    ASSERT_TRUE(area.ok() && !area->empty());
    auto composed =
        guide::compose(db.get(), "guide:county:" + (*area)[0]["fips"].get<std::string>(), {});
    ASSERT_TRUE(composed.ok()) << composed.error().message();
    auto main = guide::guide_template(*composed);
    ASSERT_TRUE(main.ok());
    auto pdf = typeset(*main, composed->files);
    ASSERT_TRUE(pdf.ok()) << pdf.error().message();
    const std::string text = pdf_text(pdf->pdf, "za-metro");
    EXPECT_TRUE(has_any_case(text, c.chapter));
    EXPECT_TRUE(has_any_case(text, std::string(c.name) + ", Western Cape · Solvane Guide"));
    EXPECT_EQ(has(text, "Most rain falls in winter here"), c.winter_rain);
    EXPECT_TRUE(has(text, c.climate_gap));
  }
}

// The score key's fill-ins: the United Kingdom and Japan count the four scored topics without a
// rule of the area's own plus the composting toilet no rule answers (4 + 1 with nothing known);
// the other editions count the rules not confirmed (8 of 8).
TEST_F(Editions, ScoreKeyCountsTheNeutralFillInsByEdition) {
  struct Case {
    const char* cc;
    const char* key;
  } cases[] = {{"uk", "5 of 8 zoning rules at a neutral 5"},
               {"jp", "5 of 8 zoning rules at a neutral 5"},
               {"ie", "8 of 8 zoning rules at a neutral 5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cc);
    Db db = copy_pack(c.cc);
    ASSERT_TRUE(db);
    auto area = tw::rows(db.get(), "SELECT fips FROM counties ORDER BY fips LIMIT 1");
    ASSERT_TRUE(area.ok() && !area->empty());
    const std::string fips = (*area)[0]["fips"];
    const std::string sql = "UPDATE counties SET score_zoning = 5 WHERE fips = '" + fips + "'";
    ASSERT_EQ(sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_TRUE(
        has(guide_text(db.get(), "guide:county:" + fips, std::string("fills-") + c.cc), c.key));
  }
}

// Japanese: what the data holds in Japanese script is reduced to its Latin part before printing.
TEST_F(Editions, JapaneseTextsKeepTheirLatinPart) {
  struct Case {
    const char* given;
    const char* shown;
  } cases[] = {
      {"Sapporo City Hall (札幌市役所)", "Sapporo City Hall"},  // a bracketed Japanese name
      {"建築基準法", "Source"},                                 // nothing Latin left
      {"「国土数値情報」（国土交通省） (Source: MLIT)",
       "(Source: MLIT)"},                                    // Japanese quotes and brackets
      {"Building Standards Act", "Building Standards Act"},  // Latin only: as it is
      {"Sapporo, 札幌市", "Sapporo"},                        // a run after a comma
  };
  std::string main =
      "#import \"edition_jp.typ\": printable\n#set page(width: 14cm, height: auto)\n";
  for (std::size_t i = 0; i < std::size(cases); ++i)
    main += "[case" + std::to_string(i) + "=#printable(\"" + cases[i].given + "\")=end] \\\n";
  auto pdf = typeset(main, {});
  ASSERT_TRUE(pdf.ok()) << pdf.error().message();
  const std::string text = pdf_text(pdf->pdf, "jp-latin");
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_TRUE(has(text, "case" + std::to_string(i) + "=" + cases[i].shown + "=end"))
        << cases[i].given;

  // A whole Japanese guide: the boundary attribution (in Japanese in the registry) prints its Latin
  // part.
  Db db = open_pack("jp");
  ASSERT_TRUE(db);
  auto composed = guide::compose(db.get(), "guide:state:" + smallest_region(db.get()), {});
  ASSERT_TRUE(composed.ok()) << composed.error().message();
  auto guide_main = guide::guide_template(*composed);
  ASSERT_TRUE(guide_main.ok());
  auto guide_pdf = typeset(*guide_main, composed->files);
  ASSERT_TRUE(guide_pdf.ok()) << guide_pdf.error().message();
  const std::string all = pdf_text(guide_pdf->pdf, "jp-guide");
  EXPECT_TRUE(has(all, "(Source: MLIT National Land Numerical Information"));
  // No Han, Hiragana, Katakana or CJK punctuation (their UTF-8 lead bytes are E3 to E9).
  const auto cjk = std::find_if(all.begin(), all.end(), [](char ch) {
    const auto b = static_cast<unsigned char>(ch);
    return b >= 0xE3 && b <= 0xE9;
  });
  EXPECT_EQ(cjk, all.end()) << all.substr(
      static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, cjk - all.begin() - 20)), 60);
}

// Each edition's own figures for two authored areas (one with every figure, one with none), against
// the edition's committed lines: an edit meant for one edition shows up in no other's. With
// TW_UPDATE_EXPECTED set, the run writes the lines instead (review the diff before committing).
TEST_F(Editions, EachEditionKeepsItsOwnFiguresAndWords) {
  const fs::path fixtures = fs::path(TW_SOURCE_DIR) / "tw-guides/tests/fixtures";
  const std::string probe = read_text(fixtures / "edition_probe.typ");
  const std::string areas = read_text(fixtures / "edition_area.json");
  ASSERT_FALSE(probe.empty());
  ASSERT_FALSE(areas.empty());
  const bool update = std::getenv("TW_UPDATE_EXPECTED") != nullptr;
  for (const char* cc : {"us", "ca", "au", "uk", "nz", "pt", "ie", "mx", "za", "it", "fr", "jp"}) {
    SCOPED_TRACE(cc);
    const std::string main = std::string("#import \"edition_") + cc + ".typ\": *\n" + probe;
    auto pdf = typeset(main, {{"edition_area.json", areas}});
    ASSERT_TRUE(pdf.ok()) << pdf.error().message();
    const std::string lines = pdf_lines(pdf->pdf, std::string("probe-") + cc);
    const fs::path expected = fixtures / "editions" / (std::string(cc) + ".txt");
    if (update) {
      std::ofstream(expected, std::ios::binary) << lines;
      continue;
    }
    EXPECT_EQ(lines, read_text(expected));
  }
}

// Japanese: rule summaries, citations, office names and source notes of a whole area guide keep
// their Latin part; a citation keeps the Latin head of each part.
TEST_F(Editions, JapaneseRulesOfficesAndSourcesPrintTheirLatinPart) {
  Db db = copy_pack("jp");
  ASSERT_TRUE(db);
  const std::string fips = first_area(db.get(), smallest_region(db.get()));
  const std::string sql =
      "INSERT INTO zoning (jurisdiction, topic, status, summary, citation, source_url, "
      "confidence, verified_by, verified_at, source_type, lead_status) VALUES "
      "('county:" +
      fips +
      "', 'zoning_exists', 'allowed', 'Controls apply in the urbanisation area (市街化区域) "
      "only.', '都市計画法; City Planning Act, Article 7 page; 第7条', 'https://example.org/a', "
      "0.9, 'human', '2026-10-01', 'ordinance', NULL),"
      "('county:" +
      fips +
      "', 'camping_own_land', 'allowed', '許可が必要', '建築基準法', 'https://example.org/b', "
      "0.9, 'human', '2026-10-01', 'ordinance', NULL),"
      "('county:" +
      fips +
      "', 'thow', 'unknown', 'Possible with a farmland permit, 農地転用許可', NULL, NULL, 0.3, "
      "'human', '2026-10-01', 'secondary', 'allowed');"
      "UPDATE counties SET office_name = 'Building Guidance Division (建築指導課)', "
      "office_phone = '000-000-0000' WHERE fips = '" +
      fips +
      "';"
      "INSERT INTO sources (id, name, note, license) VALUES ('mlit-test', 'MLIT (国土交通省)', "
      "'国土数値情報 (Source: MLIT)', 'CC BY 4.0 (出典)');";
  ASSERT_EQ(sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  const std::string text = guide_text(db.get(), "guide:county:" + fips, "jp-rules");
  for (const char* shown : {
           "Controls apply in the urbanisation area only.",   // the bracketed name goes
           "City Planning Act, Article 7 · read 2026-10-01",  // Latin parts, " page" dropped
           "Source · read 2026-10-01",                        // nothing Latin left
           "What we found (unconfirmed): Possible with a farmland permit",
           "Call Building Guidance Division at 000-000-0000.",
           "MLIT. (Source: MLIT) · CC BY 4.0",  // a source's name, note and licence
       })
    EXPECT_TRUE(has(text, shown)) << shown;
  const auto cjk = std::find_if(text.begin(), text.end(), [](char ch) {
    const auto b = static_cast<unsigned char>(ch);
    return b >= 0xE3 && b <= 0xE9;
  });
  EXPECT_EQ(cjk, text.end()) << text.substr(
      static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, cjk - text.begin() - 20)), 60);
}

}  // namespace
}  // namespace tw
