// The plan renderer: the completed document and its files, then the typeset PDF read back with
// poppler's tools.
#include "tw/plan.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "plan_cases.hpp"
#include "tw/testing/pdf.hpp"
#include "tw/testing/temp_dir.hpp"
#include "tw/atlas.hpp"

namespace tw::plan {
namespace {

namespace fs = std::filesystem;
using tw::testing::capture;
using tw::testing::has;
using tw::testing::Pdf;
using tw::testing::TempDir;

Json fixture() {
  std::ifstream in(fs::path(TW_SOURCE_DIR) / "tw-guides/tests/fixtures/plan_three_counties.json");
  return Json::parse(in);
}

const VirtualFile* find_file(const CompletedPlan& p, const std::string& name) {
  for (const auto& f : p.files) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

TEST(PlanDocument, RefusesWhatIsNotAnObjectAndSectionsOfAnotherKind) {
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {"[]", "the plan must be a JSON object"},
      {"\"x\"", "the plan must be a JSON object"},
      {"1", "the plan must be a JSON object"},
      {"true", "the plan must be a JSON object"},
      {"null", "the plan must be a JSON object"},
      {R"({"how":[]})", "plan.how must be an object"},
      {R"({"why":"because"})", "plan.why must be an object"},
      {R"({"where":3})", "plan.where must be an object"},
  };
  for (const auto& c : cases) {
    auto r = complete_plan_document(Json::parse(c.json));
    ASSERT_FALSE(r.ok()) << c.json;
    EXPECT_EQ(r.error().message(), c.message) << c.json;
  }
}

TEST(PlanDocument, FillsEveryDefaultOfAnEmptyPlan) {
  auto r = complete_plan_document(Json::object());
  ASSERT_TRUE(r.ok()) << r.error().message();
  const Json& d = r->document;
  EXPECT_EQ(d["title"], "My Solvane Plan");
  EXPECT_EQ(d["name"], "");
  EXPECT_EQ(d["date"], "");
  for (const char* s : {"why", "where", "what", "who", "how"}) {
    EXPECT_EQ(d["progress"][s], (Json{{"done", 0}, {"total", 0}})) << s;
  }
  EXPECT_EQ(d["how"]["road_burn"], 957);
  EXPECT_EQ(d["how"]["renter"], 3800);
  EXPECT_EQ(d["how"]["wage"], 20);
  EXPECT_EQ(d["how"]["land_acres"], 1);
  EXPECT_EQ(d["how"]["gear_source"], "none");
  EXPECT_TRUE(d["how"]["land"].is_null());
  EXPECT_EQ(d["who"]["adults"], 1);
  EXPECT_EQ(d["what"]["designed"], false);
  EXPECT_EQ(d["where"]["counties"], Json::array());
  ASSERT_EQ(d["ramp"].size(), 11U);
  for (const auto& c : d["ramp"])
    EXPECT_TRUE(std::regex_match(c.get<std::string>(), std::regex("#[0-9a-f]{6}"))) << c;
  EXPECT_NE(d["ramp"][0], d["ramp"][10]);
}

TEST(PlanDocument, WritesDataJsonCompactWithSortedKeysLast) {
  auto r = complete_plan_document(
      Json::parse(R"({"title":"Z","checklist":[],"why":{"statement":"a"},"date":"May 1, 2026"})"));
  ASSERT_TRUE(r.ok());
  ASSERT_FALSE(r->files.empty());
  const VirtualFile& data = r->files.back();
  EXPECT_EQ(data.name, "data.json");
  EXPECT_EQ(Json::parse(data.bytes), r->document);
  EXPECT_EQ(data.bytes.find('\n'), std::string::npos);
  EXPECT_EQ(data.bytes.find("\": "), std::string::npos);
  // Keys in byte order at every level, no white space: the text of the sorted writer.
  EXPECT_EQ(data.bytes, r->document.dump());
}

TEST(PlanDocument, KeepsWhatWasSentAndReplacesOnlyTheRamp) {
  auto r = complete_plan_document(Json::parse(R"({
    "why": null,
    "progress": {"why": {"done": 1, "total": 2}},
    "ramp": ["#000000"],
    "how": {"wage": 0, "land": null, "payoff": 50},
    "what": {"energy": null, "dwelling": "Van"}
  })"));
  ASSERT_TRUE(r.ok()) << r.error().message();
  const Json& d = r->document;
  // A null section reads as an empty one and gets its defaults.
  EXPECT_EQ(d["why"],
            (Json{{"motives", Json::array()}, {"statement", ""}, {"thinkers", Json::array()}}));
  EXPECT_EQ(d["progress"]["why"], (Json{{"done", 1}, {"total", 2}}));
  EXPECT_EQ(d["progress"]["how"], (Json{{"done", 0}, {"total", 0}}));
  EXPECT_EQ(d["ramp"].size(), 11U);
  EXPECT_EQ(d["how"]["wage"], 0);
  EXPECT_EQ(d["how"]["payoff"], 50);
  EXPECT_EQ(d["what"]["dwelling"], "Van");
  EXPECT_EQ(d["what"]["items"], Json::array());
}

// A shortlisted county as the page sends it, with the given code (none: without one).
Json county_entry(const char* fips) {
  Json c = {{"name", "A County"}, {"state", "CA"},    {"state_name", "California"},
            {"primary", false},   {"score", nullptr}, {"zoning", Json::array()}};
  if (fips) c["fips"] = fips;
  return c;
}

TEST(PlanDocument, DrawsMapsOnlyForCountiesOfTheAtlasThenIconsThenData) {
  Json sent_map = county_entry("6037");
  sent_map["map"] = "maps/not-drawn.svg";  // only the renderer's own drawings are files
  const Json plan = {{"where",
                      {{"counties", Json::array({county_entry("06037"), sent_map,
                                                 county_entry("99999"), county_entry(nullptr)})}}}};
  auto r = complete_plan_document(plan);
  ASSERT_TRUE(r.ok()) << r.error().message();
  const Json& counties = r->document["where"]["counties"];
  EXPECT_EQ(counties[0]["map"], "maps/c-06037.svg");
  for (std::size_t i = 1; i < counties.size(); ++i)
    EXPECT_FALSE(counties[i].contains("map")) << counties[i];
  ASSERT_EQ(r->files.size(), 1U + 16U + 1U);
  EXPECT_EQ(r->files[0].name, "maps/c-06037.svg");
  EXPECT_NE(r->files[0].bytes.find("<svg"), std::string::npos);
  EXPECT_EQ(r->files[1].name, "icons/sun.svg");
  EXPECT_EQ(r->files[16].name, "icons/boondockers.svg");
  EXPECT_NE(r->files[1].bytes.find("#2f6b45"), std::string::npos);
  EXPECT_EQ(r->files.back().name, "data.json");
}

TEST(PlanDocument, DrawsUsMapsOnAThreadLeftOnAnotherEdition) {
  const Json plan = {{"where", {{"counties", Json::array({county_entry("29001")})}}}};
  auto us = complete_plan_document(plan);
  ASSERT_TRUE(us.ok());
  // A pool thread that last composed a French guide keeps that edition set.
  auto fr = std::async(std::launch::async, [&] {
              set_country("FR");
              return complete_plan_document(plan);
            }).get();
  ASSERT_TRUE(fr.ok());
  ASSERT_NE(find_file(*fr, "maps/c-29001.svg"), nullptr);
  EXPECT_EQ(find_file(*fr, "maps/c-29001.svg")->bytes, find_file(*us, "maps/c-29001.svg")->bytes);
}

// Every list and text within its own limit, and still hundreds of pages: the whole is refused
// before the typesetter starts. Just under the cap, the same plan passes.
TEST(PlanDocument, RefusesAPlanTooLongToPrint) {
  auto plan_of = [](std::size_t phases) {
    Json items = Json::array();
    for (int i = 0; i < 50; ++i) items.push_back(std::string(390, 'w'));
    Json list = Json::array();
    for (std::size_t i = 0; i < phases; ++i)
      list.push_back({{"name", "Phase"}, {"when", "Later"}, {"items", items}});
    return Json{{"how", {{"phases", list}}}};
  };
  auto too_long = complete_plan_document(plan_of(7));
  ASSERT_FALSE(too_long.ok());
  EXPECT_EQ(too_long.error().message(), kPlanTooLongText);
  auto under = complete_plan_document(plan_of(6));
  ASSERT_TRUE(under.ok()) << under.error().message();
  EXPECT_LE(under->files.back().bytes.size(), kPlanPrintCap);
}

TEST(PlanDocument, PutsTheSiteAddressInTheDocument) {
  PlanOptions options;
  options.site_url = "https://plans.example";
  auto r = complete_plan_document(Json::object(), options);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->document["site_url"], "https://plans.example");
}

// ---- The typeset plan
// ----------------------------------------------------------------------------

class PlanPdf : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::setenv("TARNWICK_RESOURCES", TW_BINARY_DIR "/bin/resources", 0);
    ::unsetenv("TW_GUIDE_DUMP");
  }

  Pdf render(const Json& plan) {
    auto r = render_plan(plan);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message());
    Pdf pdf{dir_.path / ("plan-" + std::to_string(++n_) + ".pdf"), 0};
    if (r.ok()) {
      std::ofstream(pdf.path, std::ios::binary) << r->pdf;
      pdf.pages = int(r->pages);
    }
    return pdf;
  }

  TempDir dir_{"plan"};
  int n_ = 0;
};

