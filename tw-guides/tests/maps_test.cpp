/*
 * Checks the SVG maps as text: exact strings for small drawings, and counts, positions and
 * computed attributes for larger ones. Synthetic atlases with round coordinates let sizes be
 * worked out by hand, and the closing tests run the overloads that take no atlas on the embedded
 * US one. Fill callbacks double as probes, recording which counties are drawn and in what order.
 * Later elements cover earlier ones in SVG, so many checks on string order are really checks on
 * what lies on top.
 */
#include "tw/maps.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "map_fixtures.hpp"
#include "tw/projection.hpp"
#include "tw/svg.hpp"

namespace {

using namespace tw::maps;
using tw::svg::fixed;
using tw::testing::count_of;
using tw::testing::rect;

// A constant colour for tests where the fill does not matter; the others pass a callback that
// records its calls.
const FillFn kGrey = [](std::string_view) { return std::string("#777777"); };

// Two states ("01" with counties 01001 and 01003, "02" with 02001) in the frame.
Atlas small_atlas() {
  Atlas a;
  a.states["01"] = rect(100, 100, 200, 150);
  a.states["02"] = rect(300, 300, 340, 380);
  // The two counties split their state at x = 150, which puts the centroid of 01003 at (175, 125).
  // 02001 covers its whole state, with its centroid at (320, 340). The pin checks rely on these
  // points.
  a.counties["01001"] = rect(100, 100, 150, 150);
  a.counties["01003"] = rect(150, 100, 200, 150);
  a.counties["02001"] = rect(300, 300, 340, 380);
  return a;
}

TEST(UsLocator, SmallAtlasByteExact) {
  const Atlas a = small_atlas();
  // At 160 units wide an output unit spans 975 / 160 frame units: the rings are written on the
  // print grid of 1.5 frame units (a quarter output unit, in whole tenths), 100 -> 100.5.
  const std::string d01 = "M100.5,100.5L199.5,100.5L199.5,150.0L100.5,150.0L100.5,100.5Z";
  const std::string d02 = "M300.0,300.0L340.5,300.0L340.5,379.5L300.0,379.5L300.0,300.0Z";
  // The height is 160 * 610 / 975 = 100.1, written as 100. The chosen state is left out of the
  // first fills and drawn last, as a fill, an offset shadow and the red outline, so that no
  // neighbour covers its edge.
  EXPECT_EQ(
      us_locator(a, "02", 160),
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 975 610\" width=\"160\" "
      "height=\"100\">"
      "<path d=\"" +
          d01 +
          "\" fill=\"#e2d9c6\" stroke=\"#4a5a4e\" stroke-opacity=\"0.55\" stroke-width=\"0.9\"/>"
          "<path d=\"" +
          d02 +
          "\" fill=\"#9aa98a\"/>"
          "<path d=\"" +
          d02 +
          "\" fill=\"none\" stroke=\"#10140f\" stroke-opacity=\"0.16\" stroke-width=\"4.94\" "
          "stroke-linejoin=\"round\" transform=\"translate(1.17 1.82)\"/>"
          "<path d=\"" +
          d02 +
          "\" fill=\"none\" stroke=\"#c8553d\" stroke-width=\"2.60\" stroke-linejoin=\"round\" "
          "stroke-linecap=\"round\"/></svg>");
  // An unknown state is no error: both states get the plain fill and nothing is highlighted.
  const std::string none = us_locator(a, "99", 160);
  EXPECT_EQ(count_of(none, "#e2d9c6"), 2u);
  EXPECT_EQ(count_of(none, "#9aa98a"), 0u);
  EXPECT_EQ(count_of(none, "#c8553d"), 0u);
}

TEST(CountyMini, SquareViewCentredOnTheCounty) {
  Atlas a;
  a.counties["01001"] = rect(20, 30, 30, 34);  // 10 wide, 4 high
  // The longer side, 10, sets a square view of 11.2. Around the centre (25, 32) half of that, 5.6,
  // gives the corner 19.40, 26.40. One output unit is 11.2 / 28 = 0.4, so the stroke of 0.360 is
  // 0.9 of a unit.
  EXPECT_EQ(county_mini(a, "01001", "#abcdef", 28),
            "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"19.40 26.40 11.20 11.20\" "
            "width=\"28\" height=\"28\">"
            "<path d=\"M20.0,30.0L30.0,30.0L30.0,34.0L20.0,34.0L20.0,30.0Z\" fill=\"#abcdef\" "
            "stroke=\"#1d2a22\" "
            "stroke-width=\"0.360\" stroke-linejoin=\"round\"/></svg>");
  // An unknown county gives an empty string here, not empty_drawing() as the state maps do.
  EXPECT_EQ(county_mini(a, "01003", "#abcdef", 28), "");
}

// A county around the projection of (-96, 38.7) so that towns can be placed in it.
struct DetailFixture {
  Atlas atlas;
  Point centre;
  DetailFixture() {
    // The projection takes longitude first, while a CityPoint lists latitude before longitude;
    // swapping them would move the towns out of the view.
    centre = tw::geo::albers_usa(-96, 38.7);
    // A box of 200 by 200, the size the zoom cover test divides by for its state panel.
    atlas.states["20"] = rect(centre.x - 100, centre.y - 100, centre.x + 100, centre.y + 100);
    atlas.counties["20001"] =
        rect(centre.x - 15, centre.y - 5, centre.x + 15, centre.y + 5);  // 3:1
    atlas.counties["20003"] =
        rect(centre.x + 15, centre.y - 5, centre.x + 30, centre.y + 5);  // neighbour
    atlas.counties["20005"] =
        rect(centre.x + 80, centre.y + 80, centre.x + 90, centre.y + 90);  // out of view
  }
};

TEST(CountyDetail, WideCountyViewAspectAndTowns) {
  DetailFixture f;
  std::vector<std::string> calls;
  FillFn fill = [&](std::string_view id) {
    calls.emplace_back(id);
    return std::string("#111111");
  };
  // Towns at the county centre; one far outside the view.
  std::vector<CityPoint> towns = {{"Zero", 0, 38.7, -96},
                                  {"One", 1, 38.7, -96},
                                  {"Big", 5000000, 38.7, -96},
                                  {"Far", 1000, 45.0, -80}};
  auto m = county_detail(f.atlas, "20001", fill, towns, 500);
  ASSERT_TRUE(m);
  // Height over width of the view, 27 / 43.2. The 6.6 margin around a height of 10 would give just
  // 23.2, so a wide county gets extra room above and below.
  EXPECT_DOUBLE_EQ(m->aspect, 0.625);
  // The neighbour is asked for first and the county itself last, so its fill lies on top of the
  // shared edge.
  EXPECT_EQ(calls, (std::vector<std::string>{"20003", "20001"}));  // the far county is not drawn
  // View: w 30 + 2*6.6 = 43.2 wide; u = 43.2 / 500.
  const double u = 43.2 / 500;
  EXPECT_NE(
      m->svg.find("viewBox=\"" + fixed(f.centre.x - 21.6, 2) + " " + fixed(f.centre.y - 13.5, 2) +
                  " 43.20 27.00\" width=\"500\" height=\"312\""),  // 312.5 rounds to even
      std::string::npos)
      << m->svg.substr(0, 200);
  // Populations 0 and 1 share the smallest radius, 2.2 output units, and five million gets 6.6. A
  // population of zero must still give a visible dot.
  EXPECT_EQ(count_of(m->svg, "r=\"" + fixed(2.2 * u, 3) + "\""), 2u);
  EXPECT_EQ(count_of(m->svg, "r=\"" + fixed(6.6 * u, 3) + "\""), 1u);
  // The town outside the view is left out, and the rest keep their input order, so index 2 is
  // "Big".
  ASSERT_EQ(m->towns.size(), 3u);
  EXPECT_EQ(m->towns[2].name, "Big");
  // fx and fy are fractions of the view, not frame units: a town at the centre of the county is at
  // one half both ways.
  EXPECT_NEAR(m->towns[0].fx, 0.5, 1e-9);
  EXPECT_NEAR(m->towns[0].fy, 0.5, 1e-9);
  // The state outline pair is drawn with G = 1.6u.
  EXPECT_NE(m->svg.find("stroke-width=\"" + fixed(1.6 * u, 2) +
                        "\" stroke-linejoin=\"round\" stroke-linecap"),
            std::string::npos);
}

TEST(CountyDetail, MissingOrFlatCountyGivesNothing) {
  DetailFixture f;
  f.atlas.counties["20007"] = {{{10, 10}, {20, 10}, {10, 10}}};  // no height
  // A county with no height and an unknown one both come back without a value, so callers must
  // test the result before using it.
  EXPECT_FALSE(county_detail(f.atlas, "20007", kGrey, {}, 500));
  EXPECT_FALSE(county_detail(f.atlas, "99999", kGrey, {}, 500));
}

TEST(StateLocator, EmptyDrawingAndPinOfAnotherState) {
  Atlas a = small_atlas();
  a.states["03"] = {};
  // A state listed without rings is treated like one that is not listed.
  EXPECT_EQ(state_locator(a, "99", "01001", 220), empty_drawing());
  EXPECT_EQ(state_locator(a, "03", "01001", 220), empty_drawing());

  const std::string own = state_locator(a, "01", "01003", 220);
  EXPECT_EQ(count_of(own, "fill=\"#d9a441\" fill-opacity=\"0.75\""), 1u);
  // Both counties' outlines, the focus one's too, lie over the fills.
  EXPECT_EQ(count_of(own, "fill=\"none\" stroke=\"#1d2a22\""), 2u);
  // find returns the first match, so this shows the highlight fill coming before the first
  // outline.
  EXPECT_LT(own.find("#d9a441"), own.find("fill=\"none\" stroke=\"#1d2a22\""));
  // pad 5: viewBox 95 95 110 60; u = 110 / 220 = 0.5; the pin sits at the county centroid (175,
  // 125).
  EXPECT_NE(own.find("viewBox=\"95.0 95.0 110.0 60.0\" width=\"220\" height=\"120\""),
            std::string::npos);
  EXPECT_NE(own.find(pin(175, 125, 2.75)), std::string::npos);
  EXPECT_TRUE(own.ends_with(pin(175, 125, 2.75) + "</svg>"));

  const std::string other = state_locator(a, "01", "02001", 220);
  EXPECT_EQ(count_of(other, "#d9a441"), 0u);
  // The county lies outside this state's view, yet its pin is still written, at its own centroid.
  EXPECT_TRUE(other.ends_with(pin(320, 340, 2.75) + "</svg>"));

  const std::string no_county = state_locator(a, "01", "", 220);
  EXPECT_EQ(count_of(no_county, "<ellipse"), 0u);
}

// The inside of a drawing: what lies between the opening `svg` element and its end.
std::string body_of(const std::string& svg) {
  // Relies on the first > closing the svg tag and on the text ending in </svg>; the lengths are
  // subtracted without a check.
  const size_t open = svg.find('>') + 1;
  return svg.substr(open, svg.size() - open - std::string("</svg>").size());
}

TEST(StateLocator, LayersLaidOverOneAnotherAreTheOneDrawing) {
  Atlas a = small_atlas();
  a.states["03"] = {};
  // Covers two counties of the state, one of another state and no county at all.
  for (const char* county : {"01003", "01001", "02001", ""}) {
    const std::string one = state_locator(a, "01", county, 220);
    const auto shared = state_locator_layers(a, "01", 220);
    const auto own = state_locator_own(a, "01", county, 220);
    ASSERT_TRUE(shared && own);
    // Every layer is the same size as the one drawing.
    const std::string head = one.substr(0, one.find('>') + 1);
    for (const std::string* layer : {&shared->under, &own->focus, &shared->over, &own->pin})
      EXPECT_TRUE(layer->starts_with(head)) << *layer;
    // The stacking order is under, focus, over, pin. The shared pair takes no county and the own
    // pair does, so one shared pair serves all counties of a state; joined in this order they must
    // match the single drawing byte for byte.
    EXPECT_EQ(
        body_of(shared->under) + body_of(own->focus) + body_of(shared->over) + body_of(own->pin),
        body_of(one))
        << county;
  }
  // A county of another state is not filled; its pin still shows where it is.
  const auto other = state_locator_own(a, "01", "02001", 220);
  EXPECT_EQ(count_of(other->focus, "<path"), 0u);
  EXPECT_EQ(count_of(other->pin, "<ellipse"), 1u);
  // The layer functions return no value for an unknown or empty state, where state_locator returns
  // empty_drawing().
  EXPECT_FALSE(state_locator_layers(a, "99", 220));
  EXPECT_FALSE(state_locator_layers(a, "03", 220));
  EXPECT_FALSE(state_locator_own(a, "03", "01001", 220));
}

TEST(StateMap, FocusOutlineAndPinOnlyForAKnownCounty) {
  const Atlas a = small_atlas();
  std::vector<std::string> calls;
  FillFn fill = [&](std::string_view id) {
    calls.emplace_back(id);
    return std::string("#222222");
  };
  const std::string plain = state_map(a, "01", fill, std::nullopt, 460);
  // Checked before the later drawings, which append to the same vector.
  EXPECT_EQ(calls, (std::vector<std::string>{"01001", "01003"}));
  EXPECT_EQ(count_of(plain, "stroke=\"#fbf8f1\""), 0u);
  EXPECT_EQ(count_of(plain, "<ellipse"), 0u);
  EXPECT_EQ(state_map(a, "01", fill, "09999", 460), plain);

  // pad 3: vw 106, m = max(0.5 * 106 / 460, 0.05).
  const double m = 0.5 * 106 / 460;
  // The focus county only has to exist in the atlas: 02001 belongs to another state and still gets
  // its outline and pin.
  const std::string focus = state_map(a, "01", fill, "02001", 460);
  EXPECT_NE(focus.find("stroke=\"#fbf8f1\" stroke-width=\"" + fixed(6 * m, 2) + "\""),
            std::string::npos);
  EXPECT_TRUE(focus.ends_with(pin(320, 340, 16 * m) + "</svg>"));
  EXPECT_NE(plain.find("stroke-width=\"" + fixed(0.9 * m, 2) + "\" stroke-linejoin"),
            std::string::npos);
  // A tiny output width keeps the unit at 0.05 at least.
  EXPECT_NE(state_map(a, "01", fill, std::nullopt, 1e6).find("stroke-width=\"0.05\""),
            std::string::npos);
  EXPECT_EQ(state_map(a, "99", fill, std::nullopt, 460), empty_drawing());
}

TEST(CountyZoomCover, PanelsAndTheFirstSixTowns) {
  DetailFixture f;
  int county_fills = 0;
  FillFn fill = [&](std::string_view id) {
    county_fills += id == "20001";
    return std::string("#333333");
  };
  std::vector<CityPoint> towns(10, CityPoint{"T", 500, 38.7, -96});
  // Puts the first six of ten towns far north, leaving the four at indexes 6 to 9 inside the
  // county.
  for (int i = 0; i < 6; ++i) towns[i].lat = 60;  // outside the county
  auto svg = county_zoom_cover(f.atlas, "20", "20001", fill, 520, 330, towns);
  ASSERT_TRUE(svg);
  EXPECT_EQ(county_fills, 2);                // once in each panel
  EXPECT_EQ(count_of(*svg, "<circle"), 0u);  // the towns inside come after the sixth

  // Index 5 is the sixth town, the last one considered, so moving it inside gives exactly one dot.
  towns[5].lat = 38.7;
  svg = county_zoom_cover(f.atlas, "20", "20001", fill, 520, 330, towns);
  EXPECT_EQ(count_of(*svg, "<circle"), 1u);

  // ks = min(0.34*520/200, 0.64*330/200) = 0.884; kc = min((0.58*520-24)/30, 306/10) = 9.253333...
  EXPECT_TRUE(
      svg->starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 520.0 330.0\" "
                       "width=\"520\" height=\"330\">"));
  const double ks = 0.34 * 520 / 200;
  // The state panel spans 0.64 of the height from 0.34 down. Scaled, the state is 176.8 high in a
  // space of 211.2, so it moves down 17.2 to sit in the middle, at 129.40. It fills the panel's
  // width exactly, hence the x offset of 0.00.
  const double oys = 0.34 * 330 + (0.64 * 330 - 200 * ks) / 2;
  EXPECT_NE(
      svg->find("<g transform=\"translate(0.00 " + fixed(oys, 2) + ") scale(0.88400) translate(" +
                fixed(-(f.centre.x - 100), 2) + " " + fixed(-(f.centre.y - 100), 2) + ")\">"),
      std::string::npos);
  const double kc = (0.58 * 520 - 24) / 30;
  EXPECT_NE(svg->find("scale(" + fixed(kc, 5) + ")"), std::string::npos);
  EXPECT_TRUE(svg->ends_with("</g></svg>"));

