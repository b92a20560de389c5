// The US guide template on small authored documents: each fixture is a data.json with stand-in
// drawings, typeset by the real engine and read back with poppler's tools.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "tw/testing/pdf.hpp"
#include "tw/testing/temp_dir.hpp"
#include "tw/typeset.hpp"

namespace tw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using tw::testing::capture;
using tw::testing::has;
using tw::testing::Pdf;
using tw::testing::TempDir;

// A flat rectangle without text, so no wording found in a rendered guide can have come from a
// drawing. The test that needs text in a drawing passes its own to render().
constexpr const char* kStandIn =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="140"><rect width="200" height="140" fill="#9AA98A"/></svg>)";

// The document does not point at its icons by file name, so collect_files() cannot find them and
// render() supplies this fixed list each time. The first six are settlement kinds, which render()
// also supplies in a "-light" form. A template that asks for another icon needs its name here.
const std::vector<std::string> kIconNames = {
    "megacity",  "urban",   "suburban",     "peri_urban", "rural",     "remote",
    "sun",       "thermo",  "thermoLow",    "snow",       "cloudSnow", "phone",
    "drop",      "alert",   "shield",       "people",     "wikipedia", "zillow",
    "landwatch", "hipcamp", "harvesthosts", "boondockers"};

// The bands adjoin: each "to" is the next "from", and together they cover 0 to 10 without a gap.
// Keep that when moving an edge, or a score could fall in no grade.
json bands() {
  return json::parse(R"([
    {"from": 0, "to": 3.5, "grade": "F", "colour": "#C8553D"},
    {"from": 3.5, "to": 4.5, "grade": "D", "colour": "#E07A3F"},
    {"from": 4.5, "to": 5.5, "grade": "C", "colour": "#E8C24A"},
    {"from": 5.5, "to": 6.5, "grade": "B", "colour": "#8DB360"},
    {"from": 6.5, "to": 10, "grade": "A", "colour": "#2F7A45"}])");
}

// A county with the least a row needs: no score, rain, price or rule, so a test states just the
// figures it is about. The drawing names derive from the FIPS code, so rows with different codes
// point at different files.
json county(const std::string& fips, const std::string& name, json extra = json::object()) {
  json c = {{"fips", fips},
            {"name", name},
            {"full_name", name + " County"},
            {"settlement", "rural"},
            {"population", 4200},
            {"area_sq_mi", 512.3},
            {"zoning", json::array()},
            {"cities", json::array()},
            {"links", json::array()},
            {"map", "maps/c-" + fips + ".svg"},
            {"mini", "maps/m-" + fips + ".svg"}};
  // update() replaces a top-level key whole and does not merge into it: a "zoning" array in
  // `extra` takes the place of the empty one, and a "full_name" given there would win over the
  // built one.
  c.update(extra);
  return c;
}

// A state guide of `code` with the given county rows ranked in the order given.
json state_doc(const std::string& code, const std::string& name, json counties) {
  // The ten values are made up and do not derive from the county rows.
  json ten = json::array();
  for (const char* n : {"Building rules", "Land cost", "Water", "Soil and growing season",
                        "Weather", "Natural disasters", "Pollution", "Solar power",
                        "Cost of living and taxes", "Remote but reachable"})
    ten.push_back({{"name", n}, {"value", 6.2}});
  // Entry 6 is "Pollution". Its null is what must print as "n/a" on page 2 of the state guide.
  ten[6]["value"] = nullptr;
  // Rank is simply the position in the array; no score is looked at. Callers must therefore pass
  // rows in the order they want, and a row without a score still gets a rank, such as Cedar with 3
  // of 3. The array is the function's own copy, so the caller's rows stay unranked.
  for (std::size_t i = 0; i < counties.size(); ++i) {
    counties[i]["rank"] = i + 1;
    counties[i]["of"] = counties.size();
  }
  // The names carry the "maps/" prefix that collect_files() looks for. A drawing named otherwise
  // would not be supplied to the typesetter.
  json maps = {{"us", "maps/us.svg"}};
  for (const char* k : {"score", "land", "rain", "hazard", "pfas", "winter"})
    maps[k] = std::string("maps/state-") + k + ".svg";
  // Several values pair with sentences the tests expect. The weights 0.5, 0.3 and 0.2 add up to 1
  // and print as 50%, 30% and 20%; a state_count of 52 goes with "the 50 states, DC and Puerto
  // Rico"; the land price under "modelled" earns its "est."; the second stage has null costs and
  // must print no price. There is no "neutral" key, so tests about fill-ins add it.
  return {
      {"kind", "state"},
      {"focus", nullptr},
      {"year", "2026"},
      {"built_at", "2026-01-01"},
      {"state",
       {{"abbr", code},
        {"name", name},
        {"fips", "50"},
        {"solvane_score", 5.6},
        {"land_source", "model"}}},
      {"state_rank", 9},
      {"state_count", 52},
      {"unranked", json::array()},
      {"weights", {{"score_land", 0.3}, {"score_zoning", 0.2}, {"score_water", 0.5}}},
      {"counties", counties},
      {"maps", maps},
      {"art",
       {{"cover", {{"map", "maps/cover-art.svg"}, {"aspect", 0.8}}},
        {"above", {{"map", "maps/above.svg"}, {"aspect", 0.6178}}},
        {"county_map", {{"map", "maps/county-map.svg"}, {"landscape", false}}},
        {"satellite", false},
        {"attribution", "Imagery: stand-in."},
        {"ten", ten},
        {"bands", bands()},
        {"grade_ink",
         {{"A", "#2F7A45"},
          {"B", "#6E9E52"},
          {"C", "#C99A2E"},
          {"D", "#E07A3F"},
          {"F", "#C8553D"}}}}},
      {"ramp", json::array({"#C8553D", "#D2693F", "#DC7E42", "#E39A48", "#E8B650", "#E8C85A",
                            "#C9C55C", "#A8BD5E", "#86B160", "#5E9A55", "#2F7A45"})},
      {"us", {{"disasters_10y", 7}}},
      {"sources", json::array({{{"id", "census"},
                                {"name", "Census stand-in"},
                                {"url", "https://census.example"},
                                {"license", "Public domain"},
                                {"note", "County figures."},
                                {"retrieved_at", "2026-03-02T10:00:00Z"}}})},
      {"stages", json::array({{{"stage", 1},
                               {"name", "Bare Bones"},
                               {"tagline", "Start small"},
                               {"cost_low", 3400},
                               {"cost_high", 3600},
                               {"body", "A tent."}},
                              {{"stage", 4},
                               {"name", "Pay it off"},
                               {"tagline", "No debt"},
                               {"cost_low", nullptr},
                               {"cost_high", nullptr},
                               {"body", "Save."}}})},
      {"state_zoning", json::array()},
      {"state_glossary", json::array()},
      {"rule_sources", 0},
      {"tight", false},
      {"modelled", json::array({"land_cost_per_acre"})},
      {"score_method", "Percentiles of a made-up kind."},
  };
}

