#include "tw/cover.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "map_fixtures.hpp"
#include "tw/projection.hpp"
#include "tw/svg.hpp"
#include "tw/text_metrics.hpp"

namespace {

using namespace tw::cover;
using tw::svg::fixed;
using tw::svg::shortest;
using tw::testing::count_of;
using tw::testing::CountryScope;
using tw::testing::rect;

// Drawing units per output unit of a cover written 504 wide (696 units inside).
constexpr double kCoverUnit = 696.0 / 504;

const ScoreFn kNoScores = [](std::string_view) -> std::optional<double> { return std::nullopt; };

TEST(CoverPrimitives, CapitalsByExactCode) {
  struct Case {
    const char* code;
    std::optional<std::string_view> want;
  };
  const Case cases[] = {
      {"DC", "Washington"}, {"dc", std::nullopt},       {"MN", "St. Paul"},  {"PR", "San Juan"},
      {"GU", "Hagåtña"},    {"VI", "Charlotte Amalie"}, {"AS", "Pago Pago"}, {"MP", "Saipan"},
      {"QC", "Québec"},     {"NL", "St. John's"},       {"NU", "Iqaluit"},   {"AL", "Montgomery"},
      {"WY", "Cheyenne"},   {"XX", std::nullopt},       {"", std::nullopt},  {"DC ", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(capital_of(c.code), c.want) << c.code;
}

TEST(CoverPrimitives, EveryStateTerritoryAndProvinceHasACapital) {
  const char* codes[] = {"AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "DC", "FL", "GA", "HI",
                         "ID", "IL", "IN", "IA", "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN",
                         "MS", "MO", "MT", "NE", "NV", "NH", "NJ", "NM", "NY", "NC", "ND", "OH",
                         "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT", "VT", "VA", "WA",
                         "WV", "WI", "WY", "PR", "GU", "VI", "AS", "MP", "BC", "AB", "SK", "MB",
                         "ON", "QC", "NB", "NS", "PE", "NL", "YT", "NT", "NU"};
  for (const char* code : codes) {
    const auto name = capital_of(code);
    ASSERT_TRUE(name) << code;
    EXPECT_FALSE(name->empty()) << code;
  }
  for (const char* code : {"UM", "FM", "MH", "PW", "ZZ", "us"})
    EXPECT_EQ(capital_of(code), std::nullopt) << code;
}

TEST(CoverPrimitives, GradeColours) {
  struct Case {
    std::optional<double> score;
    const char* want;
  };
  const Case cases[] = {
      {std::nullopt, "#D8CFBD"}, {0, "#C8553D"},   {3.4999, "#C8553D"}, {3.5, "#E58A45"},
      {4.5, "#E9C25A"},          {5.5, "#8DB86B"}, {6.4999, "#8DB86B"}, {6.5, "#2F7A45"},
      {11, "#2F7A45"},           {-3, "#C8553D"}};
  for (const auto& c : cases) EXPECT_EQ(grade_colour(c.score), c.want);
  EXPECT_EQ(kGradeBands[1].grade, "D");
  EXPECT_EQ(kGradeBands[1].from, 3.5);
}

TEST(CoverPrimitives, FitCentresAlongTheLooserAxis) {
  // 100 x 50 region, no pad, into a 200 x 200 box: wider than the box ratio? 2 > 1, so x decides.
  ViewFit f = fit_rings(rect(0, 0, 100, 50), 0, 200, 200, 8, 9);
  EXPECT_DOUBLE_EQ(f.k, 2);
  EXPECT_DOUBLE_EQ(f.x0, 0);
  EXPECT_DOUBLE_EQ(f.y0, -25);
  EXPECT_DOUBLE_EQ(f.y1, 75);
  EXPECT_EQ(path(rect(0, 0, 100, 50), f, 1),
            "M8.0,59.0L208.0,59.0L208.0,159.0L8.0,159.0L8.0,59.0Z");
  // Padded by 0.1: 0..100 becomes -10..110 on x and -5..55 on y; a tall box makes y decide.
  f = fit_rings(rect(0, 0, 100, 50), 0.1, 100, 200, 0, 0);
  EXPECT_DOUBLE_EQ(f.k, 100.0 / 120.0);
  EXPECT_DOUBLE_EQ(f.x0, -10);
  EXPECT_DOUBLE_EQ(f.y0, -5 - (240 - 60) / 2.0);
  // An empty ring has no area at any size: it writes nothing, as in geo::print_path_d.
  EXPECT_EQ(path({{}}, f, 1), "");
  EXPECT_EQ(path({}, f, 1), "");
}

TEST(CoverPrimitives, JitterIsKnuthsMmixGenerator) {
  Jitter j(20);
  EXPECT_DOUBLE_EQ(j.next(), 0.978218974545598);
  EXPECT_DOUBLE_EQ(j.next(), 0.25587241165339947);
  EXPECT_DOUBLE_EQ(j.next(), 0.46604474913328886);
  Jitter z(0);
  EXPECT_DOUBLE_EQ(z.next(), 0.07820865465328097);  // the first draw already advances
}

std::string arrow_paths(const std::string& d1, const std::string& d2, const std::string& colour) {
  const std::string s =
      "\" fill=\"none\" stroke=\"" + colour +
      "\" stroke-width=\"2.4\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>";
  return "<path d=\"" + d1 + s + "<path d=\"" + d2 + s;
}

TEST(CoverPrimitives, ArrowsBendBySeed) {
  std::string out = "x";
  arrow(out, 20, "#abc", {100, 100}, {300, 200});
  EXPECT_EQ(out, "x" + arrow_paths("M100.0,100.0 Q174.0,104.0 292.0,196.0",
                                   "M288.2,186.7 L292.0,196.0 L282.0,194.6", "#abc"));
  out.clear();
  arrow(out, 21, "#abc", {100, 100}, {300, 200});
  EXPECT_EQ(out, arrow_paths("M100.0,100.0 Q218.0,192.0 292.0,196.0",
                             "M283.5,190.5 L292.0,196.0 L283.0,200.5", "#abc"));
  out.clear();
  arrow(out, 7, "#abc", {0, 0}, {0, 0});  // no length: nothing divides by zero
  EXPECT_EQ(out, arrow_paths("M0.0,0.0 Q0.0,0.0 0.0,0.0", "M0.0,0.0 L0.0,0.0 L0.0,0.0", "#abc"));
}

TEST(CoverPrimitives, IdealAndAvoidNotes) {
  std::string out = "keep";
  ideal_avoid(out, {}, {}, 696, 430, 50, 300);
  EXPECT_EQ(out, "keep");

  out.clear();
  ideal_avoid(out, {{10, 10}}, {}, 696, 430, 0, 300);
  EXPECT_TRUE(out.starts_with(
      "<text x=\"24\" y=\"34\" font-family=\"Caveat\" font-weight=\"700\" font-size=\"34\" "
      "fill=\"#FBF8F1\" "
      "stroke=\"#1D2A22\" stroke-width=\"4\" paint-order=\"stroke\" stroke-linejoin=\"round\" "
      "transform=\"rotate(-6 24 34)\">ideal</text>"));
  std::string arrow_only;
  arrow(arrow_only, 20, "#FBF8F1", {58, 40}, {10, 10});
  EXPECT_TRUE(out.ends_with(arrow_only +
                            "<circle cx=\"10.0\" cy=\"10.0\" r=\"5.5\" fill=\"#FBF8F1\" "
                            "stroke=\"#1D2A22\" stroke-width=\"1.6\"/>"));
  EXPECT_EQ(count_of(out, "avoid"), 0u);

  out.clear();
  ideal_avoid(out, {}, {{300, 200}, {400, 200}}, 696, 430, 0, 300);
  EXPECT_EQ(count_of(out, "stroke-width=\"3.6\""), 4u);  // two crosses of two strokes
  EXPECT_EQ(count_of(out, "ideal"), 0u);
  // x mean 350 - 26 = 324; y = min(430 - 14, 300 + 34) = 334.
  EXPECT_TRUE(out.ends_with(
      "<text x=\"324\" y=\"334\" font-family=\"Caveat\" font-weight=\"700\" font-size=\"32\" "
      "fill=\"#C8553D\" "
      "stroke=\"#FBF8F1\" stroke-width=\"4\" paint-order=\"stroke\" stroke-linejoin=\"round\" "
      "transform=\"rotate(-5 324 334)\">avoid</text>"));
  std::string first_avoid_arrow;
  arrow(first_avoid_arrow, 60, "#C8553D", {358, 310}, {300, 206});
  EXPECT_NE(out.find(first_avoid_arrow), std::string::npos);

  // The label ranges need room.
  std::string scratch;
  EXPECT_THROW(ideal_avoid(scratch, {{10, 10}}, {}, 133, 430, 0, 300), std::logic_error);
  EXPECT_NO_THROW(ideal_avoid(scratch, {{10, 10}}, {}, 134, 430, 0, 300));
  EXPECT_THROW(ideal_avoid(scratch, {}, {{10, 10}}, 119, 430, 0, 300), std::logic_error);
  EXPECT_NO_THROW(ideal_avoid(scratch, {}, {{10, 10}}, 120, 430, 0, 300));
}

TEST(CoverPrimitives, CrossStrokesUseTheirOwnSeed) {
  std::string out;
  ideal_avoid(out, {}, {{100, 100}}, 696, 430, 0, 300);
  Jitter j(40);
  double r[13];
  for (int k = 1; k <= 12; ++k) r[k] = 2.16 * j.next() - 1.08;
  auto p = [](double x, double y) { return fixed(x, 1) + "," + fixed(y, 1); };
  const std::string one = "M" + p(91 + r[1], 91 + r[2]) + " Q" + p(100 + r[3], 100 + r[4]) + " " +
                          p(109 + r[5], 108.1 + r[6]);
  const std::string two = "M" + p(108.1 + r[7], 91 + r[8]) + " Q" + p(100 + r[9], 100 + r[10]) +
                          " " + p(100 - 8.549999999999999 + r[11], 109 + r[12]);
  EXPECT_TRUE(out.starts_with(
      "<path d=\"" + one +
      "\" fill=\"none\" stroke=\"#C8553D\" stroke-width=\"3.6\" stroke-linecap=\"round\"/>"
      "<path d=\"" +
      two + "\""))
      << out.substr(0, 300);
}

// Identity fit shifted so that the projection of (lng, lat) lands at (x, y).
ViewFit fit_placing(double lng, double lat, double x, double y, double k = 1) {
  const auto p = tw::geo::albers_usa(lng, lat);
  ViewFit f;
  f.k = k;
  f.x0 = p.x - x / k;
  f.y0 = p.y - y / k;
  return f;
}

TEST(CoverPrimitives, TownLabelsAvoidEachOther) {
  const auto a = tw::geo::albers_usa(-96, 38.7);
  const auto b = tw::geo::albers_usa(-95.9, 38.7);
  const double k = 5 / std::hypot(b.x - a.x, b.y - a.y);  // the two towns 5 units apart
  const ViewFit f = fit_placing(-96, 38.7, 100, 100, k);
  const std::vector<Town> towns = {{"Abc", 10, 38.7, -96}, {"Def", 10, 38.7, -95.9}};
  const std::string svg = towns_svg(towns, f, {0, 0, 400, 400}, 11);
  EXPECT_EQ(count_of(svg, "<circle"), 1u);
  EXPECT_NE(svg.find(">Abc</text>"), std::string::npos);
  // Card: the name's width in the label font plus 5 on each side, height 18, right of the dot.
  const double cw = tw::text::width("Abc", 11) + 10;
  // The card rests on the page: its soft shadow comes first.
  EXPECT_TRUE(svg.starts_with("<g transform=\"translate(0 3)\" fill=\"#0F140F\"")) << svg;
  EXPECT_NE(svg.find("<path d=\"" + rect_path(109, 91, cw, 18) + "\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("</g><rect x=\"109.0\" y=\"91.0\" width=\"" + fixed(cw, 1) +
                     "\" height=\"18.0\" rx=\"1.5\" fill=\"#FFFFFF\" fill-opacity=\"0.94\"/><text "
                     "x=\"114.0\" y=\"104.0\" font-family=\"IBM Plex "
                     "Sans\" font-stretch=\"condensed\" "
                     "font-weight=\"700\" font-size=\"11\" fill=\"#1D2A22\">Abc</text><circle "
                     "cx=\"100.0\" cy=\"100.0\" r=\"5.2\" "
                     "fill=\"#1D2A22\" stroke=\"#FFFFFF\" stroke-width=\"2\"/>"),
            std::string::npos)
      << svg;

  // Near the right edge the card goes to the left of the dot.
  const std::string right =
      towns_svg({towns[0]}, fit_placing(-96, 38.7, 180, 100), {0, 0, 200, 400}, 11);
  EXPECT_NE(right.find("</g><rect x=\"" + fixed(180 - 9 - cw, 1) + "\""), std::string::npos)
      << right;
  // Within 8 units of the bounds nothing is drawn (the test is strict).
  EXPECT_EQ(towns_svg({towns[0]}, fit_placing(-96, 38.7, 8, 100), {0, 0, 400, 400}, 11), "");
  EXPECT_EQ(towns_svg({towns[0]}, fit_placing(-96, 38.7, 100, 392), {0, 0, 400, 400}, 11), "");
  // Names are escaped and measured by character, not by byte.
  const std::string esc =
      towns_svg({{"Añ<", 10, 38.7, -96}}, fit_placing(-96, 38.7, 100, 100), {0, 0, 400, 400}, 10);
  EXPECT_NE(esc.find("width=\"" + fixed(tw::text::width("An<", 10) + 10, 1) + "\""),
            std::string::npos)
      << esc;
  EXPECT_NE(esc.find(">Añ&lt;</text>"), std::string::npos);
}

TEST(CoverPrimitives, TownLabelsKeepClearOfTheNotes) {
  const ViewFit f = fit_placing(-96, 38.7, 100, 100);
  const std::vector<Town> town = {
      {"Abc", 10, 38.7, -96}};  // its dot at (100, 100), its card to the right
  const Bounds bounds{0, 0, 400, 400};
  // A vertical arrow through the card's middle moves it to the left of the dot.
  NoteShapes notes;
  notes.lines.push_back({{120, 0}, {120, 200}});
  const std::string moved = towns_svg(town, f, bounds, 11, &notes);
  const double cw = tw::text::width("Abc", 11) + 10;
  EXPECT_NE(moved.find("</g><rect x=\"" + fixed(100 - 9 - cw, 1) + "\""), std::string::npos)
      << moved;
  // Arrows on both sides: the card goes above the dot, centred on it; with arrows above and
  // below as well, the town is left out.
  notes.lines.push_back({{80, 0}, {80, 200}});
  const std::string above = towns_svg(town, f, bounds, 11, &notes);
  EXPECT_NE(above.find("</g><rect x=\"" + fixed(100 - cw / 2, 1) + "\" y=\"" +
                       fixed(100 - 9 - 18, 1) + "\""),
            std::string::npos)
      << above;
  notes.lines.push_back({{0, 78}, {400, 78}});
  notes.lines.push_back({{0, 122}, {400, 122}});
  EXPECT_EQ(towns_svg(town, f, bounds, 11, &notes), "");
  // A word's box over the dot, or an arrow through it: the town is left out, dot and all.
  NoteShapes word;
  word.boxes.push_back({60, 95, 140, 105});
  EXPECT_EQ(towns_svg(town, f, bounds, 11, &word), "");
  NoteShapes through;
  through.lines.push_back({{100, 0}, {100, 200}});
  EXPECT_EQ(towns_svg(town, f, bounds, 11, &through), "");
  // A line that passes by touches nothing.
  NoteShapes clear;
  clear.lines.push_back({{0, 300}, {400, 300}});
  EXPECT_EQ(towns_svg(town, f, bounds, 11, &clear), towns_svg(town, f, bounds, 11));
}

TEST(CoverPrimitives, NoteShapesFollowTheDrawnArrows) {
  const std::vector<tw::geo::Point> ideal = {{300, 200}}, avoid = {{500, 300}, {100, 320}};
  std::string out;
  ideal_avoid(out, ideal, avoid, 696, 470, 100, 400);
  const NoteShapes s = note_shapes(ideal, avoid, 696, 470, 100, 400);
  EXPECT_EQ(s.lines.size(), 6u);  // a curve and a head per arrow
  EXPECT_EQ(s.boxes.size(), 2u);  // the two words
  EXPECT_EQ(s.marks.size(), 3u);  // a circle and two crosses
  const auto a = arrow_shape(
      20, {note_layout(ideal, avoid, 696, 470, 100, 400).ideal_at->x + 34, 80}, ideal[0]);
  EXPECT_EQ(a.polyline().front().x, a.from.x);
  EXPECT_EQ(a.polyline().back().y, a.tip.y);
  // The first arrow's curve as drawn starts where the shape starts.
  EXPECT_NE(
      out.find("M" + fixed(s.lines[0].front().x, 1) + "," + fixed(s.lines[0].front().y, 1) + " Q"),
      std::string::npos);
}

tw::geo::Atlas three_states() {
  tw::geo::Atlas a;
  a.states["01"] = rect(0, 0, 100, 100);
  a.states["02"] = rect(200, 0, 300, 100);
  a.states["06"] = rect(0, 200, 100, 300);
  a.counties["01001"] = rect(0, 0, 50, 100);
  a.counties["01003"] = rect(50, 0, 100, 100);
  a.counties["02001"] = rect(200, 0, 300, 100);
  return a;
}

TEST(CoverPrimitives, MiniMapLeavesOutAlaskaHawaiiAndTerritoriesInTheUs) {
  const auto a = three_states();
  Mini us = us_mini(a, "02", 170, 108, kCoverUnit);
  // A state is a path outlined 0.5 wide in paper (the card's shadow bands are paths too).
  const std::string state_path = "stroke=\"#FBF8F1\" stroke-width=\"0.5\"";
  EXPECT_EQ(count_of(us.svg, state_path), 2u);
  EXPECT_EQ(count_of(us.svg, "#C8553D"), 0u);
  // The card rests on the page with its soft shadow under it.
  EXPECT_TRUE(us.svg.starts_with("<g transform=\"translate(0 3)\" fill=\"#0F140F\""));
  EXPECT_NE(us.svg.find("</g><rect x=\"2.0\" y=\"2.0\" width=\"182.0\" height=\"120.0\" "
                        "fill=\"#FBF8F1\"/>"),
            std::string::npos);
  // The fit covers states 01 and 06 only: 0..100 by 0..300.
  EXPECT_DOUBLE_EQ(us.fit.y0, -12);
  {
    CountryScope ca("CA");
    Mini m = us_mini(a, "02", 170, 108, kCoverUnit);
    EXPECT_EQ(count_of(m.svg, state_path), 3u);
    EXPECT_EQ(count_of(m.svg, "fill=\"#C8553D\""), 1u);
  }
}

TEST(RealUsCovers, MiniMapOfTheCurrentCountry) {
  // The lower 48 and DC: California highlighted, Alaska not drawn at all.
  const Mini ca = us_mini("06", 170, 108, kCoverUnit);
  EXPECT_EQ(count_of(ca.svg, "stroke=\"#FBF8F1\" stroke-width=\"0.5\""), 49u);
  EXPECT_EQ(count_of(ca.svg, "fill=\"#C8553D\""), 1u);
  EXPECT_EQ(count_of(us_mini("02", 170, 108, kCoverUnit).svg, "fill=\"#C8553D\""), 0u);
  EXPECT_EQ(ca.svg, us_mini(tw::geo::atlas(), "06", 170, 108, kCoverUnit).svg);
}

TEST(CoverPrimitives, CountyMapOrientationGradesAndLabels) {
  tw::geo::Atlas a;
  a.states["01"] = rect(0, 0, 300, 100);
  a.counties["01001"] = rect(0, 0, 150, 100);
  a.counties["01003"] = rect(150, 0, 300, 100);
  a.states["02"] = rect(0, 0, 10, 100);
  a.counties["02001"] = rect(0, 0, 10, 100);
  ScoreFn score = [](std::string_view id) -> std::optional<double> {
    if (id == "01001") return 3.5;
    return std::nullopt;
  };
  LabelFn label = [](std::string_view id) -> std::optional<std::string> {
    if (id == "01001") return std::string("A&B");
    return std::nullopt;
  };
  auto wide = county_map(a, "01", score, label, 720);
  ASSERT_TRUE(wide);
  EXPECT_TRUE(wide->landscape);
  // The map's height, 10 more, and a band of 26 for the letter key.
  const double hc = 104.0 * 940 / 312.0 + 10 + 26;
  EXPECT_TRUE(wide->svg.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 940 " +
                                    shortest(hc) + "\" width=\"720\" height=\"" +
                                    shortest(720 * hc / 940) + "\"><path d=\""));
  EXPECT_EQ(count_of(wide->svg, "fill=\"#E58A45\""), 2u);  // the county and its key swatch
  EXPECT_EQ(count_of(wide->svg, "fill=\"#D8CFBD\""), 1u);
  EXPECT_EQ(count_of(wide->svg, "<text"), 6u);  // one county label and five key letters
  for (const char* letter : {">F</text>", ">D</text>", ">C</text>", ">B</text>", ">A</text>"})
    EXPECT_EQ(count_of(wide->svg, letter), 1u) << letter;
  EXPECT_NE(wide->svg.find(">A&amp;B</text></svg>"), std::string::npos);
  EXPECT_NE(wide->svg.find("text-anchor=\"middle\" font-family=\"IBM Plex Sans\""),
            std::string::npos);

  auto tall = county_map(a, "02", score, label, 720);
  ASSERT_TRUE(tall);
  EXPECT_FALSE(tall->landscape);
  EXPECT_TRUE(
      tall->svg.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 696 876\""));
  EXPECT_FALSE(county_map(a, "99", score, label, 720));
}

// A plain Base64 encoder to check the library-backed one against.
std::string reference_base64(const std::string& in) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    unsigned v =
        (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8 | (unsigned char)in[i + 2];
    out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], k[v & 63]};
  }
  if (in.size() - i == 1) {
    unsigned v = (unsigned char)in[i] << 16;
    out += {k[v >> 18], k[(v >> 12) & 63], '=', '='};
  } else if (in.size() - i == 2) {
    unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8;
    out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], '='};
  }
  return out;
}