  EXPECT_FALSE(county_zoom_cover(f.atlas, "99", "20001", fill, 520, 330, towns));
  EXPECT_FALSE(county_zoom_cover(f.atlas, "20", "99999", fill, 520, 330, towns));
}

TEST(CityPoints, FromRowObjects) {
  auto c =
      city_point_from_row({{"name", "Bend"}, {"population", 100000}, {"lat", 44.05}, {"lng", "x"}});
  EXPECT_EQ(c.name, "Bend");
  EXPECT_EQ(c.population, 100000);
  // A value of the wrong type falls back to 0 or "", but a missing key, as in the last case,
  // throws.
  EXPECT_EQ(c.lng, 0);
  EXPECT_EQ(city_point_from_row({{"name", 5}, {"population", 1}, {"lat", 1}, {"lng", 1}}).name, "");
  EXPECT_THROW(city_point_from_row({{"name", "x"}, {"lat", 1}, {"lng", 1}}), std::out_of_range);
}

// ---- The embedded US atlas ----

TEST(RealUsAtlas, LocatorOfCalifornia) {
  const std::string svg = us_locator("06", 160);
  EXPECT_TRUE(
      svg.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 975 610\" "
                      "width=\"160\" height=\"100\">"));
  EXPECT_EQ(count_of(svg, "fill=\"#e2d9c6\""), 55u);
  const size_t sage = svg.find("fill=\"#9aa98a\"");
  // Must be an assert: npos is the largest size_t and would pass the comparison below.
  ASSERT_NE(sage, std::string::npos);
  EXPECT_GT(sage, svg.rfind("fill=\"#e2d9c6\""));
  EXPECT_EQ(count_of(svg, "stroke=\"#10140f\""), 1u);
  EXPECT_EQ(count_of(svg, "stroke=\"#c8553d\""), 1u);
  EXPECT_GT(svg.find("stroke=\"#c8553d\""), svg.find("stroke=\"#10140f\""));
  const std::string none = us_locator("xx", 160);
  // One more than above, because no state is set apart for the highlight.
  EXPECT_EQ(count_of(none, "fill=\"#e2d9c6\""), 56u);
  EXPECT_EQ(count_of(none, "#9aa98a"), 0u);
}

TEST(RealUsAtlas, CountyMapsOfARealCounty) {
  EXPECT_EQ(state_locator("xx", "41017", 220), empty_drawing());
  const std::string loc = state_locator("41", "41017", 220);
  EXPECT_EQ(count_of(loc, "#d9a441"), 1u);
  EXPECT_EQ(count_of(loc, "<ellipse"), 1u);
  auto detail = county_detail("41017", kGrey, {{"Bend", 100000, 44.058, -121.315}}, 500);
  ASSERT_TRUE(detail);
  ASSERT_EQ(detail->towns.size(), 1u);
  // Bend must fall strictly inside the view, which ties the projection of towns to the embedded
  // county shapes.
  EXPECT_GT(detail->towns[0].fx, 0);
  EXPECT_LT(detail->towns[0].fx, 1);
  EXPECT_EQ(county_mini("99999", "#fff", 28), "");
}

}  // namespace
