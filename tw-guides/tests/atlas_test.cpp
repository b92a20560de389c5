/*
 * Checks country selection, the decoding of TopoJSON into rings, the path text and print-size
 * thinning made from those rings, centroids, id lookups and the embedded atlases. The early tests
 * decode small inline topologies whose results can be worked out by hand; the later ones read the
 * embedded data and compare its county ids with a table, a text file and a built database. The
 * chosen country is kept per thread and outlives a test, so tests that change it on the main
 * thread set it back to US at their end.
 */
#include "tw/atlas.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace {

using tw::Country;
using tw::geo::Point;
using tw::geo::Ring;
using tw::geo::Rings;

// ---- Country selection ----

TEST(Country, SetCountryAcceptsExactlyTheElevenCodes) {
  // The first twelve rows are the known codes; the rest must fall back to US. They show that
  // matching is exact: no lower case, no longer or shorter text, no trailing space, and "GB" is no
  // other name for "UK". The US row gives the same result whether it is matched or falls back.
  struct Case {
    const char* code;
    Country want;
  } cases[] = {
      {"CA", Country::CA}, {"AU", Country::AU},  {"UK", Country::UK}, {"NZ", Country::NZ},
      {"PT", Country::PT}, {"IE", Country::IE},  {"MX", Country::MX}, {"JP", Country::JP},
      {"ZA", Country::ZA}, {"FR", Country::FR},  {"IT", Country::IT}, {"US", Country::US},
      {"ca", Country::US}, {"CAN", Country::US}, {"", Country::US},   {"GB", Country::US},
      {"C", Country::US},  {"CA ", Country::US},
  };
  for (const auto& c : cases) {
    tw::set_country(Country::JP);  // something other than the expected fallback
    tw::set_country(c.code);
    EXPECT_EQ(tw::current_country(), c.want) << '"' << c.code << '"';
  }
  tw::set_country("US");
}

TEST(Country, CurrentCountryIsPerThreadAndStartsAsUS) {
  tw::set_country("FR");
  // Starts as IT, which is neither the expected US nor the FR of this thread, so a value leaking
  // across threads and a lambda that never wrote would both show. The join puts the write before
  // the read below.
  Country seen = Country::IT;
  std::thread([&] {
    seen = tw::current_country();
    tw::set_country("NZ");
  }).join();
  EXPECT_EQ(seen, Country::US);
  EXPECT_EQ(tw::current_country(), Country::FR);  // the other thread's choice stays there
  tw::set_country("US");
}

TEST(Country, CodesRoundTrip) {
  // The cast from an index relies on the enumerators running from 0 to kCountryCount - 1 without
  // gaps. A new country is covered here as soon as the count includes it.
  for (std::size_t i = 0; i < tw::kCountryCount; ++i) {
    auto c = static_cast<Country>(i);
    EXPECT_EQ(tw::country_from_code(tw::country_code(c)), c);
  }
}

// ---- Decoding a small synthetic topology ----

// Arcs (after the transform x*0.5+10, y*2+20):
//   0: (10,20) (11,22) (12,20)
//   1: (12,20) (10,20)
//   2: (0,0) (1,0)
//   3: (20,20) (21,20) (21,22)
//   4: (21,22) (20,22) (20,20)
constexpr const char* kTopo = R"({
  "type": "Topology",
  "transform": {"scale": [0.5, 2], "translate": [10, 20]},
  "frame": {"ignored": true},
  "arcs": [
    [[0,0],[2,1],[2,-1]],
    [[4,0],[-4,0]],
    [[-20,-10],[2,0]],
    [[20,0],[2,0],[0,1]],
    [[22,1],[-2,0],[0,-1]]
  ],
  "objects": {
    "nation": {"type": "GeometryCollection", "geometries": [
      {"type": "Polygon", "arcs": [[0, 1]]},
      {"type": "MultiPolygon", "arcs": [[[3, 4]], 7, [[2]]]}
    ]},
    "counties": {"type": "GeometryCollection", "geometries": [
      {"type": "Polygon", "id": "01001", "arcs": [[0, 1]], "properties": {"name": "A"}},
      {"type": "Polygon", "id": "01003", "arcs": [[3, -5]]},
      {"type": "Point", "id": "01005", "coordinates": [1, 2], "arcs": null},
      {"type": "Point", "coordinates": [3, 4], "arcs": null},
      {"type": "Polygon", "arcs": [[0, 1]]},
      {"type": "Polygon", "id": null, "arcs": [[0, 1]]},
      {"type": "Polygon", "id": "01007", "arcs": [[0, 1]]},
      {"type": "Polygon", "id": "01007", "arcs": [[3]]},
      {"type": "Polygon", "id": "01009", "arcs": 5},
      {"type": "Polygon", "id": "01011", "arcs": [7, [2]]},
      {"type": "Polygon", "id": "01013", "arcs": [[1.5], [18446744073709551615]]}
    ]}
  }
})";

TEST(Decode, DecodesArcsThroughTheTransform) {
  // Arc points are stored as differences from the point before. For arc 0 the running sums are
  // (0,0), (2,1), (4,0), which the scale and translation turn into (10,20), (11,22), (12,20).
  auto atlas = tw::geo::decode(kTopo);
  const Rings& a = atlas.county("01001");
  ASSERT_EQ(a.size(), 1u);
  // Arc 0 then arc 1 without its first (joint) point: a closed ring of four points.
  EXPECT_EQ(a[0], (Ring{{10, 20}, {11, 22}, {12, 20}, {10, 20}}));
}

