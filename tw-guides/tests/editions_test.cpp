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

#include "capture.hpp"
#include "tw/atlas.hpp"
#include "tw/guide.hpp"
#include "tw/rows.hpp"
#include "tw/sqlite.hpp"
#include "tw/typeset.hpp"

namespace tw {
namespace {

namespace fs = std::filesystem;
using tw::testing::capture;

// Text of a PDF with white space removed (letter-spaced caps come out with blanks between letters).
std::string pdf_text(const std::string& pdf, const std::string& tag, int first = 0, int last = 0) {
  const fs::path path =
      fs::temp_directory_path() / ("tw-edition-" + tag + "-" + std::to_string(::getpid()) + ".pdf");
  {
    std::ofstream out(path, std::ios::binary);
    out << pdf;
  }
  std::vector<std::string> args = {"pdftotext"};
  if (first > 0) args.insert(args.end(), {"-f", std::to_string(first), "-l", std::to_string(last)});
  args.insert(args.end(), {path.string(), "-"});
  std::string t = capture(args);
  fs::remove(path);
  std::erase_if(
      t, [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r'; });
  return t;
}

bool has(const std::string& text, std::string needle) {
  std::erase(needle, ' ');
  return text.find(needle) != std::string::npos;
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
  const fs::path path = fs::temp_directory_path() /
                        ("tw-edition-info-" + tag + "-" + std::to_string(::getpid()) + ".pdf");
  {
    std::ofstream out(path, std::ios::binary);
    out << pdf;
  }
  const std::string info = capture({"pdfinfo", path.string()});
  fs::remove(path);
  const auto at = info.find("Title:");
  if (at == std::string::npos) return "";
  const auto start = info.find_first_not_of(' ', at + 6);
  return info.substr(start, info.find('\n', start) - start);
}

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The text of a PDF line by line (pdftotext's order), each line trimmed, empty lines dropped.
std::string pdf_lines(const std::string& pdf, const std::string& tag) {
  const fs::path path = fs::temp_directory_path() /
                        ("tw-edition-lines-" + tag + "-" + std::to_string(::getpid()) + ".pdf");
  {
    std::ofstream out(path, std::ios::binary);
    out << pdf;
  }
  const std::string text = capture({"pdftotext", path.string(), "-"});
  fs::remove(path);
  std::istringstream in(text);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    const auto first = line.find_first_not_of(" \t\f\r");
    if (first == std::string::npos) continue;
    const auto last = line.find_last_not_of(" \t\f\r");
    out += line.substr(first, last - first + 1) + "\n";
  }
  return out;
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

// The region with the fewest areas (ties: first by code), so each guide stays small.
std::string smallest_region(sqlite3* db) {
  auto r = tw::rows(
      db, "SELECT state, COUNT(*) n FROM counties GROUP BY state ORDER BY n, state LIMIT 1");
  EXPECT_TRUE(r.ok() && !r->empty());
  return (*r)[0]["state"].get<std::string>();
}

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
  // Words only the US guide may print: its units and its national sources.
  const char* us_only[] = {"in the US",
                           "sq mi",
                           "°F",
                           "Every county, ranked",
                           "Your county",
                           "US Census Bureau",
                           "counties in the",
                           "County Health Rankings",
                           "this county",
                           "median county"};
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
    EXPECT_NE(main->find(std::string("#import \"edition_") + c.cc + ".typ\""), std::string::npos);
    auto pdf = typeset(*main, composed->files);
    ASSERT_TRUE(pdf.ok()) << pdf.error().message();
    const std::string text = pdf_text(pdf->pdf, c.cc);
    EXPECT_EQ(pdf_title(pdf->pdf, c.cc), region_name + " Solvane Guide 2026");
    // The county map's heading, and the cover map's caption (set in capitals).
    EXPECT_TRUE(has(
        text, std::string("Every ") + c.county_word + " in " + region_name + ", by Solvane Score"));
    EXPECT_TRUE(has_any_case(
        text, std::string(c.in_country) + ", every " + c.county_word + " by Solvane Score grade"));
    EXPECT_TRUE(has(text, c.boundaries));
    EXPECT_TRUE(has(text, "GeoNames places"));
    for (const char* word : us_only) EXPECT_FALSE(has(text, word)) << word;
    // The area pages' six stats, the money figure first: the sample packs hold no figure, so six
    // "n/a" and then the labels (a long label wraps: only its first word is next to the values).
    const std::string label = c.money;
    EXPECT_TRUE(has_any_case(text, "n/an/an/an/an/an/a" + label.substr(0, label.find(' '))))
        << c.money;
    // The ten things on the second page: "Land cost", an empty bar, the value, the grade "–".
    const std::string above = pdf_text(pdf->pdf, std::string(c.cc) + "-above", 2, 2);
    EXPECT_EQ(has(above, "Land cost–"), c.ten_blank);
    EXPECT_EQ(has(above, "Land costn/a–"), !c.ten_blank);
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
    Db file = open_pack(c.cc);
    ASSERT_TRUE(file);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    Db db(raw);
    sqlite3_backup* copy = sqlite3_backup_init(db.get(), "main", file.get(), "main");
    ASSERT_NE(copy, nullptr);
    sqlite3_backup_step(copy, -1);
    ASSERT_EQ(sqlite3_backup_finish(copy), SQLITE_OK);
    const std::string region = smallest_region(db.get());
    const std::string sql =
        "DELETE FROM zoning WHERE jurisdiction = 'state:" + region +
        "' AND topic = 'thow'; INSERT INTO zoning (jurisdiction, topic, status, summary, "
        "source_url, confidence, verified_by, verified_at) VALUES ('state:" +
        region +
        "', 'thow', 'allowed', 'Allowed on your own land.', 'https://example.org/rule', 0.9, "
        "'human', '2026-10-01');";
    ASSERT_EQ(sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    auto area = tw::rows(
        db.get(), "SELECT fips FROM counties WHERE state = ?1 ORDER BY fips LIMIT 1", {region});
    ASSERT_TRUE(area.ok() && !area->empty());
    auto composed =
        guide::compose(db.get(), "guide:county:" + (*area)[0]["fips"].get<std::string>(), {});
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

// South Africa: a metro is named so on its own page and in the running header, and the Western
// Cape's winter-rainfall areas say so; a district elsewhere is a district.
TEST_F(Editions, SouthAfricanMetrosAndWinterRain) {
  struct Case {
    const char* name;
    const char* chapter;  // the area page's chapter label (set in capitals)
    bool winter_rain;
  } cases[] = {{"City of Cape Town", "Your metro", true},
               {"Central Karoo", "Your district", false}};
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

}  // namespace
}  // namespace tw