TEST(CoverPrimitives, ImageElementInlinesTheJpeg) {
  ViewFit f;
  f.k = 2;
  f.ox = 5;
  f.oy = 5;
  AerialImage img{"Man", 0, 0, 10, 20};
  EXPECT_EQ(image(img, f, ""),
            "<image href=\"data:image/jpeg;base64,TWFu\" x=\"5.0\" y=\"5.0\" width=\"20.0\" "
            "height=\"40.0\" "
            "preserveAspectRatio=\"none\" />");
  img.jpeg = "Ma";
  EXPECT_EQ(image(img, f, "opacity=\"0.5\""),
            "<image href=\"data:image/jpeg;base64,TWE=\" x=\"5.0\" y=\"5.0\" width=\"20.0\" "
            "height=\"40.0\" "
            "preserveAspectRatio=\"none\" opacity=\"0.5\"/>");
  // Across the encoder's internal chunks, with every byte value.
  std::string big;
  for (size_t i = 0; i < 3 * 16384 * 2 + 2; ++i) big += static_cast<char>((i * 7 + i / 256) & 0xFF);
  img.jpeg = big;
  const std::string el = image(img, f, "");
  EXPECT_NE(el.find("base64," + reference_base64(big) + "\""), std::string::npos);
}

// ---- Compositions ----