TEST(Decode, ReversedReferenceSkipsTheJointPoint) {
  // A negative reference names the complement of an arc index: ~(-5) is 4. Arc 4 backwards is
  // (20,20), (20,22), (21,22). Its first point is dropped by position, not by comparison: arc 3
  // ends at (21,22), not at (20,20), so this ring does not close.
  auto atlas = tw::geo::decode(kTopo);
  // [3, -5]: all of arc 3, then arc 4 backwards without its first point (arc 4's last).
  EXPECT_EQ(atlas.county("01003"), (Rings{{{20, 20}, {21, 20}, {21, 22}, {20, 22}, {21, 22}}}));
}

TEST(Decode, GeometriesWithAndWithoutIds) {
  auto atlas = tw::geo::decode(kTopo);
  // A Point with an id has an entry without rings; id-less (a Point, a Polygon) and null-id
  // geometries have none.
  ASSERT_NE(atlas.find_county("01005"), nullptr);
  EXPECT_TRUE(atlas.find_county("01005")->empty());
  // Eleven geometries are listed; three have no usable id and 01007 occurs twice, which leaves
  // seven entries.
  EXPECT_EQ(atlas.counties.size(), 7u);
  // The later geometry with a shared id wins.
  EXPECT_EQ(atlas.county("01007"), (Rings{{{20, 20}, {21, 20}, {21, 22}}}));
  // "arcs" that is not an array gives no rings; a ring value that is not an array an empty ring.
  EXPECT_TRUE(atlas.county("01009").empty());
  // The 7 keeps its place as an empty ring, so the position of the ring after it still matches the
  // source.
  EXPECT_EQ(atlas.county("01011"), (Rings{Ring{}, Ring{{0, 0}, {1, 0}}}));
  // References that are no 64-bit signed integer count as arc 0.
  EXPECT_EQ(atlas.county("01013"),
            (Rings{Ring{{10, 20}, {11, 22}, {12, 20}}, Ring{{10, 20}, {11, 22}, {12, 20}}}));
  // No states collection: an empty map.
  EXPECT_TRUE(atlas.states.empty());
}

TEST(Decode, NationConcatenatesAllPolygonsAndSkipsNonArrayPolygons) {
  auto atlas = tw::geo::decode(kTopo);
  // The polygons [[0, 1]], [[3, 4]] and [[2]] give one ring each. The 7 between them stands where
  // a polygon should be and leaves nothing behind, unlike the 7 in county 01011, which stands
  // where a ring should be. The sizes follow from the dropped joints: 3 + 2 - 1 = 4 and 3 + 3 - 1
  // = 5.
  ASSERT_EQ(atlas.nation.size(), 3u);
  EXPECT_EQ(atlas.nation[0].size(), 4u);
  EXPECT_EQ(atlas.nation[1].size(), 5u);
  EXPECT_EQ(atlas.nation[2], (Ring{{0, 0}, {1, 0}}));
}

TEST(Decode, MalformedTextIsAnInternalFault) {
  // The texts go from broken JSON to JSON of the wrong shape: an array at the top, a missing key,
  // a point of three numbers, a fractional coordinate, a geometry without a type.
  const char* bad[] = {
      "",
      "{",
      "[]",
      R"({"arcs": [], "objects": {}})",                                           // no transform
      R"({"transform": {"scale": [1, 1]}, "arcs": [], "objects": {}})",           // no translate
      R"({"transform": {"scale": [1, 1], "translate": [0, 0]}, "objects": {}})",  // no arcs
      R"({"transform": {"scale": [1, 1], "translate": [0, 0]}, "arcs": [[[1, 2, 3]]], "objects": {}})",
      R"({"transform": {"scale": [1, 1], "translate": [0, 0]}, "arcs": [[[1.5, 2]]], "objects": {}})",
      R"({"transform": {"scale": [1, 1], "translate": [0, 0]}, "arcs": [],
          "objects": {"counties": {"geometries": [{"id": "1", "arcs": []}]}}})",  // no type
  };
  for (const char* text : bad) {
    try {
      tw::geo::decode(text);
      ADD_FAILURE() << "decoded: " << text;
    } catch (const std::runtime_error& e) {
      // One fixed message whatever went wrong, so callers cannot depend on the wording of the JSON
      // library. An exception of another family, such as std::logic_error, would pass this handler
      // and fail the test.
      EXPECT_STREQ(e.what(), "bundled topojson") << text;
    }
  }
}

TEST(Decode, ArcReferenceBeyondTheLastArcThrows) {
  const char* text =
      R"({"transform": {"scale": [1, 1], "translate": [0, 0]}, "arcs": [[[0, 0], [1, 1]]],
    "objects": {"states": {"geometries": [{"type": "Polygon", "id": "1", "arcs": [[0, -3]]}]}}})";
  // -3 is the complement of 2, and the topology has only arc 0. This error is a std::logic_error
  // by descent, so a handler for the std::runtime_error of malformed text does not catch it.
  EXPECT_THROW(tw::geo::decode(text), std::out_of_range);
}

TEST(Decode, MissingCollectionsGiveEmptyResults) {
  // Here "objects" is present but empty. A missing collection is a valid topology, while a missing
  // "transform" or "arcs" is a fault.
  auto atlas = tw::geo::decode(
      R"({"transform": {"scale": [1, 1], "translate": [0, 0]}, "arcs": [], "objects": {}})");
  EXPECT_TRUE(atlas.nation.empty());
  EXPECT_TRUE(atlas.counties.empty());
  EXPECT_TRUE(atlas.states.empty());
}

// ---- path_d ----

TEST(PathD, WritesOneDecimalWithoutSeparators) {
  // The closing point is written although Z closes the path anyway, so the text holds as many
  // points as the ring.
  EXPECT_EQ(tw::geo::path_d({{{10, 20.5}, {30.24, 40}, {10, 20.5}}}),
            "M10.0,20.5L30.2,40.0L10.0,20.5Z");
  EXPECT_EQ(tw::geo::path_d({}), "");
  EXPECT_EQ(tw::geo::path_d({Ring{}}), "");
  // Two rings back to back; an empty ring in between writes nothing.
  EXPECT_EQ(tw::geo::path_d({{{0, 0}, {1, 0}, {1, 1}, {0, 0}}, {}, {{5, 5}, {6, 5}, {5, 5}}}),
            "M0.0,0.0L1.0,0.0L1.0,1.0L0.0,0.0ZM5.0,5.0L6.0,5.0L5.0,5.0Z");
}