// Turns a state document into the guide of one county. `focus` is the FIPS code of a row already
// in the document, and the other rows stay. The document comes in by value, so the caller's state
// version is unchanged.
json county_doc(json doc, const std::string& focus) {
  doc["kind"] = "county";
  doc["focus"] = focus;
  doc["maps"]["score_focus"] = "maps/state-score-focus.svg";
  // The county map page belongs to the state guide, so its art goes; the county test checks that
  // "THE COUNTY MAP" does not appear.
  doc["art"].erase("county_map");
  return doc;
}

// Every file name the document points at, so the stand-in drawings can be supplied.
void collect_files(const json& v, std::set<std::string>& out) {
  // Walks arrays and objects alike; iterating an object yields its values, so keys are not tested.
  // The set keeps a name used twice from being supplied twice.
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    // rfind with position 0 can match at the start alone, so this is a prefix test: prose that
    // mentions "maps/" further in is not taken for a file name.
    if (s.rfind("maps/", 0) == 0) out.insert(s);
  } else if (v.is_structured()) {
    for (const auto& item : v) collect_files(item, out);
  }
}

// Blanks are removed from the needle but not from the text, so `text` must already be free of
// them, as the text read back from a PDF is here. The search resumes one character on, so
// overlapping matches count too.
std::size_t count_of(const std::string& text, std::string needle) {
  std::erase(needle, ' ');
  std::size_t n = 0;
  for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

// Renders documents for the tests and keeps the resulting files alive. GoogleTest builds a fresh
// fixture for each test, so nothing rendered in one test is visible to another.
class GuideTemplate : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite. The final 0 keeps a TARNWICK_RESOURCES already
  // set in the environment, so a run can point at other resources, while TW_GUIDE_DUMP is cleared
  // so that a value left in the shell does not reach the tests.
  static void SetUpTestSuite() {
    ::setenv("TARNWICK_RESOURCES", TW_BINARY_DIR "/bin/resources", 0);
    ::unsetenv("TW_GUIDE_DUMP");
  }

  // Typesets in memory from virtual files, then writes the PDF to disk because poppler's tools
  // need a path. A typesetting error is recorded as a non-fatal failure and the returned Pdf has 0
  // pages and no file behind it, which is why several tests assert a page count first.
  Pdf render(const json& doc, const std::string& tag, const std::string& drawing = kStandIn) {
    auto main = load_template("guide.typ");
    EXPECT_TRUE(main.ok()) << main.error().message();
    std::set<std::string> names;
    collect_files(doc, names);
    std::vector<VirtualFile> files;
    // `drawing` stands in for the document's own maps alone; the icons below keep the plain
    // rectangle whatever the caller passes.
    for (const auto& n : names) files.push_back({n, drawing});
    for (const auto& n : kIconNames) files.push_back({"icons/" + n + ".svg", kStandIn});
    // The light variants exist for the six settlement kinds and for no other icon, so this list
    // must follow the first six names of kIconNames.
    for (const auto& n : {"megacity", "urban", "suburban", "peri_urban", "rural", "remote"})
      files.push_back({std::string("icons/") + n + "-light.svg", kStandIn});
    files.push_back({"data.json", doc.dump()});
    auto r = typeset(*main, files);
    EXPECT_TRUE(r.ok()) << tag << ": " << (r.ok() ? "" : r.error().message());
    // The fixture owns the directory, so it outlives this call and the caller can still run tools
    // on the returned path.
    dirs_.push_back(std::make_unique<TempDir>("guide-" + tag));
    Pdf pdf{dirs_.back()->path / "guide.pdf", 0};
    if (r.ok()) {
      // The stream is a temporary, destroyed at the end of the statement, so the bytes are flushed
      // and the file closed before a tool opens it. Binary mode keeps the PDF's bytes as they are.
      std::ofstream(pdf.path, std::ios::binary) << r->pdf;
      pdf.pages = int(r->pages);
    }
    return pdf;
  }

  // One entry per render. A test may render several times, and the earlier files must remain
  // readable beside the later ones.
  std::vector<std::unique_ptr<TempDir>> dirs_;
};

// Three degrees of data, in rank order: Alder has most figures, Birch a few, Cedar an explicit
// null score. The numbers sit on either side of a wording: 10 and 60 in of rain, crime percentiles
// 30 and 50, and a pollution score for Birch but not for Alder.
json three_counties() {
  return json::array({
      county("50001", "Alder",
             {{"score_overall", 7.1},
              {"rainfall_in", 10},
              {"crime_violent", 120.5},
              {"crime_violent_pctile", 30},
              {"land_cost_per_acre", 2400},
              {"disasters_10y", 3},
              {"temp_min_f", 21.5},
              {"pfas_tested", 4},
              {"pfas_map", 1},
              {"hazards", "Flooding, Winter Storm"}}),
      county("50003", "Birch",
             {{"score_overall", 5.0},
              {"rainfall_in", 60},
              {"crime_violent", 300},
              {"crime_violent_pctile", 50},
              {"score_pollution", 6.2}}),
      county("50005", "Cedar", {{"score_overall", nullptr}}),
  });
}