TEST(Covers, StateCoverHeightsCalloutAndCapital) {
  auto a = three_states();
  a.states["03"] = rect(0, 0, 1000, 10);  // very wide
  a.states["04"] = rect(0, 0, 10, 1000);  // very tall
  auto wide = state_cover(a, "03", kNoScores, 504, std::nullopt);
  ASSERT_TRUE(wide);
  EXPECT_DOUBLE_EQ(wide->aspect, (240.0 + 148) / 696);
  EXPECT_NE(wide->svg.find("viewBox=\"0 0 696 388\" width=\"504\" height=\"" +
                           shortest(504 * 388.0 / 696) + "\""),
            std::string::npos);
  auto tall = state_cover(a, "04", kNoScores, 504, std::nullopt);
  EXPECT_DOUBLE_EQ(tall->aspect, (492.0 + 148) / 696);
  EXPECT_EQ(count_of(tall->svg, "<polygon"), 0u);

  // Alaska is not in the US mini map, so it gets no callout; in Canada every region does.
  auto alaska = state_cover(a, "02", kNoScores, 504, std::nullopt);
  EXPECT_EQ(count_of(alaska->svg, "stroke-dasharray=\"2 2.5\""), 0u);
  const std::string ohio = state_cover(a, "01", kNoScores, 504, std::nullopt)->svg;
  EXPECT_EQ(count_of(ohio, "stroke-dasharray=\"2 2.5\""), 1u);
  {
    // The callout joins the state's box in the mini map to its box on the large map.
    const ViewFit mini = us_mini(a, "01", 170, 108, kCoverUnit).fit;
    const ViewFit main = fit_rings(a.states["01"], 0.03, 680, 492, 8, 138);
    const double mx0 = mini.X(0) - 3, my0 = mini.Y(0) - 3, mx1 = mini.X(100) + 3,
                 my1 = mini.Y(100) + 3;
    const double bx0 = std::max(main.X(0) - 16, 2.0), by0 = std::max(main.Y(0) - 16, 130.0);
    const double bx1 = std::min(main.X(100) + 16, 694.0),
                 by1 = std::min(main.Y(100) + 16, 640.0 - 2);
    auto f1 = [](double v) { return fixed(v, 1); };
    const std::string line = "\" stroke=\"#1D2A22\" stroke-width=\"1\" stroke-dasharray=\"2 3\"/>";
    const std::string callout =
        "<rect x=\"" + f1(mx0) + "\" y=\"" + f1(my0) + "\" width=\"" + f1(mx1 - mx0) +
        "\" height=\"" + f1(my1 - my0) +
        "\" fill=\"none\" stroke=\"#1D2A22\" stroke-width=\"1.2\" stroke-dasharray=\"2 2.5\"/>"
        "<rect x=\"" +
        f1(bx0) + "\" y=\"" + f1(by0) + "\" width=\"" + f1(bx1 - bx0) + "\" height=\"" +
        f1(by1 - by0) +
        "\" fill=\"none\" stroke=\"#1D2A22\" stroke-width=\"1\" stroke-dasharray=\"3 4\"/>"
        "<line x1=\"" +
        f1(mx0) + "\" y1=\"" + f1(my1) + "\" x2=\"" + f1(bx0) + "\" y2=\"" + f1(by0) + line +
        "<line x1=\"" + f1(mx1) + "\" y1=\"" + f1(my1) + "\" x2=\"" + f1(bx1) + "\" y2=\"" +
        f1(by0) + line;
    EXPECT_NE(ohio.find(callout), std::string::npos) << callout;
    EXPECT_TRUE(ohio.ends_with(callout + "</svg>"));
  }
  {
    CountryScope ca("CA");
    EXPECT_EQ(count_of(state_cover(a, "02", kNoScores, 504, std::nullopt)->svg,
                       "stroke-dasharray=\"2 2.5\""),
              1u);
  }
  EXPECT_FALSE(state_cover(a, "99", kNoScores, 504, std::nullopt));
}