TEST(PathD, RoundsTheExactValueTiesToEvenAndKeepsNegativeZero) {
  // A true tie needs a half that binary can hold: 0.25, 0.75 and 1.25 can, and go to the even
  // digit as 0.2, 0.8 and 1.2. -0.05 is stored slightly further from zero than written, so it is
  // no tie and gives -0.1. 974.96 shows the carry into the whole part.
  struct Case {
    double v;
    const char* text;
  } cases[] = {
      {0.25, "0.2"},   {0.75, "0.8"},     {1.25, "1.2"},
      {-1.25, "-1.2"}, {0.35, "0.3"},  // 0.35 is stored as 0.34999999999999997...
      {0.45, "0.5"},                   // 0.45 is stored as 0.45000000000000001...
      {-0.04, "-0.0"}, {-0.0, "-0.0"},    {0.04, "0.0"},
      {-0.05, "-0.1"}, {974.96, "975.0"}, {1e6, "1000000.0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tw::geo::path_d({{{c.v, 1}}}), std::string("M") + c.text + ",1.0Z") << c.v;
  }
}

// ---- Boundaries at print size ----

TEST(PrintStep, AQuarterOutputUnitInWholeTenths) {
  const double inf = std::numeric_limits<double>::infinity();
  // The step is unit / 4 cut down to tenths, but at least 0.1. For 975 / 160 = 6.09375 the quarter
  // is 1.523, cut to 1.5; for 0.2 it is 0.05, cut to 0 and raised to 0.1. Units that are zero,
  // negative or not finite get the same 0.1, so the step can be divided by.
  struct Case {
    double unit;
    double step;
    const char* why;
  } cases[] = {
      {1, 0.2, "a quarter unit, 0.25, rounded down to tenths"},
      {975.0 / 160, 1.5, "the country locator: 6.09 frame units an output unit"},
      {4, 1.0, "exactly a whole number of tenths"},
      {0.2, 0.1, "a zoomed drawing never goes below the one decimal written"},
      {0, 0.1, "no extent"},
      {-3, 0.1, "a negative unit"},
      {std::nan(""), 0.1, "not a number"},
      {inf, 0.1, "infinite"},
  };
  for (const auto& c : cases) EXPECT_NEAR(tw::geo::print_step(c.unit), c.step, 1e-12) << c.why;
}

// A wavy line from (50, 0) to (50, 100): 2001 points 0.05 apart vertically, swinging up to 0.6
// sideways.
Ring wavy_border() {
  Ring arc;
  // The second sine is zero at i = 0 and, but for rounding, at i = 2000. This pins the ends to
  // (50, 0) and (50, 100) whatever the first sine gives there, and the tests below look for
  // exactly these corners.
  for (int i = 0; i <= 2000; ++i)
    arc.push_back({50 + 0.6 * std::sin(i * 0.013) * std::sin(i * M_PI / 2000), i * 0.05});
  return arc;
}

// The points of `ring` from the first equal to `from` up to the next equal to `to`.
Ring between(const Ring& ring, Point from, Point to) {
  // The search for `to` starts at `from` and does not wrap around the end of the ring, so the
  // border must not run across the ring's starting point. An end that is not found gives an empty
  // ring, which the callers' check for at least two points reports.
  const auto a = std::find(ring.begin(), ring.end(), from);
  const auto b = std::find(a, ring.end(), to);
  if (a == ring.end() || b == ring.end()) return {};
  return Ring(a, b + 1);
}

TEST(PrintRing, ASharedBorderComesOutTheSameInBothRings) {
  const Ring arc = wavy_border();
  // West of the border, starting at its south-west corner; east of it, starting at its north-east
  // corner and running the border the other way.
  Ring west{{0, 0}};
  west.insert(west.end(), arc.begin(), arc.end());
  west.insert(west.end(), {{0, 100}, {0, 0}});
  Ring east{{100, 100}, {100, 0}};
  east.insert(east.end(), arc.rbegin(), arc.rend());
  east.push_back({100, 100});
  for (const double step : {0.1, 0.3, 1.0, 2.5}) {
    const Ring w = tw::geo::print_ring(west, step), e = tw::geo::print_ring(east, step);
    // Where the border's ends land on the grid. The first point of a ring stays first, so the
    // front of a small triangle starting at the corner is the snapped corner. The raw corner would
    // not do: at a step of 0.3, x = 50 moves to 50.1.
    const Point south = tw::geo::print_ring({{50, 0}, {60, 0}, {60, 5}, {50, 0}}, step).front();
    const Point north = tw::geo::print_ring({{50, 100}, {60, 0}, {60, 5}, {50, 100}}, step).front();
    const Ring from_west = between(w, south, north);
    Ring from_east = between(e, north, south);
    std::reverse(from_east.begin(), from_east.end());
    ASSERT_GE(from_west.size(), 2u) << step;
    // The rings run the border in opposite directions, so this fails if the choice of points
    // depends on the direction or on where a ring starts. Neighbours drawn from different points
    // would show gaps and overlaps along their border.
    EXPECT_EQ(from_west, from_east) << "step " << step;
    // Far fewer points than the 2001 of the source; a swing of 0.6 still shows on a fine grid,
    // while on a grid of 2.5 the border is one straight line.
    EXPECT_LT(from_west.size(), 2001u / 4) << step;
    // 50 is a multiple of 2.5 and a swing of 0.6 is less than half a cell, so at 2.5 each x snaps
    // to 50 and only the two ends remain. A step of 1 meets neither condition and has just the
    // general bounds above.
    if (step < 1) {
      EXPECT_GT(from_west.size(), 2u) << step;
    } else if (step > 2) {
      EXPECT_EQ(from_west.size(), 2u) << step;
    }
  }
}

TEST(PrintRing, StraightRunsCornersAndClosure) {
  // Each coordinate goes to the nearest multiple of the step: at 0.2, 1.26 is 6.3 steps and
  // becomes 1.2, and 1.14 is 5.7 steps and becomes 1.2 too. In the merging case (0.3, 0.1) and
  // (0.41, -0.2) both land on (0, 0), and (8.2, 0.3) on (8, 0). The sliver's points land on (0,
  // 0), (9, 0) and (4, 0), which enclose nothing, so the whole ring goes instead of being drawn as
  // a line.
  struct Case {
    Ring in;
    double step;
    Ring want;
    const char* why;
  } cases[] = {
      {{{0, 0}, {2, 0}, {4, 0}, {6, 0}, {6, 3}, {6, 6}, {0, 6}, {0, 3}, {0, 0}},
       1,
       {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}},
       "points inside a straight run go, the corners stay"},
      {{{3, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}, {3, 0}},
       1,
       {{3, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}, {3, 0}},
       "the first point stays first (and last) although it lies on a straight edge"},
      {{{0, 0}, {10, 0}, {5, 0}, {5, 5}, {0, 0}},
       1,
       {{0, 0}, {10, 0}, {5, 0}, {5, 5}, {0, 0}},
       "where the boundary turns back the point stays"},
      {{{0, 0}, {0.3, 0.1}, {0.41, -0.2}, {8, 0}, {8.2, 0.3}, {8, 8}, {0, 8}, {0, 0}},
       1,
       {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}},
       "points in one cell merge; a wiggle below the grid straightens"},
      {{{0.04, 0.04}, {1.26, 0.04}, {1.26, 1.14}, {0.04, 0.04}},
       0.2,
       {{0, 0}, {1.2, 0}, {1.2, 1.2}, {0, 0}},
       "points snap to the nearest grid point"},
      {{{-0.14, -0.06}, {-3, 0}, {-3, -3}, {-0.14, -0.06}},
       0.2,
       {{-0.2, 0}, {-3, 0}, {-3, -3}, {-0.2, 0}},
       "negative coordinates snap the same way"},
      {{{0, 0}, {4, 0}, {4, 4}}, 1, {{0, 0}, {4, 0}, {4, 4}}, "an open ring stays open"},
      {{{0, 0}, {0.3, 0}, {0.3, 0.3}, {0, 0}}, 1, {}, "shrinks into one cell: no area, no ring"},
      {{{0, 0}, {9, 0.2}, {4, 0.3}, {0, 0}},
       1,
       {},
       "a sliver thinner than a cell: a line, no ring"},
      {{{0, 0}, {std::nan(""), 1}, {4, 0}, {4, 4}, {0, 0}},
       1,
       {{0, 0}, {4, 0}, {4, 4}, {0, 0}},
       "a point that is not a number is skipped"},
      {{}, 1, {}, "nothing in, nothing out"},
  };
  for (const auto& c : cases) EXPECT_EQ(tw::geo::print_ring(c.in, c.step), c.want) << c.why;
}

