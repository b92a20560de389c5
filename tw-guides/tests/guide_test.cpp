// Guide codes, the document's text, and the colours, PFAS value and aerial image of the guide art.
#include "tw/guide.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "tw/guide_art.hpp"
#include "tw/icons.hpp"
#include "tw/testing/temp_dir.hpp"

namespace tw::guide {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using tw::testing::ScopedEnv;
using tw::testing::TempDir;

TEST(ParseSku, AcceptsStateAndCountyCodes) {
  struct Case {
    const char* text;
    Sku::Kind kind;
    const char* code;
  } cases[] = {
      {"guide:state:ca", Sku::Kind::State, "CA"},  // a-z upper-cased
      {"guide:state:CA", Sku::Kind::State, "CA"},
      {"guide:state:nsw", Sku::Kind::State, "NSW"},            // three letters (other editions)
      {"guide:state:C1", Sku::Kind::State, "C1"},              // characters are not checked
      {"guide:state:\xC3\xA9", Sku::Kind::State, "\xC3\xA9"},  // two bytes, kept as they are
      {"guide:county:06037", Sku::Kind::County, "06037"},
      {"guide:county:6037", Sku::Kind::County, "6037"},            // four digits
      {"guide:county:E06000001", Sku::Kind::County, "E06000001"},  // UK area code
      {"guide:county:W06000001", Sku::Kind::County, "W06000001"},
  };
  for (const auto& c : cases) {
    auto sku = parse_sku(c.text);
    ASSERT_TRUE(sku.ok()) << c.text << ": " << sku.error().message();
    EXPECT_EQ(*sku, (Sku{c.kind, c.code})) << c.text;
  }
}

TEST(ParseSku, RefusesEverythingElseNamingTheWholeCode) {
  const char* refused[] = {
      "guide:state:C",           // one letter
      "guide:state:CALI",        // four letters
      "guide:state:",            // empty third part
      "guide:county:060370",     // six digits
      "guide:county:06a37",      // a letter among the digits
      "guide:county:e06000001",  // lower-case area letter
      "guide:county:X06000001",  // not one of E, N, S, W
      "guide:county:E0600000",   // one digit short
      "Guide:state:CA",          // case of the fixed words
      "guide:State:CA",
      "guide:state:CA:",  // a fourth, empty part
      "guide:state",      // two parts
      "guide::CA",
      "TW26-S-CA",  // a display code
      "",
  };
  for (const char* text : refused) {
    auto sku = parse_sku(text);
    ASSERT_FALSE(sku.ok()) << text;
    EXPECT_EQ(sku.error().message(), std::string("unknown guide sku ") + text);
  }
}

TEST(DocumentText, SortedCompactAndFloatsStayFloats) {
  json doc = json::parse(
      R"({"b":[1,4.0,-0.5,1e21,0.1],"a":{"z":null,"y":true,"é":"x\"\n"},"c":18446744073709551615})");
  const std::string text = document_text(doc);
  EXPECT_EQ(
      text,
      R"({"a":{"y":true,"z":null,"é":"x\"\n"},"b":[1,4.0,-0.5,1e+21,0.1],"c":18446744073709551615})");
  // Reading the text back and writing it again gives the same bytes.
  EXPECT_EQ(document_text(json::parse(text)), text);
  // Shortest forms that read back exactly.
  EXPECT_EQ(document_text(json(0.1 + 0.2)), "0.30000000000000004");
  EXPECT_EQ(document_text(json(340.3448275862069)), "340.3448275862069");
  EXPECT_EQ(document_text(json(std::nan(""))), "null");
}

TEST(TemplateForCountry, ExactEditionCodesOnly) {
  struct Case {
    const char* country;
    const char* name;
  } cases[] = {{"", "guide.typ"},      {"US", "guide.typ"},    {"ca", "guide.typ"},
               {"CA", "guide_ca.typ"}, {"JP", "guide_jp.typ"}, {"UK", "guide_uk.typ"},
               {"XX", "guide.typ"},    {"JPN", "guide.typ"}};
  for (const auto& c : cases) EXPECT_EQ(template_for_country(c.country), c.name) << c.country;
}

TEST(TemplateForCountry, ReadFromTheResourcesOrNamedWhenMissing) {
  const TempDir dir("resources");
  fs::create_directories(dir.path / "templates");
  std::ofstream(dir.path / "templates/guide_jp.typ") << "= Japan stub";
  const ScopedEnv resources("TARNWICK_RESOURCES", dir.path.string());
  auto jp = guide_template(Composed{"guide_jp.typ", {}});
  auto ca = guide_template(Composed{"guide_ca.typ", {}});
  ASSERT_TRUE(jp.ok());
  EXPECT_EQ(*jp, "= Japan stub");
  ASSERT_FALSE(ca.ok());
  EXPECT_TRUE(ca.error().message().starts_with("template guide_ca.typ is missing"))
      << ca.error().message();
}

TEST(GuideArt, MetricsPerEdition) {
  auto keys = [](Country c) {
    std::string out;
    for (const auto& m : guide_metrics(c))
      out += std::string(m.key) + ":" + std::string(m.column) + (m.higher_better ? "+ " : "- ");
    return out;
  };
  EXPECT_EQ(keys(Country::US),
            "score:score_overall+ land:land_cost_per_acre- rain:rainfall_in+ hazard:disasters_10y- "
            "pfas:pfas_map- "
            "winter:temp_min_f+ ");
  EXPECT_EQ(
      keys(Country::CA),
      "score:score_overall+ land:land_cost_per_acre- rain:rainfall_in+ hazard:fire_burned_pct- "
      "sun:solar_kwh_m2_day+ winter:temp_min_f+ ");
  EXPECT_EQ(guide_metrics(Country::UK)[1].column, "home_value");
  EXPECT_EQ(guide_metrics(Country::JP)[1].column, "rent_median");
  EXPECT_EQ(guide_metrics(Country::FR)[1].column, "rent_m2");
  EXPECT_EQ(guide_metrics(Country::AU)[3].column, "disasters_10y");
  EXPECT_EQ(guide_metrics(Country::IT)[3].column, "pop_density");
}

