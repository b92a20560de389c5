// Label widths from the embedded fonts, label points inside the largest part of a county, and
// county map labels that never touch, over every US state with the free pack's county names.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <regex>

#include "map_fixtures.hpp"
#include "tw/cover.hpp"
#include "tw/text_metrics.hpp"

namespace {

using namespace tw::cover;
using tw::geo::Rings;
using tw::testing::rect_ring;
namespace text = tw::text;

TEST(TextWidth, MeasuresEachCharacterOfTheFont) {
  // A proportional face: four narrow letters are narrower than four wide ones.
  EXPECT_LT(text::width("iiii", 10), text::width("MMMM", 10) / 2);
  // Widths add up and scale with the size.
  EXPECT_DOUBLE_EQ(text::width("Williamson", 10),
                   text::width("Willi", 10) + text::width("amson", 10));
  EXPECT_DOUBLE_EQ(text::width("Rutherford", 22), 2 * text::width("Rutherford", 11));
  EXPECT_EQ(text::width("", 10), 0);
  // Accented letters are in the font and measure like their plain letters give or take.
  EXPECT_NEAR(text::width("Do\xC3\xB1"
                          "a Ana",
                          10),
              text::width("Dona Ana", 10), 0.5);
  // A character the font lacks, and a broken byte, measure as "M".
  EXPECT_DOUBLE_EQ(text::width("\xE4\xB8\xAD", 10), text::width("M", 10));
  EXPECT_DOUBLE_EQ(text::width("\xFF", 10), text::width("M", 10));
  // The condensed face runs well under the old guess of 0.56 em a character for a typical name.
  EXPECT_LT(text::width("Williamson", 11), 10 * 11 * 0.56);
  EXPECT_GT(text::width("Williamson", 11), 10 * 11 * 0.3);
  // The hand-written face is its own table.
  EXPECT_NE(text::width("ideal", 34, text::Face::Hand), text::width("ideal", 34));
}

TEST(LabelPoint, InsideTheLargestPartAwayFromHoles) {
  // A small island first, then a large one: the label goes to the large one.
  Rings islands = {rect_ring(0, 0, 10, 10), rect_ring(100, 0, 300, 100)};
  auto p = label_point(islands);
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->x, 200, 1);
  EXPECT_NEAR(p->y, 50, 1);
  // A square with a square hole in the middle: the point is in the frame, not in the hole.
  Rings frame = {rect_ring(0, 0, 100, 100), rect_ring(30, 30, 70, 70)};
  p = label_point(frame);
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->x > 30 && p->x < 70 && p->y > 30 && p->y < 70) << p->x << "," << p->y;
  // An L shape whose mean point lies outside it: the label point is inside.
  Rings ell = {{{0, 0}, {100, 0}, {100, 20}, {20, 20}, {20, 100}, {0, 100}, {0, 0}}};
  p = label_point(ell);
  ASSERT_TRUE(p);
  EXPECT_TRUE((p->x < 20 && p->y < 100) || (p->y < 20 && p->x < 100)) << p->x << "," << p->y;
  EXPECT_FALSE(label_point({}));
  EXPECT_EQ(*label_point({{{5, 5}, {5, 5}}}), (tw::geo::Point{5, 5}));
}

TEST(LabelBox, TouchingBoxesDoNotOverlap) {
  const LabelBox a = label_box("Ant", {0, 0}, 10);
  EXPECT_NEAR(a.x1 - a.x0, text::width("Ant", 10) + 2.4, 1e-9);
  LabelBox b = a;
  b.x0 = a.x1;
  b.x1 = a.x1 + 5;
  EXPECT_FALSE(a.overlaps(b));
  b.x0 -= 0.01;
  EXPECT_TRUE(a.overlaps(b));
  EXPECT_TRUE(b.overlaps(a));
}

// County names of the free pack by code.
std::map<std::string, std::string> free_pack_names() {
  std::map<std::string, std::string> out;
  sqlite3* db = nullptr;
  const std::string path = std::string(TW_BINARY_DIR) + "/bin/resources/free-2026.sqlite";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT fips, name FROM counties", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      const auto* f = sqlite3_column_text(st, 0);
      const auto* n = sqlite3_column_text(st, 1);
      if (f && n) out[reinterpret_cast<const char*>(f)] = reinterpret_cast<const char*>(n);
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

std::string unescape(std::string s) {
  for (const auto& [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1))
      s.replace(at, std::strlen(from), to);
  }
  return s;
}