// The ink the vector shadow of a lifted shape lays down at `d` units outside the edge of the
// shape's `outline`-wide paper, from the bands of its shadow group (each covering the shape grown
// by half its outline's width, all at one opacity).
struct ShadowBand {
  double reach;  // units beyond the paper's edge
  double opacity;
};
std::vector<ShadowBand> shadow_bands(const std::string& svg, double outline,
                                     const std::string& shift = "3 7") {
  const std::string open =
      "<g transform=\"translate(" + shift + ")\" fill=\"#0F140F\" stroke=\"#0F140F\"";
  const size_t from = svg.find(open);
  if (from == std::string::npos) return {};
  const std::string group = svg.substr(from, svg.find("</g>", from) - from);
  static const std::regex band(
      R"re(opacity="([0-9.]+)"(?: stroke-width="([0-9.]+)"| stroke="none"))re");
  std::vector<ShadowBand> out;
  for (auto it = std::sregex_iterator(group.begin(), group.end(), band);
       it != std::sregex_iterator(); ++it) {
    const double width = (*it)[2].matched ? std::stod((*it)[2]) : 0;
    out.push_back({width / 2 - outline / 2, std::stod((*it)[1])});
  }
  return out;
}

TEST(Covers, LiftedShapesCastAShadowThatFadesLikeABlur) {
  const auto a = three_states();
  const std::string state = state_cover(a, "01", kNoScores, 504, std::nullopt)->svg;
  const auto county = county_cover(a, "01", "01001", kNoScores, 504, {}, std::nullopt);
  ASSERT_TRUE(county);
  // No filter is left for the typesetter to turn into a picture.
  for (const std::string* svg : {&state, &*county}) {
    EXPECT_EQ(count_of(*svg, "url(#lift)"), 0u);
    EXPECT_EQ(count_of(*svg, "id=\"lift\""), 0u);
  }
  for (const auto& [svg, outline] : {std::pair{&state, 14.0}, std::pair{&*county, 12.0}}) {
    const auto bands = shadow_bands(*svg, outline);
    ASSERT_GE(bands.size(), 8u) << outline;
    // Shifted 3 right and 7 down, blurred by 5, ink at 0.35: the ink at d units outside the paper
    // is 0.35 times the normal tail at d / 5, to within half a band's change.
    for (const double d : {-5.0, -3.0, -1.0, 0.0, 1.5, 3.0, 5.0, 8.0, 12.0, 20.0}) {
      double clear = 1;
      for (const auto& b : bands)
        if (d < b.reach) clear *= 1 - b.opacity;
      const double want = 0.35 * 0.5 * std::erfc(d / 5 / std::sqrt(2.0));
      EXPECT_NEAR(1 - clear, want, 0.02) << "outline " << outline << ", " << d << " units out";
    }
  }
  // A card rests on the page: shifted 3 down, blurred by 3, ink at 0.25 (outside the card).
  const auto card = shadow_bands(us_mini(a, "01", 170, 108, kCoverUnit).svg, 0, "0 3");
  ASSERT_GE(card.size(), 8u);
  for (const double d : {0.0, 0.5, 1.0, 2.0, 4.0, 6.0, 9.0}) {
    double clear = 1;
    for (const auto& b : card)
      if (d < b.reach) clear *= 1 - b.opacity;
    EXPECT_NEAR(1 - clear, 0.25 * 0.5 * std::erfc(d / 3 / std::sqrt(2.0)), 0.02) << d;
  }
  // The paper shape lies over its shadow.
  EXPECT_LT(state.find("translate(3 7)"),
            state.find("fill=\"#FBF8F1\" stroke=\"#FBF8F1\" stroke-width=\"14\""));
}