TEST_F(GuideTemplate, StateGuidePagesInOrderWithTheirHeadersAndCover) {
  Pdf pdf = render(state_doc("VT", "Vermont", three_counties()), "state");
  ASSERT_GT(pdf.pages, 8);
  std::string all = pdf.text();
  // Chapters in page order.
  std::size_t at = 0;
  // `at` moves forward with each match and the next search starts there, so the loop checks order
  // as well as presence. A missing heading must stop the test, since later searches would have no
  // valid start.
  for (const char* heading :
       {"How to use this guide", "Vermont at a glance", "The state in six maps",
        "Every county, ranked", "What works where in Vermont", "From a lease to a deed",
        "Sources and method", "Index of counties"}) {
    // The extracted text has no blanks, so the heading is stripped before the search: "Vermont at
    // a glance" is looked up as "Vermontataglance".
    auto found = all.find(
        [&] {
          std::string h = heading;
          std::erase(h, ' ');
          return h;
        }(),
        at);
    ASSERT_NE(found, std::string::npos) << heading;
    at = found;
  }
  // Cover, from above and the county map carry no running header or footer; later pages do.
  for (int page : {1, 2, 3}) {
    EXPECT_FALSE(has(pdf.text(page), "VERMONT · SOLVANE GUIDE 2026")) << page;
    EXPECT_FALSE(has(pdf.text(page), "Data as of 2026.")) << page;
  }
  // Page 4 is the first with a running header here, because three full-page drawings come before
  // it. A change to the front matter moves this number.
  EXPECT_TRUE(has(pdf.text(4), "VERMONT · SOLVANE GUIDE 2026"));
  EXPECT_TRUE(
      has(pdf.text(4),
          "Data as of 2026. Rules change: confirm with the county before you buy or build."));

  std::string cover = pdf.text(1);
  EXPECT_TRUE(has(cover, "ALL 3 COUNTIES · OFF-GRID GUIDE 2026"));
  EXPECT_TRUE(has(cover, "HARDER TO LIVE FREE"));
  EXPECT_TRUE(has(cover, "EASIEST"));
  EXPECT_TRUE(has(cover, "TOP COUNTY"));
  EXPECT_TRUE(has(cover, "Alder"));
  // The cover's map is figure 1; the six maps count on from it.
  EXPECT_TRUE(has(all, "FIG. 2 · LAND PER ACRE (CHEAPER IS GREENER)"));

  // The parts are named by falling weight, not in the document's order of land, zoning, water: 0.5
  // becomes water (50%), then land 30%, then rules 20%.
  EXPECT_TRUE(has(
      all,
      "The Solvane Score blends water (50%), land cost (30%) and rules and building code (20%)."));
  // The document's "unranked" list is empty, so the rank note must close without the clause about
  // places that are not ranked.
  EXPECT_FALSE(has(all, "are not ranked)"));
  EXPECT_TRUE(has(all, "(the 50 states, DC and Puerto Rico)."));
  // Sources read the pack's own rows and method.
  EXPECT_TRUE(has(all, "Census stand-in · retrieved 2026-03-02. County figures."));
  // The row's retrieved_at holds a full timestamp, of which the line above expects just the date.
  EXPECT_TRUE(has(all, "Percentiles of a made-up kind."));
  EXPECT_TRUE(has(pdf.text(2), "n/a"));  // the null value among the ten

  // The title and the producer's name live in the PDF's metadata, not on a page, so they are read
  // with pdfinfo.
  std::string info = capture({"pdfinfo", pdf.path.string()});
  EXPECT_NE(info.find("Vermont Solvane Guide 2026"), std::string::npos);
  EXPECT_NE(info.find("Tarnwick"), std::string::npos);

  // Every county once in the index, which is the last page.
  std::string index = pdf.text(pdf.pages);
  // An exact count rather than has(), which would pass a county listed twice.
  for (const char* name : {"Alder", "Birch", "Cedar"}) EXPECT_EQ(count_of(index, name), 1u) << name;

  // Only the embedded families.
  std::istringstream fonts(capture({"pdffonts", pdf.path.string()}));
  std::string line;
  int row = 0;
  while (std::getline(fonts, line)) {
    // pdffonts prints a row of column names and a row of dashes before the fonts; those two and
    // any blank line are skipped.
    if (++row <= 2 || line.empty()) continue;
    std::string name = line.substr(0, line.find(' '));
    // An embedded subset is listed as six letters, a plus and the name, as in
    // "ABCDEF+Caveat-Regular", and the part up to the plus is dropped. Without a plus, find()
    // returns npos, adding 1 wraps it to 0, and the whole name is kept.
    name = name.substr(name.find('+') + 1);
    // Compared by prefix, since the weight and style follow the family in the font's name.
    EXPECT_TRUE(name.rfind("SourceSerif4", 0) == 0 || name.rfind("IBMPlexSansCond", 0) == 0 ||
                name.rfind("IBMPlexMono", 0) == 0 || name.rfind("Caveat", 0) == 0)
        << name;
  }
}