TEST(RealUsCountyMap, LabelsNeverTouchInAnyState) {
  const auto names = free_pack_names();
  ASSERT_GT(names.size(), 3000u);
  const ScoreFn score = [](std::string_view) -> std::optional<double> { return 5.0; };
  const LabelFn label = [&](std::string_view id) -> std::optional<std::string> {
    const auto it = names.find(std::string(id));
    if (it == names.end()) return std::nullopt;
    return it->second;
  };
  const std::regex text_re(
      R"re(<text x="([-0-9.]+)" y="([-0-9.]+)" text-anchor="middle"[^>]* font-size="([0-9.]+)"[^>]*>([^<]*)</text>)re");
  size_t labelled = 0, counties = 0;
  const auto& atlas = tw::geo::atlas();
  for (const auto& state : atlas.state_ids()) {
    auto map = county_map(state, score, label, 720);
    ASSERT_TRUE(map) << state;
    std::vector<std::pair<std::string, LabelBox>> boxes;
    for (auto it = std::sregex_iterator(map->svg.begin(), map->svg.end(), text_re);
         it != std::sregex_iterator(); ++it) {
      const double x = std::stod((*it)[1]), baseline = std::stod((*it)[2]),
                   fs = std::stod((*it)[3]);
      const std::string name = unescape((*it)[4]);
      EXPECT_GE(fs, 5.0) << name;
      // The written y is the baseline, 0.35 em below the label's centre line.
      boxes.emplace_back(name, label_box(name, {x, baseline - 0.35 * fs}, fs));
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        // Written coordinates are rounded to one decimal: allow that much.
        LabelBox a = boxes[i].second, b = boxes[j].second;
        a.x0 += 0.1, a.x1 -= 0.1, a.y0 += 0.1, a.y1 -= 0.1;
        EXPECT_FALSE(a.overlaps(b))
            << state << ": " << boxes[i].first << " touches " << boxes[j].first;
      }
    }
    size_t n = 0;
    for (const auto& id : atlas.county_ids_of(state)) n += names.count(id);
    labelled += boxes.size();
    counties += n;
    if (state == "47") {
      // Tennessee keeps nearly all its names, Williamson and Rutherford among them.
      EXPECT_GE(boxes.size(), 90u);
      for (const char* name : {"Williamson", "Rutherford", "Trousdale", "Sumner"}) {
        EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&](const auto& b) {
          return b.first == name;
        })) << name;
      }
    }
  }
  // Crowded corners drop a few small counties' names, never most of them.
  EXPECT_GT(labelled * 10, counties * 9) << labelled << " of " << counties;
}

}  // namespace

namespace {

TEST(GradeKey, EveryGradeMapCarriesItsLetters) {
  const tw::maps::FillFn fill = [](std::string_view) { return std::string("#2F7A45"); };
  const ScoreFn score = [](std::string_view) -> std::optional<double> { return 7.0; };
  auto letters = [](const std::string& svg) {
    std::string out;
    for (const char* l : {"F", "D", "C", "B", "A"}) {
      if (svg.find(std::string(">") + l + "</text>") != std::string::npos) out += l;
    }
    return out;
  };
  const std::string keyed = tw::maps::state_map("47", fill, std::nullopt, 460, true);
  const std::string plain = tw::maps::state_map("47", fill, std::nullopt, 460);
  EXPECT_EQ(letters(keyed), "FDCBA");
  EXPECT_EQ(letters(plain), "");
  // The key sits in a band of its own: the keyed drawing is taller at the same width.
  const std::regex height(R"re(height="([0-9]+)")re");
  std::smatch a, b;
  ASSERT_TRUE(std::regex_search(keyed, a, height));
  ASSERT_TRUE(std::regex_search(plain, b, height));
  EXPECT_EQ(std::stoi(a[1]), std::stoi(b[1]) + 21);  // 1.5 swatches of 14 output units
  EXPECT_EQ(letters(tw::maps::state_map("47", fill, "47187", 460, true)), "FDCBA");
  EXPECT_EQ(letters(state_cover("47", score, 504, std::nullopt)->svg), "FDCBA");
  EXPECT_EQ(letters(*county_cover("47", "47187", score, 504, {}, std::nullopt)), "FDCBA");
  EXPECT_EQ(letters(*tw::maps::county_zoom_cover("47", "47187", fill, 520, 330, {})), "FDCBA");
  EXPECT_EQ(letters(county_map(
                        "47", score, [](std::string_view) { return std::nullopt; }, 720)
                        ->svg),
            "FDCBA");
  // The detail map grows by the key's band: its aspect and its towns' fractions are of the whole
  // view.
  const std::vector<tw::maps::CityPoint> franklin = {{"Franklin", 83000, 35.925, -86.869}};
  const auto detail = tw::maps::county_detail("47187", fill, franklin, 500, true);
  const auto bare = tw::maps::county_detail("47187", fill, franklin, 500);
  ASSERT_TRUE(detail && bare);
  EXPECT_EQ(letters(detail->svg), "FDCBA");
  EXPECT_EQ(letters(bare->svg), "");
  EXPECT_GT(detail->aspect, bare->aspect);
  ASSERT_EQ(detail->towns.size(), 1u);
  EXPECT_NEAR(detail->towns[0].fy * detail->aspect, bare->towns[0].fy * bare->aspect, 1e-9);
  EXPECT_DOUBLE_EQ(detail->towns[0].fx, bare->towns[0].fx);
  // Letters read in paper on the dark swatches and in ink on the light ones.
  const std::string key = grade_key(0, 0, 10);
  EXPECT_NE(key.find("fill=\"#FBF8F1\">F</text>"), std::string::npos) << key;
  EXPECT_NE(key.find("fill=\"#1D2A22\">C</text>"), std::string::npos) << key;
  EXPECT_DOUBLE_EQ(grade_key_width(10), 60);
}

}  // namespace