TEST_F(PlanPdf, TypesetsAFullThreeCountyPlan) {
  Json plan = fixture();
  plan["how"]["land"] = 20000;
  // A gear range across 10,000 is written in one form at both ends.
  plan["how"]["gear_low"] = 8947;
  plan["how"]["gear_high"] = 12900;
  plan["where"]["counties"][0]["land_cost_per_acre"] = 4000;
  plan["where"]["counties"][0]["rainfall_in"] = 40;
  plan["pack_year"] = 2025;
  plan["why"]["thinkers"] =
      Json::array({{{"name", "Ada & Tomas Quill (editors)"},
                    {"dates", "1901–1980"},
                    {"role", "Homesteaders"},
                    {"idea", "Four hours for bread."},
                    {"works", Json::array({"Plain Living (1954)", "The Long Row (1979)"})}}});
  const Pdf pdf = render(plan);
  ASSERT_GT(pdf.pages, 5);
  EXPECT_EQ(pdf.pages, pdf.info_pages());
  const std::string all = pdf.text();
  const std::string cover = pdf.text(1);
  EXPECT_TRUE(has(cover, "Our Ozark Homestead"));
  EXPECT_TRUE(has(cover, "Prepared by Robin Ash"));
  EXPECT_FALSE(has(cover, "TARNWICK · MASTER PLAN")) << "the cover has no running header";
  EXPECT_TRUE(has(cover, "9 of 11 key items in place."));
  EXPECT_TRUE(has(pdf.text(2), "TARNWICK · MASTER PLAN · OUR OZARK HOMESTEAD"));
  EXPECT_TRUE(has(pdf.text(2),
                  "Prepared December 15, 2026 for Robin Ash. Planning estimates, not financial or "
                  "legal advice."));
  const std::vector<std::string> texts = {
      "At $20/h that's about 11 hours of work a week, against 44 as a renter.",
      "About $4,000 an acre, so $10,000 buys roughly 2.5 acres.",
      "40.0 in of rain a year: a 1,000 sq ft roof catches about 19,900 gallons, enough to live on "
      "with good storage.",
      // The open pack's year, not the date's.
      "From the Tarnwick 2025 data pack.",
      "We've confirmed these with the county.",
      "The shortlist side by side",
      "Must-have: 30+ in of rain",
      "$4,000est.",
      "Already owned: Chest freezer.",
      "The Stage 5 · Land + Cabin tier of the Korvath Plan, aiming to move by April 2028.",
      "Start small. Start now.",
      "Their core ideas, in our own words.",
      // Monogram: first letters of the first and last capitalised words, "(editors)" skipped.
      "AQAda & Tomas Quill (editors)",
      "Read: Plain Living (1954) · The Long Row (1979)",
      "Made with Tarnwick, the platform for alternative living",
      "$8.9k–$12.9k",
      // The Simulator's own range, 11,390 to 16,540.
      "$11.4k–$16.5k",
  };
  for (const auto& t : texts) EXPECT_TRUE(has(all, t)) << t;
  EXPECT_FALSE(has(all, "$8,947")) << "a range mixing forms";
  EXPECT_FALSE(has(all, "From the Tarnwick 2026 data pack."));
  // Only the first three figures the pack marks modelled carry the tag: sun is measured here.
  EXPECT_FALSE(has(all, "4.7 hest."));
}