TEST(PrintRing, StaysWithinHalfAStepOfTheSourceExtent) {
  Ring ring;
  for (int i = 0; i < 3000; ++i) {
    const double a = i * 2 * M_PI / 3000;
    // The radius stays between 36.6 and 43.4: seven wide lobes with a fine ripple of 0.4 on top,
    // so the coarser steps have detail to lose.
    const double r = 40 + 3 * std::sin(7 * a) + 0.4 * std::sin(113 * a);
    ring.push_back({200 + r * std::cos(a), 150 + 0.7 * r * std::sin(a)});
  }
  ring.push_back(ring.front());
  const auto extent = [](const Ring& r) {
    // Smallest x and y, then largest x and y. The huge start values give way to the first point;
    // an empty ring would leave them in place, which is why the result is checked for points
    // before it is measured.
    std::array<double, 4> b{1e300, 1e300, -1e300, -1e300};
    for (const Point& p : r)
      b = {std::min(b[0], p.x), std::min(b[1], p.y), std::max(b[2], p.x), std::max(b[3], p.y)};
    return b;
  };
  const auto in = extent(ring);
  for (const double step : {0.1, 0.4, 1.5, 4.0}) {
    const Ring out = tw::geo::print_ring(ring, step);
    ASSERT_FALSE(out.empty()) << step;
    EXPECT_EQ(out.front(), out.back()) << step;
    EXPECT_LT(out.size(), ring.size()) << step;
    const auto got = extent(out);
    // Snapping moves a coordinate by at most half a step, and dropping points inside a straight
    // run cannot move an extreme, since a run is widest at its ends. The small extra allows for
    // floating-point rounding.
    for (int k = 0; k < 4; ++k) EXPECT_LE(std::abs(got[k] - in[k]), step / 2 + 1e-9) << step;
  }
}