// The counties, art, weights, sources and most other keys are left out entirely, not set to null,
// so the templates must cope with absent keys and still finish the guide.
TEST_F(GuideTemplate, AGuideOfFewKeysTypesetsWithItsDrawings) {
  json doc = {{"kind", "state"},
              {"year", "2026"},
              {"state", {{"name", "Vermont"}, {"abbr", "VT"}}},
              {"maps", {{"us", "maps/us.svg"}, {"score", "maps/state-score.svg"}}}};
  // This drawing carries live text. Finding "map label" in the extracted text shows that the
  // drawing was placed and its words were kept as text.
  Pdf pdf = render(
      doc, "few-keys",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="975" height="610"><text x="40" y="80" font-family="IBM Plex Sans" font-weight="700" font-size="40">map label</text></svg>)");
  ASSERT_GT(pdf.pages, 3);
  EXPECT_TRUE(has(pdf.text(1), "Vermont"));
  EXPECT_TRUE(has(pdf.text(), "map label"));
  // Without art or counties the front matter is shorter, so the running header already appears on
  // page 3, where the full state guide still has none.
  EXPECT_TRUE(has(pdf.text(3), "VERMONT · SOLVANE GUIDE 2026"));
}

// The edition comes from data.json: an edition other than the main file's, or a name that is no
// edition's code, stops the guide instead of printing it in another country's words.
TEST_F(GuideTemplate, TheMainFileTypesetsOnlyADocumentOfItsOwnEdition) {
  // These cases call typeset() directly because render() reports a failed typesetting as a test
  // failure, and here failing is the expected result.
  auto main = load_template("guide.typ");
  ASSERT_TRUE(main.ok()) << main.error().message();
  const struct {
    // Held as json so that a case can carry a number: 42 is not even a string, "../us" is a string
    // but no code, and "jp" has the form of a code but is not this main file's.
    json edition;
    const char* says;
  } cases[] = {{"jp", "another edition"}, {"../us", "names no edition"}, {42, "names no edition"}};
  for (const auto& c : cases) {
    json doc = {{"kind", "state"},
                {"edition", c.edition},
                {"state", {{"name", "Vermont"}, {"abbr", "VT"}}}};
    // No drawings or icons are supplied, so typesetting could fail for other reasons as well; the
    // check of the message is what ties the failure to the edition.
    auto r = typeset(*main, {{"data.json", doc.dump()}});
    // Reading error() needs a failed result, so an unexpected success has to end the test here.
    ASSERT_FALSE(r.ok()) << c.edition;
    EXPECT_NE(r.error().message().find(c.says), std::string::npos) << r.error().message();
  }
}

// Reads the county pages of a state guide, where three_counties() gives each expected sentence a
// county to come from.
TEST_F(GuideTemplate, CountyPagesReadTheirNumbers) {
  json doc = state_doc("VT", "Vermont", three_counties());
  // Naming the column here is what makes a county without the figure read as untested water. Alder
  // and Cedar have no score_pollution; Birch has 6.2.
  doc["neutral"] = json::array({"score_pollution"});
  Pdf pdf = render(doc, "counties");
  std::string all = pdf.text();
  // The gallons can be checked by hand: 300 sq ft × 10 in × 0.8 at about 0.623 gallon per square
  // foot and inch is 1,495, printed as 1,500, and 30 days means about 50 gallons a day. Percentile
  // 30 is turned round to "Lower than 70%", while 50 stays "Higher than 50%".
  struct Case {
    const char* text;
    const char* why;
  } cases[] = {
      {"about 1,500 gallons a year here, enough for 30 days", "10 in of rain on 300 sq ft at 80%"},
      {"about 9,000 gallons a year here, enough for 179 days", "60 in: just under half a year"},
      {"you will need a well or hauled water as well", "179 days is under 180"},
      {"Lower than 70% of US counties", "percentile 30 reads from the low side"},
      {"Higher than 50% of US counties", "percentile 50 reads from the high side"},
      {"Clean water (untested)", "no score_pollution, counted at a neutral 5"},
      {"The typical US county had 7", "the US median of disasters"},
      {"$2,400 an acre est.", "a modelled land price is marked"},
      {"3 federal disaster declarations in ten years (one per incident), mostly flooding, winter "
       "storm.",
       "the count with the hazards"},
  };
  for (const auto& c : cases) EXPECT_TRUE(has(all, c.text)) << c.text << ": " << c.why;
  // Stages without costs print no price.
  EXPECT_FALSE(has(all, "n/a–n/a"));
}

// A pack that researched no rule counts the rules part a neutral 5: the bars and the fill-in
// line say so, as they say it of untested water; a pack that counts neither leaves them "n/a".
TEST_F(GuideTemplate, RulesCountedAsNeutralShowAsAFillIn) {
  // Alder has neither a score_zoning nor a score_pollution, so both parts are missing from its
  // score and the "neutral" list alone decides how they are shown. The three renders differ in
  // nothing else.
  json doc = county_doc(state_doc("VT", "Vermont", three_counties()), "50001");
  doc["neutral"] = json::array({"score_pollution", "score_zoning"});
  std::string all = render(doc, "neutral-rules").text();
  EXPECT_TRUE(has(all, "Zoning (unresearched)"));
  EXPECT_TRUE(
      has(all, "Fill-ins counted in: the unresearched rules at 5 and the untested water at 5."));
  // With the key absent, neither part is filled in: both labels lose their note and the fill-in
  // line says "none".
  doc.erase("neutral");
  all = render(doc, "no-neutral").text();
  EXPECT_FALSE(has(all, "Zoning (unresearched)"));
  EXPECT_FALSE(has(all, "Clean water (untested)"));
  EXPECT_TRUE(
      has(all, "Fill-ins counted in: none; parts without a figure are left out of the score."));
  // With one column listed, the line names the water and says nothing of the rules.
  doc["neutral"] = json::array({"score_pollution"});
  all = render(doc, "neutral-water").text();
  EXPECT_TRUE(has(all, "Fill-ins counted in: the untested water at 5."));
}