// A resource's address becomes a link only when it is a web address; the label is printed
// either way.
TEST_F(PlanPdf, LinksResourcesOnlyToWebAddresses) {
  Json plan = fixture();
  plan["resources"] = Json::array();
  const std::pair<const char*, bool> urls[] = {
      {"https://a.example/x", true}, {"HTTP://b.example/", true}, {"javascript:alert(1)", false},
      {"file:///etc/passwd", false}, {"plan.typ", false},         {"data:text/html,x", false},
  };
  int n = 0;
  for (const auto& [url, linked] : urls)
    plan["resources"].push_back(
        {{"url", url}, {"label", "Label" + std::to_string(++n)}, {"note", ""}});
  const Pdf pdf = render(plan);
  const std::string links = capture({"pdfinfo", "-url", pdf.path.string()});
  const std::string all = pdf.text();
  n = 0;
  for (const auto& [url, linked] : urls) {
    EXPECT_EQ(links.find(url) != std::string::npos, linked) << url << " in\n" << links;
    EXPECT_TRUE(has(all, "Label" + std::to_string(++n))) << url;
  }
}

TEST_F(PlanPdf, PrintsTheOtherEndingsAndLeavesOutWhatIsNotThere) {
  Json plan = fixture();
  plan["how"]["wage"] = 0;
  plan.erase("pack_year");
  plan["where"]["counties"][0]["rainfall_in"] = 36;
  plan["where"]["counties"][0]["land_cost_per_acre"] = 2000;
  const Pdf pdf = render(plan);
  const std::string all = pdf.text();
  EXPECT_FALSE(has(all, "hours of work a week"));
  EXPECT_TRUE(has(all,
                  "36.0 in of rain a year: a 1,000 sq ft roof catches about 17,900 gallons, so "
                  "plan rain plus a well or hauled water."));
  EXPECT_TRUE(has(all, "About $2,000 an acre, so $10,000 buys roughly 5 acres."));
  // Without the pack's year the date's year stands in.
  EXPECT_TRUE(has(all, "From the Tarnwick 2026 data pack."));
}