TEST(Decode, WeighsEachArcsPointsByTheirEffectiveArea) {
  // One closed arc: (0,0) (1,1) (2,0) (3,5) (4,0) (0,0). The triangles go smallest first: (1,1)
  // at 1; then (2,0), its triangle with (0,0) and (3,5) now 5; then (3,5) at 10; last (4,0),
  // whose triangle with the two ends has no area, keeps the 10 already given.
  const auto atlas = tw::geo::decode(
      R"({"transform": {"scale": [1, 1], "translate": [0, 0]},
          "arcs": [[[0, 0], [1, 1], [1, -1], [1, 5], [1, -5], [-4, 0]]],
          "objects": {"counties": {"type": "GeometryCollection", "geometries": [
            {"type": "Polygon", "arcs": [[0]], "id": "a"}]}}})");
  const Ring& ring = atlas.county("a").front();
  const double inf = std::numeric_limits<double>::infinity();
  // The arc's two ends weigh infinity, so no threshold removes them and arcs still meet where they
  // join. Inner weights never fall below one already given: (4,0) has an area of 0 when its turn
  // comes, and with that weight it would be dropped before (1,1), although it is worked out after
  // it.
  const std::vector<double> want{inf, 1, 5, 10, 10, inf};
  ASSERT_EQ(ring.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(ring[i].weight, want[i]) << i;
  // Thinned at 4 square units only (1,1) goes; at 6, (2,0) too, leaving a triangle.
  EXPECT_EQ(tw::geo::print_ring(ring, 0.1, 4), (Ring{{0, 0}, {2, 0}, {3, 5}, {4, 0}, {0, 0}}));
  EXPECT_EQ(tw::geo::print_ring(ring, 0.1, 6), (Ring{{0, 0}, {3, 5}, {4, 0}, {0, 0}}));
  // Above 10 all inner points go. What remains is (0,0) twice, which has no area, so the result is
  // empty.
  EXPECT_EQ(tw::geo::print_ring(ring, 0.1, 11), Ring{});
}

// A topology of two areas west and east of the wavy border, in thousandths: the border is arc 0,
// the west's other sides arc 1, the east's arc 2, and the east runs the border backwards.
std::string two_areas_topology() {
  nlohmann::json border = nlohmann::json::array();
  long x = 0, y = 0;
  for (const Point& p : wavy_border()) {
    // The absolute position is rounded first and the difference taken between rounded positions.
    // Rounding the differences themselves would let the errors add up over 2001 points; this way
    // each decoded point stays within 0.0005 of its source.
    const long px = std::lround(p.x * 1000), py = std::lround(p.y * 1000);
    border.push_back({px - x, py - y});
    x = px;
    y = py;
  }
  // The west arc starts where the border ends, at (50, 100), and goes round by (0, 100) and (0, 0)
  // back to (50, 0). The east arc starts at (50, 0) and ends at (50, 100), from where the reversed
  // border leads back. Both rings therefore close.
  const nlohmann::json west = {{50000, 100000}, {-50000, 0}, {0, -100000}, {50000, 0}};
  const nlohmann::json east = {{50000, 0}, {50000, 0}, {0, 100000}, {-50000, 0}};
  // nlohmann::json turns a braced list into an object only when each element is a pair starting
  // with a string, and into an array otherwise. So {0.001, 0.001} is an array, and {{0, 1}} is a
  // list holding one ring of two arc references.
  const nlohmann::json topo = {{"transform", {{"scale", {0.001, 0.001}}, {"translate", {0, 0}}}},
                               {"arcs", {border, west, east}},
                               {"objects",
                                {{"counties",
                                  {{"type", "GeometryCollection"},
                                   {"geometries",
                                    {{{"type", "Polygon"}, {"arcs", {{0, 1}}}, {"id", "w"}},
                                     {{"type", "Polygon"}, {"arcs", {{2, -1}}}, {"id", "e"}}}}}}}}};
  return topo.dump();
}

TEST(PrintRing, NeighboursOfOneTopologyKeepTheSameThinnedBorder) {
  const auto atlas = tw::geo::decode(two_areas_topology());
  const Ring& west = atlas.county("w").front();
  const Ring& east = atlas.county("e").front();
  for (const double unit : {0.5, 1.0, 2.0}) {
    // The steps are 0.1, 0.2 and 0.5 for the three units. The weights come with the points from
    // decode, where they were worked out along the shared arc, so both rings lose the same points
    // whichever way they run it.
    const double step = tw::geo::print_step(unit), least = tw::geo::print_min_weight(unit);
    const Ring w = tw::geo::print_ring(west, step, least),
               e = tw::geo::print_ring(east, step, least);
    const Point south = tw::geo::print_ring({{50, 0}, {60, 0}, {60, 5}, {50, 0}}, step).front();
    const Point north = tw::geo::print_ring({{50, 100}, {60, 0}, {60, 5}, {50, 100}}, step).front();
    const Ring from_west = between(w, south, north);
    Ring from_east = between(e, north, south);
    std::reverse(from_east.begin(), from_east.end());
    ASSERT_GE(from_west.size(), 2u) << unit;
    EXPECT_EQ(from_west, from_east) << "unit " << unit;
    // The weights thin the border beyond what the grid alone does.
    const Ring grid_only = between(tw::geo::print_ring(west, step), south, north);
    EXPECT_LT(from_west.size(), grid_only.size()) << unit;
  }
}

// In the first ring 0.1, -0.7 and -0.2 snap to 0, and 10 is 6.67 steps and becomes 10.5. The
// snapped zeros must lose their sign: path_d writes a negative zero as "-0.0", while "0.0" is
// wanted here. In the second ring all points land on one grid point, so it writes nothing.
TEST(PrintPathD, WritesTheGridPointsAndLeavesOutRingsWithoutArea) {
  // unit 6: a step of 1.5.
  EXPECT_EQ(tw::geo::print_path_d({{{0.1, -0.7}, {10, -0.2}, {10, 10}, {0.1, -0.7}},
                                   {{50, 50}, {50.2, 50.1}, {50.1, 50.2}, {50, 50}},
                                   {},
                                   {{-3, -3}, {-9.1, -3}, {-9.1, 6}, {-3, -3}}},
                                  6),
            "M0.0,0.0L10.5,0.0L10.5,10.5L0.0,0.0ZM-3.0,-3.0L-9.0,-3.0L-9.0,6.0L-3.0,-3.0Z");
  EXPECT_EQ(tw::geo::print_path_d({}, 6), "");
  // A fine drawing keeps the one decimal of path_d.
  const Rings square{{{10, 20.5}, {30.24, 20.5}, {30.24, 40}, {10, 20.5}}};
  // At this unit the step is 0.1, so 30.24 snaps to 30.2, the same value path_d rounds it to.
  EXPECT_EQ(tw::geo::print_path_d(square, 0.1), tw::geo::path_d(square));
}