TEST_F(GuideTemplate, CountyGuideHasItsOwnChaptersAndFit) {
  // Figures picked for the sentences below: 45 in of rain rules out the earthship, 1.4 freezing
  // months round to the singular "1 freezing month", and a low of 9°F is under the 15°F of "Real
  // winters". The second link has an address that is not http(s).
  json alder = county(
      "50001", "Alder",
      {{"score_overall", 6.4},
       {"rainfall_in", 45},
       {"lat", 44},
       {"lng", -72.5},
       {"thow_status", "unknown"},
       {"freeze_months", 1.4},
       {"temp_min_f", 9},
       {"temp_max_f", 80},
       {"land_cost_per_acre", 5000},
       {"links",
        json::array({{{"id", "wikipedia"},
                      {"label", "Wikipedia"},
                      {"url", "https://en.wikipedia.org/wiki/Alder"}},
                     {{"id", "zillow"}, {"label", "Odd link"}, {"url", "javascript:alert(1)"}}})}});
  // Birch stays in the document, so the missing ranking and index come from the kind of guide and
  // not from a lack of counties.
  json doc = county_doc(state_doc("VT", "Vermont", json::array({alder, county("50003", "Birch")})),
                        "50001");
  // Row 0 is the focused county. Its map name starts with "maps/", so collect_files() supplies
  // that drawing without further work.
  doc["counties"][0]["detail"] = {
      {"map", "maps/detail.svg"}, {"aspect", 0.7}, {"towns", json::array()}};
  Pdf pdf = render(doc, "county");
  std::string all = pdf.text();
  EXPECT_FALSE(has(all, "Every county, ranked"));
  EXPECT_FALSE(has(all, "THE COUNTY MAP"));
  EXPECT_FALSE(has(all, "Index of counties"));
  EXPECT_TRUE(has(all, "YOUR COUNTY"));
  EXPECT_TRUE(has(pdf.text(1), "Alder County"));
  EXPECT_TRUE(has(pdf.text(1), "IN VERMONT"));
  EXPECT_TRUE(has(all, "ALDER COUNTY, VT · SOLVANE GUIDE 2026"));
  // 45 in of rain vetoes the earthship whatever the sun.
  auto poor = all.find("WON'TWORKWELL");
  ASSERT_NE(poor, std::string::npos);
  // Searching from the heading on means a mention of the earthship earlier in the guide does not
  // satisfy the check.
  EXPECT_NE(all.find("Earthship", poor), std::string::npos);
  EXPECT_TRUE(has(all, "county rule not posted online: ask"));
  EXPECT_TRUE(has(all, "about 1 freezing month"));
  EXPECT_TRUE(has(all, "SOLVANE MATH FOR ALDER COUNTY"));
  EXPECT_TRUE(has(all, "Real winters"));  // full page: nights below 15°F
  // Only http(s) addresses become links.
  std::ifstream in(pdf.path, std::ios::binary);
  // A link's address is not part of the page text, so the file's raw bytes are searched; the label
  // must still print. The extra parentheses around the first iterator keep the line from being
  // parsed as a function declaration.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.find("javascript:"), std::string::npos);
  EXPECT_TRUE(has(all, "Odd link"));
}

TEST_F(GuideTemplate, CoverWordsFollowThePlace) {
  // The number of rows matters as much as the code: one area reads as the whole district, two as
  // "ALL 2" with the state's own word for its counties, and none as the whole territory.
  struct Case {
    const char* code;
    const char* name;
    int counties;
    const char* words;
  } cases[] = {
      {"DC", "District of Columbia", 1, "THE WHOLE DISTRICT · OFF-GRID GUIDE 2026"},
      {"AK", "Alaska", 2, "ALL 2 BOROUGHS"},
      {"LA", "Louisiana", 2, "ALL 2 PARISHES"},
      {"GU", "Guam", 0, "THE WHOLE TERRITORY · OFF-GRID GUIDE 2026"},
  };
  for (const auto& c : cases) {
    json rows = json::array();
    // Prices run 1,000 then 3,000, so with two rows the middle price is (1,000 + 3,000) / 2 =
    // 2,000, a figure that neither row holds. No row gets a score.
    for (int i = 0; i < c.counties; ++i)
      rows.push_back(county("1100" + std::to_string(i + 1), "Place " + std::to_string(i),
                            {{"land_cost_per_acre", 1000 + 2000 * i}}));
    json doc = state_doc(c.code, c.name, rows);
    // Puerto Rico is on this list, so the note has to drop it from the ranked places, where the
    // state guide test expects it, and name it among those not ranked.
    doc["unranked"] = json::array({"Guam", "Puerto Rico"});
    Pdf pdf = render(doc, c.code);
    // The rank note's fixed list never names a place that is itself unranked.
    EXPECT_TRUE(has(pdf.text(), "(the 50 states and DC; Guam and Puerto Rico are not ranked)."))
        << c.code;
    EXPECT_TRUE(has(pdf.text(1), c.words)) << c.code;
    // Nothing is scored, so there is no top county to name.
    EXPECT_FALSE(has(pdf.text(1), "TOP COUNTY")) << c.code;
    // The middle land price of an even count is the mean of the middle two.
    if (c.counties == 2) {
      EXPECT_TRUE(has(pdf.text(), "$2,000 in the middle county")) << c.code;
    }
    // With no county rows, the chapters built from them must be left out altogether, headings
    // included.
    if (c.counties == 0) {
      EXPECT_FALSE(has(pdf.text(), "Index of counties"));
      EXPECT_FALSE(has(pdf.text(), "COUNTIES, A TO Z"));
      EXPECT_FALSE(has(pdf.text(), "Every county, ranked"));
      EXPECT_FALSE(has(pdf.text(), "What works where"));
    }
  }
}