TEST_F(PlanPdf, TypesetsTheEmptyPlanWithItsDefaults) {
  const Pdf pdf = render(Json::object());
  EXPECT_EQ(pdf.pages, pdf.info_pages());
  const std::string all = pdf.text();
  EXPECT_TRUE(has(pdf.text(2), "TARNWICK · MASTER PLAN · MY SOLVANE PLAN"));
  for (const char* t : {"No key items listed yet.", "Write your why in the Plan view",
                        "No county chosen yet.", "No Simulator design yet.", "Not decided yet",
                        "At $20/h that's about 11 hours of work a week, against 44 as a renter.",
                        "$957/mo", "$3,800/mo"}) {
    EXPECT_TRUE(has(all, t)) << t;
  }
  // No date and no name: the footer says nothing of who it was prepared for.
  EXPECT_TRUE(has(all, "Planning estimates, not financial or legal advice."));
  EXPECT_FALSE(has(all, "Prepared."));
  // Nothing to tick, no checklist heading; gear not priced has no figure.
  EXPECT_FALSE(has(all, "The master checklist"));
  EXPECT_FALSE(has(all, "0 of 0"));
  // The five figures of "How": gear and land without a figure, $0 saved, no monthly saving, no
  // date.
  EXPECT_TRUE(has(pdf.text(6), "— — $0 — — GEAR LAND")) << pdf.text(6);
  // A null section typesets as a missing one.
  const Pdf null_why = render(Json{{"why", nullptr}});
  EXPECT_EQ(null_why.pages, pdf.pages);
  EXPECT_TRUE(has(null_why.text(), "Write your why in the Plan view"));
}