TEST(Covers, StateCoverCapitalLabelSide) {
  // A state around the projection of (-96, 38.7) with the capital at its west or east edge.
  const auto c = tw::geo::albers_usa(-96, 38.7);
  const auto east = tw::geo::albers_usa(-91, 38.7);  // about 88 units east
  tw::geo::Atlas a;
  a.states["20"] = rect(c.x, c.y - 10, east.x, c.y + 10);
  auto west_cover = state_cover(a, "20", kNoScores, 504, Town{"Capitol", 1, 38.7, -96});
  ASSERT_TRUE(west_cover);
  EXPECT_EQ(count_of(west_cover->svg, "<polygon"), 1u);
  // Main fit: the padded state fills the 680 width from x = 8; the west edge is drawn at 8 + 0.03 *
  // 680 / 1.06.
  const double cx = 8 + 0.03 * (east.x - c.x) * 680 / (1.06 * (east.x - c.x));
  EXPECT_NE(west_cover->svg.find("<rect x=\"" + fixed(cx + 13, 1) + "\""), std::string::npos);
  EXPECT_NE(west_cover->svg.find(">Capitol</text>"), std::string::npos);
  auto east_cover = state_cover(a, "20", kNoScores, 504, Town{"Capitol", 1, 38.7, -91});
  const double ex = 8 + 680 - 0.03 * 680 / 1.06;
  const double lw = tw::text::width("Capitol", 13) + 12;  // the measured name and 6 on each side
  EXPECT_NE(east_cover->svg.find("<rect x=\"" + fixed(ex - 13 - lw, 1) + "\""), std::string::npos);
  // The star's first point is straight above the centre.
  EXPECT_NE(east_cover->svg.find("points=\"" + fixed(ex, 1) + ","), std::string::npos);
}