// Words that claim only what the document holds.
TEST_F(GuideTemplate, WordsFollowTheData) {
  // The two race shares add up to 100, so one argument sets both. The age shares are the same in
  // each county and do not move with the weighting.
  auto people = [](double pop, double income, double white) {
    return json{{"population", pop},   {"income_median", income},
                {"race_white", white}, {"race_hispanic", 100 - white},
                {"age_under18", 20},   {"age_18_64", 60},
                {"age_65plus", 20}};
  };
  // Half of the 250 people is 125. Going up by income, Alder's 100 fall short and Birch's 100 pass
  // it, so the median is 50,000; the mean would be 13,500,000 / 250 = 54,000. The Hispanic share
  // is (10 × 100 + 20 × 100 + 50 × 50) / 250 = 22%.
  json a = county("50001", "Alder", people(100, 40000, 90));
  json b = county("50003", "Birch", people(100, 50000, 80));
  json c = county("50005", "Cedar", people(50, 90000, 50));
  a["score_overall"] = 6.1;
  b["score_overall"] = 5.2;
  // Birch has four confirmed rules, Alder none: Birch is the first well-checked county, but it
  // does not rank first.
  b["zoning"] = json::array();
  for (const char* t : {"thow", "tiny_foundation", "min_sq_ft", "adu"})
    b["zoning"].push_back({{"topic", t}, {"status", "allowed"}, {"jurisdiction", "county:50003"}});
  json doc = state_doc("VT", "Vermont", json::array({a, b, c}));
  // The column names are put into the method text on purpose: the guide must swap them for its own
  // words, and the cases below check both the new wording and the absence of "score_zoning".
  doc["score_method"] = "Rules (score_zoning) and water (score_pollution) count 5.";
  doc["modelled"] = json::array({"solar_kwh_m2_day"});
  // A count of 0 stands for no ranked places, so the note "among the 0" must not be printed.
  doc["state_count"] = 0;
  doc["art"]["cover"]["capital"] = false;
  Pdf pdf = render(doc, "words");
  const std::string all = pdf.text();
  const std::string cover = pdf.text(1);
  EXPECT_FALSE(has(cover, "TOP COUNTY")) << "the first well-checked county ranks second";
  EXPECT_FALSE(has(cover, "star")) << "no capital is drawn";
  EXPECT_TRUE(has(cover, "EVERY COUNTY BY SOLVANE SCORE GRADE."));
  // `shown` lets one table hold both kinds of check: true for words that must appear, false for
  // words the document gives no ground for.
  struct Case {
    const char* text;
    bool shown;
    const char* why;
  } cases[] = {
      {"$50,000", true, "income: the population-weighted median of 40k, 50k, 90k on 100, 100, 50"},
      {"$54,000", false, "not the weighted mean"},
      {"Weighted median of counties", true, "the figure says what it is"},
      {"Hispanic/Latino 22%", true, "the state's shares weighted from its counties"},
      {"No race and age breakdown", false, "the counties have one"},
      {"Population shares: the county shares weighted by population.", true, ""},
      {"Rules (rules and building code) and water (clean water) count 5.", true,
       "the method in the guide's words"},
      {"score_zoning", false, "no column names"},
      {"daily sun on a tilted panel", true, "the estimates in the guide's words"},
      {"UCMR", false, "no PFAS figures in this document"},
      {"violent-crime", false, "no crime figures: no safety card"},
      {"County Health Rankings", false, ""},
      {"among the 0", false, "no ranked places, no rank note"},
      {"ranked 3 of 3", false, "Cedar has no score"},
      {"Vermont law settles some questions", false, "no state rule decides a row"},
      {"rules confirmed by Vermont law", false, ""},
      {"There is no county wind-speed data yet", true,
       "the wind card, which no county is scored for"},
      {"of 0 counties", false, "a card no county is scored for prints no tally"},
  };
  for (const auto& k : cases) EXPECT_EQ(has(all, k.text), k.shown) << k.text << ": " << k.why;
}

TEST_F(GuideTemplate, OneAreaPlaceIsNotCountedAgainstItself) {
  json doc =
      state_doc("DC", "District of Columbia",
                json::array({county("11001", "District of Columbia", {{"score_overall", 5.9}})}));
  // county() appends " County" to the name, which would give "District of Columbia County", so the
  // full name is set back to the plain one.
  doc["counties"][0]["full_name"] = "District of Columbia";
  // With a capital drawn, the caption has to explain the star; the test above sets this to false
  // and expects no star.
  doc["art"]["cover"]["capital"] = true;
  Pdf pdf = render(doc, "dc");
  const std::string cover = pdf.text(1);
  EXPECT_TRUE(has(cover, "THE WHOLE DISTRICT"));
  EXPECT_FALSE(has(cover, "TOP COUNTY"));
  EXPECT_FALSE(has(cover, "EVERY COUNTY"));
  EXPECT_TRUE(has(cover, "BY ITS SOLVANE SCORE GRADE; THE STAR MARKS THE CAPITAL."));
  EXPECT_FALSE(has(pdf.text(), "District of Columbia has 1 county"));
}

// A rule that nobody has checked: no verifier, date, summary or source, and no "verified" key at
// all. Tests add just what makes a rule count, and as in county() a key in `extra` replaces the
// default.
json rule(const std::string& topic, const std::string& status, json extra = json::object()) {
  json r = {{"topic", topic},         {"status", status},      {"summary", nullptr},
            {"citation", nullptr},    {"source_url", nullptr}, {"confidence", 0.9},
            {"verified_by", nullptr}, {"verified_at", nullptr}};
  r.update(extra);
  return r;
}