namespace {

struct FreePack {
  sqlite3* db = nullptr;
  FreePack() {
    const std::string path = std::string(TW_BINARY_DIR) + "/bin/resources/free-2026.sqlite";
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  }
  ~FreePack() { sqlite3_close(db); }
  // Rows of text columns.
  std::vector<std::vector<std::string>> rows(const std::string& sql,
                                             const std::string& param) const {
    std::vector<std::vector<std::string>> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return out;
    sqlite3_bind_text(st, 1, param.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(st); ++i) {
        const auto* t = sqlite3_column_text(st, i);
        row.push_back(t ? reinterpret_cast<const char*>(t) : "");
      }
      out.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    return out;
  }
};

// The town cards and the arrow strokes of a drawing, read back from its text.
struct Drawn {
  std::vector<std::string> names;  // the towns labelled, in drawing order
  std::vector<LabelBox> cards;
  std::vector<LabelBox> dots;  // the town dots' boxes
  std::vector<std::vector<tw::geo::Point>> strokes;
};

Drawn read_drawing(const std::string& svg) {
  Drawn d;
  const std::regex card(
      R"re(<rect x="([-0-9.]+)" y="([-0-9.]+)" width="([0-9.]+)" height="([0-9.]+)" rx="1.5" fill="#FFFFFF")re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), card); it != std::sregex_iterator();
       ++it) {
    const double x = std::stod((*it)[1]), y = std::stod((*it)[2]);
    d.cards.push_back({x, y, x + std::stod((*it)[3]), y + std::stod((*it)[4])});
  }
  const std::regex name(R"re(fill="#1D2A22">([^<]*)</text><circle)re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), name); it != std::sregex_iterator();
       ++it)
    d.names.push_back(unescape((*it)[1]));
  const std::regex dot(R"re(<circle cx="([-0-9.]+)" cy="([-0-9.]+)" r="5.2")re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), dot); it != std::sregex_iterator();
       ++it) {
    const double x = std::stod((*it)[1]), y = std::stod((*it)[2]);
    d.dots.push_back({x - 5.2, y - 5.2, x + 5.2, y + 5.2});
  }
  const std::string num = "([-0-9.]+),([-0-9.]+)";
  const std::regex curve("<path d=\"M" + num + " Q" + num + " " + num +
                         "\" fill=\"none\" stroke=\"#(FBF8F1|C8553D)\" stroke-width=\"2.4\"");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), curve); it != std::sregex_iterator();
       ++it) {
    double v[6];
    for (int i = 0; i < 6; ++i) v[i] = std::stod((*it)[i + 1]);
    std::vector<tw::geo::Point> line;
    for (int i = 0; i <= 64; ++i) {
      const double t = i / 64.0, u = 1 - t;
      line.push_back({u * u * v[0] + 2 * u * t * v[2] + t * t * v[4],
                      u * u * v[1] + 2 * u * t * v[3] + t * t * v[5]});
    }
    d.strokes.push_back(std::move(line));
  }
  const std::regex head("<path d=\"M" + num + " L" + num + " L" + num +
                        "\" fill=\"none\" stroke=\"#(FBF8F1|C8553D)\"");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), head); it != std::sregex_iterator();
       ++it) {
    std::vector<tw::geo::Point> line;
    for (int i = 0; i < 3; ++i)
      line.push_back({std::stod((*it)[2 * i + 1]), std::stod((*it)[2 * i + 2])});
    d.strokes.push_back(std::move(line));
  }
  return d;
}