// ---- centroid ----

TEST(Centroid, AreaCentroidOfTheLargestRing) {
  Ring big{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  Ring small{{100, 100}, {101, 100}, {101, 101}, {100, 100}};
  // The areas are 0.5 and 100. The larger ring comes second, so taking the first ring would fail.
  auto c = tw::geo::centroid({small, big});
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->x, 5, 1e-12);
  EXPECT_NEAR(c->y, 5, 1e-12);
  // Clockwise or counter-clockwise, the same point.
  Ring reversed(big.rbegin(), big.rend());
  // Running a ring backwards turns the sign of its shoelace sums. Dividing them by the area
  // without its sign would give (-5, -5) for one of the two directions.
  auto r = tw::geo::centroid({reversed});
  EXPECT_NEAR(r->x, 5, 1e-12);
  EXPECT_NEAR(r->y, 5, 1e-12);
}

TEST(Centroid, EqualAreasTheLaterRingWins) {
  Ring a{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
  Ring b{{10, 0}, {12, 0}, {12, 2}, {10, 2}, {10, 0}};
  // Both squares have an area of 4, with centres at x = 1 and x = 11. Swapping them shows that the
  // order decides, not the position.
  EXPECT_NEAR(tw::geo::centroid({a, b})->x, 11, 1e-12);
  EXPECT_NEAR(tw::geo::centroid({b, a})->x, 1, 1e-12);
}

TEST(Centroid, DegenerateRings) {
  EXPECT_FALSE(tw::geo::centroid({}));
  // No ring and a ring without points both give no centroid, so callers must check the result
  // before using it. A ring that has points but no area still gives one.
  EXPECT_FALSE(tw::geo::centroid({Ring{}}));
  // Collinear points: the ring's first point.
  EXPECT_EQ(tw::geo::centroid({{{3, 3}, {4, 4}, {5, 5}, {3, 3}}}), (Point{3, 3}));
  EXPECT_EQ(tw::geo::centroid({{{7, 8}}}), (Point{7, 8}));
  // A coordinate that is not a number makes the area one too, and no ordering comparison holds for
  // it, so no largest ring can be chosen. This is an error and not an empty result.
  EXPECT_THROW(tw::geo::centroid({{{0, 0}, {std::nan(""), 1}, {0, 0}}}), std::logic_error);
}

// ---- Atlas lookups ----

TEST(AtlasLookup, OutsideIdsAreOptionalOwnIdsMustExist) {
  // The arcs are empty because only the ids matter here. State "1" is a prefix of state "12",
  // which makes county "1201" match both.
  auto atlas = tw::geo::decode(R"({"transform": {"scale": [1, 1], "translate": [0, 0]}, "arcs": [],
    "objects": {"states": {"geometries": [{"type": "Polygon", "id": "1", "arcs": []},
                                          {"type": "Polygon", "id": "12", "arcs": []}]},
                "counties": {"geometries": [{"type": "Polygon", "id": "1001", "arcs": []},
                                            {"type": "Polygon", "id": "1201", "arcs": []}]}}})");
  // An unknown id gives a null pointer from find_county but an exception from county, so ids from
  // outside belong with the former.
  EXPECT_EQ(atlas.find_county("9999"), nullptr);
  try {
    atlas.county("9999");
    ADD_FAILURE();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "no entry found for key");
  }
  EXPECT_EQ(atlas.state_of("1201"), "12");  // the longest state id that is a prefix
  EXPECT_EQ(atlas.state_of("1001"), "1");
  EXPECT_FALSE(atlas.state_of("2001"));
  // "1201" also starts with "1" but is left out: a county belongs only to the longest state id
  // that matches.
  EXPECT_EQ(atlas.county_ids_of("1"), std::vector<std::string>{"1001"});
  EXPECT_EQ(atlas.county_ids(), (std::vector<std::string>{"1001", "1201"}));
}

// ---- The embedded atlases ----

struct Expect {
  Country country;
  std::size_t counties;
  std::vector<std::string> states;
  // Must match the whole county id, not just a part of it.
  const char* id_pattern;
};

// The ids from `from` to `to`, both included, padded with zeros: range_ids(9, 10, 2) gives "09"
// and "10". The minimum keeps the padding from going below zero, so a number longer than the width
// stays as it is.
std::vector<std::string> range_ids(int from, int to, int width) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) {
    std::string s = std::to_string(i);
    out.push_back(std::string(width - std::min<int>(width, s.size()), '0') + s);
  }
  return out;
}