TEST(Covers, CountyCoverAerialSitsBetweenTheFills) {
  const auto a = three_states();
  ScoreFn score = [](std::string_view) -> std::optional<double> { return 7.0; };
  auto plain = county_cover(a, "01", "01001", score, 504, {}, std::nullopt);
  ASSERT_TRUE(plain);
  EXPECT_TRUE(plain->starts_with(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 696 596\" width=\"504\" height=\"" +
      shortest(504 * 596.0 / 696) + "\"><g transform=\"translate(0 3)\""));
  EXPECT_EQ(count_of(*plain, "clip-path="), 0u);
  EXPECT_EQ(count_of(*plain, "<clipPath id=\"cc\"><path d=\""), 1u);
  auto with = county_cover(a, "01", "01001", score, 504, {}, AerialImage{"abc", 0, 0, 50, 100});
  ASSERT_TRUE(with);
  const size_t fill = with->find("fill=\"#2F7A45\"/>");
  const size_t img =
      with->find("<g clip-path=\"url(#cc)\"><image href=\"data:image/jpeg;base64,YWJj\"");
  const size_t tint = with->find("fill=\"#2F7A45\" fill-opacity=\"0.3\"");
  ASSERT_NE(img, std::string::npos);
  EXPECT_LT(fill, img);
  EXPECT_LT(img, tint);
  EXPECT_NE(
      with->find(
          "preserveAspectRatio=\"none\" opacity=\"0.5\" style=\"mix-blend-mode:luminosity\"/></g>"),
      std::string::npos);
  EXPECT_FALSE(county_cover(a, "01", "09999", score, 504, {}, std::nullopt));
  EXPECT_FALSE(county_cover(a, "09", "01001", score, 504, {}, std::nullopt));
}