// The height of the cover title's first word, from pdftotext's word boxes.
double title_height(const Pdf& pdf, const std::string& first_word) {
  const std::string html =
      capture({"pdftotext", "-bbox", "-f", "1", "-l", "1", pdf.path.string(), "-"});
  std::smatch m;
  const std::regex word(
      R"re(<word xMin="[\d.]+" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">)re" + first_word +
      "</word>");
  if (!std::regex_search(html, m, word)) return -1;
  return std::stod(m[2]) - std::stod(m[1]);
}

TEST_F(PlanPdf, SetsALongTitleSmaller) {
  const std::string t26 = "Abcdefghij Klmnopqrs Tuvwx";   // 26 characters
  const std::string t27 = "Abcdefghij Klmnopqrs Tuvwxy";  // 27 characters
  ASSERT_EQ(t26.size(), 26U);
  ASSERT_EQ(t27.size(), 27U);
  const double h26 = title_height(render({{"title", t26}}), "Abcdefghij");
  const double h27 = title_height(render({{"title", t27}}), "Abcdefghij");
  ASSERT_GT(h26, 0);
  ASSERT_GT(h27, 0);
  EXPECT_NEAR(h27 / h26, 38.0 / 48.0, 0.03);
}

// Documents the page never sends (plan_cases.hpp), each answered before the typesetter sees it: a
// PDF, or our own message naming the field by its path. None may reach the template as something
// it cannot print.
TEST_F(PlanPdf, ChecksEveryFieldBeforeTypesetting) {
  for (const auto& c : fixtures::hostile_plans()) {
    Json plan = fixture();
    c.change(plan);
    auto r = render_plan(plan);
    if (*c.message == '\0') {
      EXPECT_TRUE(r.ok()) << c.why << ": " << (r.ok() ? "" : r.error().message());
    } else {
      ASSERT_FALSE(r.ok()) << c.why;
      EXPECT_EQ(r.error().message(), c.message) << c.why;
    }
  }
}

TEST_F(PlanPdf, CutsLongTextsAndKeepsProgressOnThePage) {
  Json plan = fixture();
  std::string words;
  while (words.size() < (1 << 20)) words += "acre ";
  plan["title"] = words;
  plan["progress"]["why"] = {{"done", 9}, {"total", 2}};
  plan["progress"]["who"] = {{"done", 3}, {"total", 1000}};
  const Pdf pdf = render(plan);
  const std::string cover = pdf.text(1);
  // A megabyte title is cut to its first 120 characters, marked.
  EXPECT_TRUE(has(cover, "acre acre acre…"));
  EXPECT_LE(std::count(cover.begin(), cover.end(), 'r'), 48);
  // A done count past its total reads as the total.
  EXPECT_TRUE(has(cover, "2/2"));
  EXPECT_FALSE(has(cover, "9/2"));
  // A thousand items share one bar: its count stays inside the page.
  const std::string html =
      capture({"pdftotext", "-bbox", "-f", "1", "-l", "1", pdf.path.string(), "-"});
  std::smatch m;
  ASSERT_TRUE(std::regex_search(
      html, m,
      std::regex(
          R"re(<word xMin="[\d.]+" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">3/1000</word>)re")));
  EXPECT_LE(std::stod(m[1]), 612 - 0.7 * 72 + 0.5);
}

TEST_F(PlanPdf, KeepsTheBurnBarsInsideThePanel) {
  Json plan = fixture();
  plan["how"]["payoff"] = 9000;
  const Pdf pdf = render(plan);
  const std::string html = capture({"pdftotext", "-bbox", pdf.path.string(), "-"});
  std::smatch m;
  ASSERT_TRUE(std::regex_search(
      html, m,
      std::regex(
          R"re(<word xMin="[\d.]+" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">\$9,957/mo</word>)re")));
  // US Letter is 612 pt wide with 0.7 in (50.4 pt) margins.
  EXPECT_LE(std::stod(m[1]), 612 - 50.4 + 0.5);
}

}  // namespace
}  // namespace tw::plan