std::vector<std::string> us_states() {
  std::vector<std::string> out;
  // The numbers have gaps, such as 3, 7, 14, 43 and 52, so they are listed one by one and not
  // taken as a range.
  for (int f : {1,  2,  4,  5,  6,  8,  9,  10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22,
                23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41,
                42, 44, 45, 46, 47, 48, 49, 50, 51, 53, 54, 55, 56, 60, 66, 69, 72, 78}) {
    out.push_back(range_ids(f, f, 2)[0]);
  }
  return out;
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(EmbeddedAtlas, EveryCountryDecodesWithItsIdScheme) {
  // State ids may differ in length within a country: Portugal has "01" to "18" next to "3" and
  // "4". This works because no id is a prefix of another, the two-digit ones all starting with 0
  // or 1.
  const Expect expects[] = {
      {Country::US, 3230, us_states(), "[0-9]{5}"},
      {Country::CA,
       293,
       {"10", "11", "12", "13", "24", "35", "46", "47", "48", "59", "60", "61", "62"},
       "[0-9]{4}"},
      {Country::AU, 544, range_ids(1, 8, 1), "[0-9]{5}"},
      {Country::UK, 361, {"E", "N", "S", "W"}, "[ENSW][0-9]{8}"},
      {Country::NZ, 66, concat(range_ids(1, 9, 2), range_ids(12, 18, 2)), "[0-9]{5}"},
      {Country::PT, 20, concat(range_ids(1, 18, 2), {"3", "4"}), "[0-9]{4}"},
      {Country::IE, 31, range_ids(1, 4, 1), "[0-9]{4}"},
      {Country::MX, 32, range_ids(1, 8, 1), "[0-9]{4}"},
      {Country::JP, 47, range_ids(1, 8, 1), "[0-9]{4}"},
      {Country::ZA, 52, range_ids(1, 9, 1), "[0-9]{4}"},
      {Country::FR, 96, range_ids(1, 13, 2), "[0-9]{4}"},
      {Country::IT, 107, range_ids(1, 20, 2), "[0-9]{4}"},
  };
  for (const auto& e : expects) {
    SCOPED_TRACE(std::string(tw::country_code(e.country)));
    const auto& atlas = tw::geo::atlas_of(e.country);
    auto want_states = e.states;
    std::sort(want_states.begin(), want_states.end());
    EXPECT_EQ(atlas.state_ids(), want_states);
    EXPECT_EQ(atlas.counties.size(), e.counties);
    EXPECT_FALSE(atlas.nation.empty());
    std::regex pattern(e.id_pattern);
    std::set<std::string> states_with_counties;
    for (const auto& [id, rings] : atlas.counties) {
      EXPECT_TRUE(std::regex_match(id, pattern)) << id;
      int owners = 0;
      // Counts the states whose id the county id starts with. Exactly one must match, so that in
      // the embedded data the owner of a county never hangs on the longest-prefix rule.
      for (const auto& [sid, srings] : atlas.states) owners += id.compare(0, sid.size(), sid) == 0;
      EXPECT_EQ(owners, 1) << id;
      EXPECT_FALSE(rings.empty()) << id;
      if (auto s = atlas.state_of(id)) states_with_counties.insert(*s);
    }
    // The set holds only existing states, so equal sizes mean that each state has at least one
    // county.
    EXPECT_EQ(states_with_counties.size(), atlas.states.size());
    // Every ring decoded from the embedded data is closed.
    for (const auto* by_id : {&atlas.states, &atlas.counties}) {
      for (const auto& [id, rings] : *by_id) {
        for (const auto& r : rings) {
          // Taking the front of an empty vector is undefined, so this has to be an ASSERT. It
          // leaves the whole test, and countries further down the list are then not checked.
          ASSERT_FALSE(r.empty()) << id;
          EXPECT_EQ(r.front(), r.back()) << id;
        }
      }
    }
    for (const auto& r : atlas.nation) {
      ASSERT_FALSE(r.empty());
      EXPECT_EQ(r.front(), r.back());
    }
  }
}

TEST(EmbeddedAtlas, DecodedOncePerProcessAndSharedAcrossThreads) {
  const tw::geo::Atlas* seen[4] = {};
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&seen, i] {
      // A new thread starts as US, so each one has to choose the country itself. Each writes only
      // its own slot of `seen`, which needs no lock, and the slots are read after the joins.
      tw::set_country("IE");
      seen[i] = &tw::geo::atlas();
    });
  }
  for (auto& t : threads) t.join();
  // Compares addresses, not contents: a second decoding of the same data would be equal but would
  // fail here.
  for (auto* p : seen) EXPECT_EQ(p, &tw::geo::atlas_of(Country::IE));
}

TEST(EmbeddedAtlas, CountryStaysSetUntilChanged) {
  tw::set_country("US");
  EXPECT_EQ(&tw::geo::atlas(), &tw::geo::atlas_of(Country::US));
  // A second guide on the same thread without set_country still draws with the US atlas.
  EXPECT_NE(tw::geo::atlas().find_county("06037"), nullptr);
  EXPECT_EQ(&tw::geo::atlas(), &tw::geo::atlas_of(Country::US));
  tw::set_country("CA");
  EXPECT_NE(tw::geo::atlas().find_state("35"), nullptr);
  tw::set_country("US");
}