TEST(Covers, FromAboveOfACounty) {
  // A county around the projection of (-96, 38.7).
  const auto c = tw::geo::albers_usa(-96, 38.7);
  tw::geo::Atlas a;
  a.states["20"] = rect(c.x - 50, c.y - 50, c.x + 50, c.y + 50);
  a.counties["20001"] = rect(c.x - 20, c.y - 10, c.x + 20, c.y + 10);
  a.counties["20003"] = rect(c.x + 20, c.y - 10, c.x + 40, c.y + 10);

  auto none = from_above(a, "20", "20001", kNoScores, 504, {}, {}, std::nullopt);
  ASSERT_TRUE(none);
  EXPECT_NE(none->find("width=\"504\" height=\"340.3448275862069\""), std::string::npos);
  EXPECT_EQ(count_of(*none, ">avoid</text>"), 0u);
  EXPECT_EQ(count_of(*none, ">ideal</text>"), 1u);
  EXPECT_NE(
      none->find(
          "<rect width=\"696\" height=\"470\" fill=\"#E2D9C6\"/><rect width=\"696\" height=\"470\" "
          "fill=\"#EFE9DC\" fill-opacity=\"0.18\"/><path d=\"M0,0H696V470H0ZM"),
      std::string::npos);

  // Small towns only: the ideal point is the first grid cell inside the county.
  const ViewFit f = fit_rings(a.counties["20001"], 0.14, 696, 470, 0, 0);
  const std::string first_cell = "<circle cx=\"" + fixed(f.X(c.x - 20 + 0.5), 1) + "\" cy=\"" +
                                 fixed(f.Y(c.y - 10 + 0.25), 1) + "\" r=\"5.5\"";
  auto small =
      from_above(a, "20", "20001", kNoScores, 504, {{"Hamlet", 999, 38.7, -96}}, {}, std::nullopt);
  EXPECT_NE(small->find(first_cell), std::string::npos);
  EXPECT_EQ(count_of(*small, ">avoid</text>"), 1u);  // the biggest town, however small

  // A real town pushes the ideal point away from it.
  auto town =
      from_above(a, "20", "20001", kNoScores, 504, {{"Middle", 5000, 38.7, -96}}, {}, std::nullopt);
  EXPECT_EQ(town->find(first_cell), std::string::npos);
  EXPECT_EQ(count_of(*town, ">ideal</text>"), 1u);

  EXPECT_THROW(from_above(a, "20", "20001", kNoScores, 504, {{"Bad", std::nan(""), 38.7, -96}}, {},
                          std::nullopt),
               std::logic_error);
  EXPECT_FALSE(from_above(a, "20", "29999", kNoScores, 504, {}, {}, std::nullopt));
}