TEST(GuideArt, MetricPositionsRankByValue) {
  const std::vector<json> values = {10, 20, 20.0, 30, nullptr, "40"};
  const auto up = metric_positions(values, true);
  const auto down = metric_positions(values, false);
  const std::optional<double> none;
  const std::vector<std::optional<double>> want_up = {0.0, 1.0 / 3, 1.0 / 3, 1.0, none, none};
  const std::vector<std::optional<double>> want_down = {1.0, 1 - 1.0 / 3, 1 - 1.0 / 3,
                                                        0.0, none,        none};
  EXPECT_EQ(up, want_up);
  EXPECT_EQ(down, want_down);
  // A single value sits at 0.6 whichever way the metric runs; no value at all has no colour.
  EXPECT_EQ(metric_positions({nullptr, 7}, false), (std::vector<std::optional<double>>{none, 0.6}));
  EXPECT_EQ(metric_colour(0.6), maps::ramp(0.6));
  EXPECT_EQ(metric_colour(none), "#efe9dc");
}

TEST(GuideArt, PfasValueOnlyWhereWaterWasTested) {
  struct Case {
    const char* row;
    const char* want;
  } cases[] = {
      {R"({"pfas_tested":5,"pfas_over_mcl":0})", "0"},
      {R"({"pfas_tested":5,"pfas_over_mcl":2})", "2"},
      {R"({"pfas_tested":0.5,"pfas_over_mcl":1.5})", "1.5"},
      {R"({"pfas_tested":5})", "null"},                    // tested, no count of systems over
      {R"({"pfas_tested":0,"pfas_over_mcl":0})", "null"},  // nothing tested is blank, not zero
      {R"({"pfas_tested":-1,"pfas_over_mcl":3})", "null"},
      {R"({"pfas_tested":"5","pfas_over_mcl":3})", "null"},
      {R"({"pfas_over_mcl":3})", "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(pfas_value(json::parse(c.row)).dump(), c.want) << c.row;
}

// An imagery folder inside a private folder of the test's own, so a file written beside it
// ("../outside.jpg") stays inside the test's folder too.
struct ImageryFolder {
  TempDir root{"imagery"};
  fs::path dir = root.path / "imagery";
  ScopedEnv env{"TW_IMAGERY", dir.string()};
  ImageryFolder() { fs::create_directories(dir); }
  void write(const fs::path& name, const std::string& bytes) const {
    fs::create_directories((dir / name).parent_path());
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
};

TEST(GuideArt, SatelliteReadsTheIndexOrGivesNothing) {
  ImageryFolder f;
  EXPECT_FALSE(satellite("s-DE"));  // no index
  f.write("index.json", "{not json");
  EXPECT_FALSE(satellite("s-DE"));
  f.write("pics/de.jpg", "JPEGBYTES");
  f.write("../outside.jpg", "SECRET");
  f.write("index.json", R"({
    "s-DE": {"box": [0, 0, 975, 610, 9], "file": "pics/de.jpg"},
    "s-MD": {"box": [1, 2, "x", 3], "file": "pics/de.jpg"},
    "s-PA": {"box": [1, 2, 3, 4], "file": "pics/missing.jpg"},
    "s-NJ": {"box": [1, 2, 3, 4], "file": 7},
    "s-NY": {"box": "1 2 3 4", "file": "pics/de.jpg"},
    "s-VA": {"box": [1, 2, 3, 4], "file": "../outside.jpg"},
    "s-WV": {"box": [1, 2, 3, 4], "file": "/etc/hostname"},
    "s-OH": {"box": [1, 2, 3, 4], "file": "pics"},
    "s-KY": {"box": [1, 2, "x", 3, 4], "file": "pics/de.jpg"}
  })");
  auto de = satellite("s-DE");
  ASSERT_TRUE(de);
  EXPECT_EQ(de->jpeg, "JPEGBYTES");
  EXPECT_EQ((std::array{de->x0, de->y0, de->x1, de->y1}), (std::array{0.0, 0.0, 975.0, 610.0}));
  for (const char* key : {"s-MD", "s-PA", "s-NJ", "s-NY", "s-VA", "s-WV", "s-OH", "s-XX"}) {
    EXPECT_FALSE(satellite(key)) << key;
  }
  auto ky = satellite("s-KY");  // texts are skipped: the first four numbers form the box
  ASSERT_TRUE(ky);
  EXPECT_EQ((std::array{ky->x0, ky->y0, ky->x1, ky->y1}), (std::array{1.0, 2.0, 3.0, 4.0}));
}

TEST(GuideArt, FixedArt) {
  EXPECT_EQ(
      bands_json().dump(),
      R"([{"colour":"#C8553D","from":0.0,"grade":"F","to":3.5},{"colour":"#E58A45","from":3.5,"grade":"D","to":4.5},)"
      R"({"colour":"#E9C25A","from":4.5,"grade":"C","to":5.5},{"colour":"#8DB86B","from":5.5,"grade":"B","to":6.5},)"
      R"({"colour":"#2F7A45","from":6.5,"grade":"A","to":10.0}])");
  EXPECT_EQ(grade_ink_json().dump(),
            R"({"A":"#2F7A45","B":"#6E9E52","C":"#C99A2E","D":"#E07A3F","F":"#C8553D"})");
}

}  // namespace
}  // namespace tw::guide