// Whether a stroke passes through the inside of a card (sampled finely; strokes are smooth).
bool crosses(const std::vector<tw::geo::Point>& stroke, const LabelBox& c) {
  for (size_t i = 0; i + 1 < stroke.size(); ++i) {
    for (int k = 0; k <= 8; ++k) {
      const double t = k / 8.0;
      const double x = stroke[i].x + t * (stroke[i + 1].x - stroke[i].x),
                   y = stroke[i].y + t * (stroke[i + 1].y - stroke[i].y);
      if (x > c.x0 + 0.2 && x < c.x1 - 0.2 && y > c.y0 + 0.2 && y < c.y1 - 0.2) return true;
    }
  }
  return false;
}

TEST(RealUsFromAbove, ArrowsNeverCrossTownLabels) {
  FreePack pack;
  ASSERT_NE(pack.db, nullptr);
  const auto states = pack.rows("SELECT fips, abbr FROM states WHERE fips != '' AND ?1 = ?1", "");
  ASSERT_GT(states.size(), 50u);
  size_t drawings = 0, cards = 0, arrows = 0;
  auto check = [&](const std::string& what, const std::string& svg) {
    Drawn d = read_drawing(svg);
    ++drawings;
    cards += d.cards.size();
    arrows += d.strokes.size();
    for (const auto& s : d.strokes) {
      for (const auto& c : d.cards)
        EXPECT_FALSE(crosses(s, c))
            << what << ": an arrow crosses a label at " << c.x0 << "," << c.y0;
      for (const auto& c : d.dots)
        EXPECT_FALSE(crosses(s, c))
            << what << ": an arrow crosses a town's dot at " << c.x0 << "," << c.y0;
    }
    // Every town drawn has its label, and no label covers another town's dot.
    EXPECT_EQ(d.cards.size(), d.dots.size()) << what;
    for (std::size_t i = 0; i < d.cards.size(); ++i) {
      for (std::size_t j = 0; j < d.dots.size(); ++j) {
        if (i == j) continue;
        EXPECT_FALSE(d.cards[i].overlaps(d.dots[j])) << what << ": a label covers a dot";
      }
    }
    return d;
  };
  for (const auto& st : states) {
    const std::string& fips = st[0];
    std::map<std::string, double> scores;
    for (const auto& r : pack.rows("SELECT fips, score_overall FROM counties WHERE state = ?1 AND "
                                   "score_overall IS NOT NULL",
                                   st[1]))
      scores[r[0]] = std::stod(r[1]);
    std::vector<std::pair<double, std::string>> order;
    for (const auto& [id, sc] : scores) order.emplace_back(-sc, id);
    std::sort(order.begin(), order.end());
    std::vector<std::string> ranked;
    for (const auto& [sc, id] : order) ranked.push_back(id);
    auto towns_of = [&](const std::string& where, const std::string& key, int limit) {
      std::vector<Town> towns;
      for (const auto& r :
           pack.rows("SELECT name, lat, lng, COALESCE(population, 0) FROM cities WHERE " + where +
                         " = ?1 AND lat IS NOT NULL ORDER BY 4 DESC LIMIT " + std::to_string(limit),
                     key))
        towns.push_back({r[0], std::stod(r[3]), std::stod(r[1]), std::stod(r[2])});
      return towns;
    };
    const ScoreFn score = [&](std::string_view id) -> std::optional<double> {
      const auto it = scores.find(std::string(id));
      if (it == scores.end()) return std::nullopt;
      return it->second;
    };
    const auto towns = towns_of("state", st[1], 40);
    if (auto svg = from_above(fips, std::nullopt, score, 504, towns, ranked, std::nullopt)) {
      const Drawn d = check(st[1], *svg);
      // The state's largest town is always named.
      if (!towns.empty()) {
        EXPECT_NE(std::find(d.names.begin(), d.names.end(), towns[0].name), d.names.end())
            << st[1] << ": " << towns[0].name;
      }
      if (st[1] == "TN") {
        // Its four largest towns sit in its four lowest-scoring counties, under the crosses and
        // in the arrows' way: the marks move off them or the cards past them, and the arrows bend
        // around them.
        for (size_t i = 0; i < 4; ++i)
          EXPECT_NE(std::find(d.names.begin(), d.names.end(), towns[i].name), d.names.end())
              << towns[i].name;
      }
    }
    // The county variant for the state's best county.
    if (!ranked.empty()) {
      if (auto svg = from_above(fips, std::string_view(ranked[0]), score, 504,
                                towns_of("county_fips", ranked[0], 30), ranked, std::nullopt))
        check(ranked[0], *svg);
    }
  }
  EXPECT_GT(drawings, 90u);
  EXPECT_GT(cards, 750u) << "labels are still drawn (about 900 before the notes were kept clear)";
  EXPECT_GT(arrows, 500u);
}

}  // namespace