TEST(EmbeddedAtlas, NonUsTopologiesCarryTheirFrame) {
  // The fit each topology was projected with: xmin, ymax (metres), k (units per metre), ox.
  struct Frame {
    Country country;
    double xmin, ymax, k, ox;
  } frames[] = {
      {Country::CA, 3689439, 5241994, 0.00013041857336132577, 140.1756459342119},
      {Country::AU, -1860259.2485456143, -1174722.055653384, 0.00016125002874489445,
       166.76263212631113},
      {Country::UK, -365633.3893821146, 6263384.183985014, 0.0004914082330146637,
       326.8867553976455},
      {Country::NZ, -508972.3500437273, -3559014.778378497, 0.00041037637885736443,
       282.99641812435027},
      {Country::PT, -645021.9938586038, 4439282.495160649, 0.0010284716212692225,
       78.34746214075489},
      {Country::IE, -169325.37093921294, 5669684.782500856, 0.0013615805777385686,
       280.9830091626384},
      {Country::MX, -1426159.7000666542, 3642077.7125315573, 0.0002907420790903909,
       50.42114372409969},
      {Country::JP, -1262390.4164215925, 4899756.9088852, 0.00025838238577442595,
       221.2834804157373},
      {Country::ZA, -831133.873262719, -2368316.013228921, 0.0004198255616368082,
       148.16942194020504},
      {Country::FR, -562478.8043994227, 5318327.019659047, 0.0005618154220407254,
       165.97060524089636},
      {Country::IT, -460133.84281729034, 4956019.21439396, 0.0004602371583253048,
       264.1037224968614},
  };
  for (const auto& f : frames) {
    SCOPED_TRACE(std::string(tw::country_code(f.country)));
    auto doc = nlohmann::json::parse(tw::geo::embedded_topology(f.country));
    ASSERT_TRUE(doc.contains("frame"));
    const auto& frame = doc["frame"];
    // Exact equality works for these fractions because the parser and the compiler both turn the
    // decimal text into the nearest double. A topology projected anew needs its numbers changed
    // here as well.
    EXPECT_EQ(frame["xmin"].get<double>(), f.xmin);
    EXPECT_EQ(frame["ymax"].get<double>(), f.ymax);
    EXPECT_EQ(frame["k"].get<double>(), f.k);
    EXPECT_EQ(frame["ox"].get<double>(), f.ox);
    EXPECT_EQ(frame["oy"], 8);
    // The negative y scale and the offset of 602 put the quantised y = 0 at 602 in the frame, and
    // larger values further up the drawing. The US topology runs the other way, with a positive
    // scale.
    EXPECT_LT(doc["transform"]["scale"][1].get<double>(), 0);
    EXPECT_EQ(doc["transform"]["translate"][1].get<double>(), 602);
  }
  // The US topology maps quantised units straight into frame units and carries no fit.
  auto us = nlohmann::json::parse(tw::geo::embedded_topology(Country::US));
  EXPECT_FALSE(us.contains("frame"));
  EXPECT_GT(us["transform"]["scale"][1].get<double>(), 0);
}

// ---- The US atlas against the county codes of the packs ----

const std::filesystem::path kSource = TW_SOURCE_DIR;

// If the table cannot be opened the parser finds no input and throws, so the calling test fails
// instead of comparing with empty lists.
nlohmann::json reconcile() {
  std::ifstream in(kSource / "tools/shared/county-reconcile.json");
  return nlohmann::json::parse(in);
}

// Each row must have `key` with a text value: the const operator[] of nlohmann::json needs the key
// to exist, and get throws on another type.
std::set<std::string> listed(const nlohmann::json& rows, const char* key) {
  std::set<std::string> out;
  for (const auto& r : rows) out.insert(r[key].get<std::string>());
  return out;
}

// Compares in both directions: a code needs a geometry and a geometry needs a code, except for
// those the table lists. The last two loops keep the table honest, since an exception that has
// gained its counterpart fails until it is taken off the list.
void expect_codes_match_atlas(const std::set<std::string>& codes) {
  auto table = reconcile();
  auto no_geometry = listed(table["codes_without_geometry"], "code");
  auto no_code = listed(table["geometry_without_code"], "geometry");
  const auto& atlas = tw::geo::atlas_of(Country::US);
  for (const auto& code : codes) {
    if (!no_geometry.count(code)) {
      EXPECT_NE(atlas.find_county(code), nullptr) << code;
    }
  }
  for (const auto& [id, rings] : atlas.counties) {
    if (!no_code.count(id)) {
      EXPECT_TRUE(codes.count(id)) << id;
    }
  }
  // The documented lists are exact: nothing on them is actually present.
  for (const auto& code : no_geometry) EXPECT_EQ(atlas.find_county(code), nullptr) << code;
  for (const auto& id : no_code) EXPECT_FALSE(codes.count(id)) << id;
}

TEST(UsAtlasCodes, MatchTheCurrentCountyCodes) {
  auto file = kSource / "../shared/data/us/census-gazetteer-2025/2025_Gaz_counties_national.txt";
  std::ifstream in(file);
  ASSERT_TRUE(in) << file;
  std::set<std::string> codes;
  std::string line;
  // The first line holds the column names and is read away, or its second name would count as a
  // code.
  std::getline(in, line);
  while (std::getline(in, line)) {
    // The code is the second field: in "xx|01001|yy" the bars are at 2 and 8, so five characters
    // are taken from position 3.
    auto a = line.find('|');
    auto b = line.find('|', a + 1);
    codes.insert(line.substr(a + 1, b - a - 1));
  }
  // Stops before the comparison when a short file or another column gave too few distinct codes,
  // which would otherwise report thousands of missing counties.
  ASSERT_GT(codes.size(), 3000u);
  expect_codes_match_atlas(codes);
  // Renamed geometries answer to their current codes; two old counties can make one.
  const auto& atlas = tw::geo::atlas_of(Country::US);
  EXPECT_EQ(atlas.find_county("09003"), nullptr);
  EXPECT_NE(atlas.find_county("09110"), nullptr);
  EXPECT_NE(atlas.find_county("02066"), nullptr);
}

TEST(UsAtlasCodes, MatchTheFreePack) {
  auto pack = std::filesystem::path(TW_BINARY_DIR) / "bin/resources/free-2026.sqlite";
  if (!std::filesystem::exists(pack)) GTEST_SKIP() << "free pack not built: " << pack;
  sqlite3* db = nullptr;
  // Opened for reading only, so the test can neither change the pack nor create one.
  ASSERT_EQ(sqlite3_open_v2(pack.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  std::set<std::string> codes;
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT fips FROM counties", -1, &st, nullptr), SQLITE_OK);
  // The text belongs to the statement and holds only until the next step, so it is copied into the
  // set at once.
  while (sqlite3_step(st) == SQLITE_ROW)
    codes.insert(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  // The statement goes first: sqlite3_close refuses to close a connection that still has one.
  sqlite3_finalize(st);
  sqlite3_close(db);
  // The loop above ends on an error just as it does after the last row, so a read that gave
  // nothing is caught here.
  ASSERT_FALSE(codes.empty());
  expect_codes_match_atlas(codes);
}

}  // namespace