// The text of one county's page in a state guide: from its heading to the next county's.
std::string page_of(const std::string& all, std::string county, std::string next) {
  std::erase(county, ' ');
  std::erase(next, ' ');
  auto from = all.find(county);
  // An empty `next`, or one that is not found, makes the slice run to the end of the text; a
  // county that is not found gives an empty string, on which each has() check fails.
  auto to = next.empty() ? std::string::npos : all.find(next, from);
  return from == std::string::npos
             ? ""
             : all.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

TEST_F(GuideTemplate, RulesAnswerFromTheCountyOrASettlingStateRule) {
  // These eight topics, each checked by a person, are what "8/8" counts. Septic is not among them,
  // so Birch's page still names it in the statewide line.
  json known = json::array();
  for (const char* t : {"thow", "tiny_foundation", "min_sq_ft", "camping_own_land", "zoning_exists",
                        "adu", "livestock", "building_permit"})
    known.push_back(
        rule(t, "allowed",
             {{"verified_by", "jo"}, {"verified_at", "2026-10-01"}, {"citation", "Birch code"}}));
  // Three states of research: Alder has an "unknown" from a bulk import plus a septic rule of its
  // own, Birch has the eight topics answered, and Cedar has an "unknown" that a person recorded
  // after looking.
  json rows = json::array({
      county("50001", "Alder",
             {{"score_overall", 6.0},
              {"zoning",
               json::array(
                   {rule("thow", "unknown",
                         {{"verified_by", "rails-import"}, {"verified_at", "2026-10-01"}}),
                    rule("septic", "conditional", {{"summary", "A septic permit is needed."}})})}}),
      county(
          "50003", "Birch",
          {{"score_overall", 5.0}, {"score_land", 5.0}, {"score_water", 5.0}, {"zoning", known}}),
      county("50005", "Cedar",
             {{"score_overall", 4.0},
              {"zoning", json::array({rule("adu", "unknown",
                                           {{"verified_by", "jo"},
                                            {"verified_at", "2026-10-01"},
                                            {"lead_status", "lead"},
                                            {"summary", "Lead text"}})})}}),
  });
  json doc = state_doc("VT", "Vermont", rows);
  // Two state rules that must act differently: the first is unverified and on a topic left to the
  // county, the second is verified and carries a value, 400, that the county pages can print.
  doc["state_zoning"] = json::array({
      rule("thow", "allowed"),
      rule("min_sq_ft", "allowed",
           {{"verified", 1},
            {"value_num", 400},
            {"citation", "Vt. Stat. 1"},
            {"source_url", "https://law.example/1"}}),
  });
  std::string all = render(doc, "rules").text();
  std::string alder = page_of(all, "Alder County", "Birch County");
  std::string birch = page_of(all, "Birch County", "Cedar County");
  // Cedar is the last county, so its slice ends at the index heading and takes in whatever stands
  // between the two.
  std::string cedar = page_of(all, "Cedar County", "Index of counties");
  // A state rule does not answer a county topic: thow stays open for Alder, on its call list.
  EXPECT_TRUE(has(alder, "ask about tiny home on wheels")) << alder;
  // A verified state rule settles the smallest home for every county without its own rule.
  EXPECT_TRUE(has(alder, "Smallest room allowed (state code)"));
  EXPECT_TRUE(has(alder, "400 sq ft"));
  EXPECT_TRUE(has(alder, "Vt. Stat. 1 · Vermont law"));
  EXPECT_FALSE(has(alder, "smallest home allowed"));
  // A county's own septic rule gets a row; without one septic is named in the statewide line.
  EXPECT_TRUE(has(alder, "Septic or sewer"));
  EXPECT_TRUE(has(alder, "REQUIRED, SOME EXEMPTIONS"));
  EXPECT_TRUE(has(birch, "Set by Vermont for every county (see the state rules):"));
  EXPECT_TRUE(has(birch, "Septic or sewer: call to confirm"));
  // The bulk import is never a search; a person's reading of the county's rules is.
  EXPECT_TRUE(has(alder, "Not yet researched"));
  EXPECT_TRUE(has(cedar, "We searched the county's published rules (Oct 2026)"));
  // Every county topic known: no call list, and "In short" counts the county's own answers.
  EXPECT_FALSE(has(birch, "Your call list"));
  EXPECT_TRUE(has(birch, "by the county's own rules."));
  // Birch's land and water scores are both 5.0. The tie must still name two different parts, not
  // one as both strongest and weakest.
  EXPECT_TRUE(has(birch, "Strongest on land cost (5.0); weakest on rainfall (5.0)."));
  EXPECT_TRUE(has(all, "8/8"));  // the ranking table's rules-confirmed column

  // Without the column, a rule a person checked is verified.
  doc["state_zoning"][1].erase("verified");
  doc["state_zoning"][1]["verified_by"] = "phone";
  // Birch now has nine rows on eight topics. The tally must go by topic, so it stays at 8/8 and
  // does not become 9/8.
  doc["counties"][1]["zoning"].push_back(rule("thow", "allowed"));  // a second row of one topic
  std::string by_phone = render(doc, "rules-phone").text();
  EXPECT_TRUE(
      has(page_of(by_phone, "Alder County", "Birch County"), "Smallest room allowed (state code)"));
  EXPECT_TRUE(has(by_phone, "8/8"));
  EXPECT_FALSE(has(by_phone, "9/8"));

  // The same state rule, unverified, leaves the smallest home open.
  doc["state_zoning"][1]["verified"] = 0;
  std::string open = render(doc, "rules-unverified").text();
  EXPECT_TRUE(has(page_of(open, "Alder County", "Birch County"), "smallest home allowed"));
}

// The fit rules, evaluated by the templates' own module: one table of cases.
TEST_F(GuideTemplate, FitRulesAsTheGuidesEvaluateThem) {
  // `actual` and `expected` are Typst source, not values: strings carry their own quotes, and
  // `none` is Typst's. The cap of 0.45 for an unposted rule lies under the 0.58 at which a score
  // becomes "good". Halves round upwards, so 25.5 gives 26 and -25.5 gives -25, printed with a
  // true minus sign.
  struct Case {
    std::string actual;
    std::string expected;
    const char* why;
  } cases[] = {
      {"factor-score(factor(\"earthship\", \"rainfall_in\"), 25)", "1", "inside the good band"},
      {"factor-score(factor(\"earthship\", \"rainfall_in\"), 30)", "0.6", "ok band"},
      {"factor-score(factor(\"earthship\", \"rainfall_in\"), 39)", "0.3", "fair band"},
      {"factor-score(factor(\"earthship\", \"rainfall_in\"), 41)", "0", "outside every band"},
      {"evaluate(rule(\"earthship\"), (rainfall_in: 45, solar_kwh_m2_day: 6.5, temp_max_f: 95, "
       "freeze_months: 0)).score",
       "0", "the rain factor vetoes the rule"},
      {"evaluate(rule(\"wind\"), (terrain: \"Plains\")).score", "0.8", "capped"},
      {"evaluate(rule(\"root_cellar\"), (terrain: \"Coastal plain\")).score", "0",
       "a bad word scores 0"},
      {"evaluate(rule(\"root_cellar\"), (terrain: \"Hills\")).score", "1", "no bad word: 1"},
      {"evaluate(rule(\"tiny_home\"), (thow_status: \"unknown\", temp_min_f: 20)).score", "0.45",
       "an unposted county rule caps the rule"},
      {"evaluate(rule(\"tiny_home\"), (thow_status: \"unknown\", temp_min_f: 20)).reasons.first()",
       "\"county rule not posted online: ask\"", "and asks first"},
      {"evaluate(rule(\"tiny_home\"), (thow_status: \"no_regulation\", temp_min_f: "
       "20)).reasons.first()",
       "\"county rule: no rule\"", "words with blanks, no regulation as no rule"},
      {"evaluate(rule(\"tiny_home\"), (:)).level", "none", "no data"},
      {"reason-text((field: \"freeze_months\", say: \"{v}\"), 0.4)", "\"no freezing months\"", ""},
      {"reason-text((field: \"freeze_months\", say: \"{v}\"), 1.4)", "\"about 1 freezing month\"",
       ""},
      {"reason-text((field: \"freeze_months\", say: \"{v}\"), 2.6)", "\"about 3 freezing months\"",
       ""},
      {"reason-text((field: \"rainfall_in\", say: \"{v} in\"), 4.0)", "\"4.0 in\"",
       "a stored float keeps one decimal"},
      {"reason-text((field: \"rainfall_in\", say: \"{v} in\"), 5.25)", "\"5.3 in\"",
       "rounded to one decimal"},
      {"reason-text((field: \"land_cost_per_acre\", say: \"${v}\"), 12345)", "\"$12,345\"",
       "grouped"},
      {"reason-text((field: \"temp_min_f\", say: \"{v}°F\"), 9.6)", "\"10°F\"",
       "temperatures whole"},
      {"reason-text((field: \"temp_min_f\", say: \"{v}°F\"), 36.24)", "\"36°F\"", ""},
      {"reason-text((field: \"temp_min_f\", say: \"{v}°F\"), 25.5)", "\"26°F\"",
       "halves up, as the app's views round"},
      {"reason-text((field: \"temp_min_f\", say: \"{v}°F\"), -25.5)", "\"−25°F\"",
       "halves up below zero too"},
      {"solar-est((solar_kwh_m2_day: 4.96))", "5.0", "measured sun rounded"},
      {"solar-est((lat: 40, rainfall_in: 30))", "4.8", "estimated sun"},
      {"solar-est((lat: 40))", "none", "no rain, no estimate"},
      {"level-of(0.58)", "\"good\"", "the good threshold"},
      {"level-of(0.5799)", "\"possible\"", "just under it"},
      {"verdict(5, 2, 0, 12)", "\"Works in a few counties\"", "7 is below 0.6 × 12"},
      {"verdict(6, 2, 0, 12)", "\"Works in most of the state, well in some counties\"",
       "8 work, but only 6 work well"},
      {"verdict(8, 0, 0, 12)", "\"Works well in most of the state\"", "8 of 12 work well"},
      {"verdict(0, 95, 0, 95)", "\"Works in most of the state\"",
       "none works well: the headline never says so"},
      {"verdict(2, 3, 4, 12)", "\"Works in some counties, with care in most\"", ""},
      {"verdict(0, 0, 0, 12)", "\"A poor fit across the state\"", ""},
      {"verdict(0, 0, 3, 12, cws: \"council areas\", rw: \"nation\")",
       "\"Workable in a few council areas, with care\"", "an edition's area and region words"},
      {"verdict(0, 0, 0, 12, cws: \"prefectures\", rw: \"region\")",
       "\"A poor fit across the region\"", ""},
      {"evaluate-all((rule(\"wind\"), rule(\"yurt\"), rule(\"garden\")), (:)).map(r => r.rule.id)",
       "(\"wind\", \"yurt\", \"garden\")", "equal scores keep file order"},
  };
  // A small main document that imports the templates' fit module and adds two lookups: rule() by
  // id across the systems, crops and livestock, and factor() by field within a rule. The cases use
  // them to reach the real rule set and not a copy of it.
  std::string main =
      "#import \"fit.typ\": *\n"
      "#let rule(id) = (fit-set.systems + fit-set.crops + fit-set.livestock).find(r => r.id == "
      "id)\n"
      "#let factor(id, field) = rule(id).factors.find(f => f.field == field)\n";
  // The verdict cases turn on 0.6 of the total, 7.2 of 12. In (5, 2, 0, 12) the first two counts
  // make 7, just short of most; in (6, 2, 0, 12) they make 8, but the 6 that work well are too few
  // for "works well in most".
  for (const auto& c : cases) {
    // The label goes inside a Typst string literal, where a quote from the expression would end
    // the string early, so quotes are dropped from the label while the expression itself keeps
    // them.
    std::string label = c.actual;
    std::erase(label, '"');
    // Each case gets its own code block, so `v` does not carry over. A failed assertion stops the
    // typesetting, so one run reports the first wrong case, with its expression and the value it
    // gave.
    main += "#{ let v = " + c.actual + "; assert.eq(v, " + c.expected + ", message: \"" + label +
            " gave \" + repr(v)) }\n";
  }
  main += "ok";
  // No virtual files are passed, so the import has to resolve to the templates' own module.
  auto r = typeset(main, {});
  ASSERT_TRUE(r.ok()) << r.error().message();
}

}  // namespace
}  // namespace tw