TEST(Covers, FromAboveOfAState) {
  const auto a = three_states();
  auto svg = from_above(a, "01", std::nullopt, kNoScores, 504, {}, {"01001", "missing", "01003"},
                        std::nullopt);
  ASSERT_TRUE(svg);
  EXPECT_NE(svg->find("viewBox=\"0 0 696 430\""), std::string::npos);
  // The two county centres lie further apart than both spacings: two ideal and two avoid points.
  EXPECT_EQ(count_of(*svg, "r=\"5.5\""), 2u);
  EXPECT_EQ(count_of(*svg, "stroke-width=\"3.6\""), 4u);
  // Without ranked counties there are no notes at all.
  auto bare = from_above(a, "01", std::nullopt, kNoScores, 504, {}, {}, std::nullopt);
  EXPECT_EQ(count_of(*bare, "Caveat"), 0u);
  EXPECT_FALSE(from_above(a, "09", std::nullopt, kNoScores, 504, {}, {}, std::nullopt));
}

TEST(RealUsCovers, OregonAndDeschutes) {
  ScoreFn score = [](std::string_view id) -> std::optional<double> {
    return id == "41017" ? 6.8 : 4.0;
  };
  auto sc = state_cover("41", score, 504, Town{"Salem", 175000, 44.94, -123.03});
  ASSERT_TRUE(sc);
  // Oregon's other 35 counties, Deschutes, and one swatch each in the letter key.
  EXPECT_EQ(count_of(sc->svg, "fill=\"#E58A45\""), 36u);
  EXPECT_EQ(count_of(sc->svg, "fill=\"#2F7A45\""), 2u);
  EXPECT_EQ(count_of(sc->svg, ">A</text>"), 1u);
  EXPECT_EQ(count_of(sc->svg, "<polygon"), 1u);
  auto above =
      from_above("41", "41017", score, 504, {{"Bend", 100000, 44.058, -121.315}}, {}, std::nullopt);
  ASSERT_TRUE(above);
  EXPECT_NE(above->find("height=\"340.3448275862069\""), std::string::npos);
  EXPECT_EQ(count_of(*above, ">avoid</text>"), 1u);
  EXPECT_TRUE(county_cover("41", "41017", score, 504, {}, std::nullopt));
  EXPECT_FALSE(county_cover("41", "99999", score, 504, {}, std::nullopt));
}

}  // namespace
