#include "tw/projection.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

using tw::Country;
using tw::geo::Point;

std::string one_decimal(Point p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f,%.1f", p.x, p.y);
  return buf;
}

bool inside(const tw::geo::Rings& rings, Point p) {
  bool in = false;
  for (const auto& r : rings) {
    for (std::size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) {
      if ((r[i].y > p.y) != (r[j].y > p.y) &&
          p.x < (r[j].x - r[i].x) * (p.y - r[i].y) / (r[j].y - r[i].y) + r[i].x) {
        in = !in;
      }
    }
  }
  return in;
}

double distance_to_outline(const tw::geo::Rings& rings, Point p) {
  double best = INFINITY;
  for (const auto& r : rings) {
    for (std::size_t i = 0; i + 1 < r.size(); ++i) {
      double dx = r[i + 1].x - r[i].x, dy = r[i + 1].y - r[i].y;
      double len2 = dx * dx + dy * dy;
      double t =
          len2 > 0 ? std::clamp(((p.x - r[i].x) * dx + (p.y - r[i].y) * dy) / len2, 0.0, 1.0) : 0;
      best = std::min(best, std::hypot(p.x - (r[i].x + t * dx), p.y - (r[i].y + t * dy)));
    }
  }
  return best;
}

struct Example {
  Country country;
  double lon, lat;
  const char* expected;  // frame point to one decimal
  const char* state;     // the atlas state that holds the place ("" = not checked)
  double coast = 0;      // a harbour town on a generalised coastline may lie this far outside
};

const Example kExamples[] = {
    {Country::US, -157.8, 21.3, "268.2,549.3", "15"},       // Honolulu, Hawaii inset
    {Country::US, -66.1, 18.4, "898.5,553.2", "72"},        // San Juan, Puerto Rico inset
    {Country::US, 144.8, 13.4, "34.6,433.7", "66", 0.5},    // Hagåtña, Guam inset
    {Country::US, -149.9, 61.2, "112.3,544.4", "02"},       // Anchorage, Alaska inset
    {Country::US, -170.7, -14.3, "90.6,438.0", "60"},       // Pago Pago, American Samoa inset
    {Country::US, -129.0, 55.0, "55.6,-139.0", ""},         // on Alaska's box edge: lower 48
    {Country::US, -77.04, 38.9, "827.4,267.5", "11"},       // Washington, DC
    {Country::US, -96.0, 38.7, "498.0,305.0", "20"},        // Kansas
    {Country::CA, -75.70, 45.42, "633.4,536.4", "35"},      // Ottawa
    {Country::UK, -0.13, 51.51, "587.1,517.7", "E"},        // London
    {Country::UK, -3.19, 55.95, "485.5,275.8", "S"},        // Edinburgh
    {Country::AU, 151.21, -33.87, "750.1,438.6", "1"},      // Sydney
    {Country::NZ, 174.78, -41.29, "552.7,323.5", "09"},     // Wellington
    {Country::PT, -9.14, 38.72, "640.1,400.3", "11"},       // Lisbon
    {Country::PT, -25.67, 37.74, "300.4,215.5", "4", 1.0},  // Ponta Delgada (Azores, moved)
    {Country::PT, -16.91, 32.65, "313.8,521.0", "3"},       // Funchal (Madeira, moved)
    {Country::IE, -6.26, 53.35, "668.7,314.1", "2"},        // Dublin
    {Country::MX, -99.13, 19.43, "552.3,453.5", "6"},       // Mexico City
    {Country::JP, 139.69, 35.69, "633.2,291.8", "3"},       // Tokyo
    {Country::ZA, 28.19, -25.75, "631.0,175.1", "7"},       // Pretoria
    {Country::FR, 2.35, 48.86, "475.8,147.1", "01"},        // Paris
    {Country::IT, 12.50, 41.90, "475.9,274.0", "12"},       // Rome
};

TEST(Projection, WorkedExamplesToOneDecimal) {
  for (const auto& e : kExamples) {
    SCOPED_TRACE(std::string(tw::country_code(e.country)) + " " + std::to_string(e.lon) + " " +
                 std::to_string(e.lat));
    EXPECT_EQ(one_decimal(tw::geo::project(e.country, e.lon, e.lat)), e.expected);
  }
}

TEST(Projection, PlacesLandInsideTheirStateOfTheAtlas) {
  for (const auto& e : kExamples) {
    if (*e.state == '\0') continue;
    SCOPED_TRACE(std::string(tw::country_code(e.country)) + " state " + e.state);
    const auto& rings = tw::geo::atlas_of(e.country).state(e.state);
    Point p = tw::geo::project(e.country, e.lon, e.lat);
    if (e.coast > 0) {
      EXPECT_TRUE(inside(rings, p) || distance_to_outline(rings, p) < e.coast)
          << distance_to_outline(rings, p);
    } else {
      EXPECT_TRUE(inside(rings, p));
    }
  }
  // Washington lands inside the District of Columbia itself, not only its state entry.
  EXPECT_TRUE(inside(tw::geo::atlas_of(Country::US).county("11001"),
                     tw::geo::project(Country::US, -77.04, 38.9)));
}

TEST(Projection, AlbersUsaFollowsTheThreadsCountry) {
  tw::set_country("CA");
  EXPECT_EQ(one_decimal(tw::geo::albers_usa(-75.70, 45.42)), "633.4,536.4");
  std::string other;
  std::thread([&] { other = one_decimal(tw::geo::albers_usa(-77.04, 38.9)); }).join();
  EXPECT_EQ(other, "827.4,267.5");  // a new thread starts with the US
  tw::set_country("US");
  EXPECT_EQ(one_decimal(tw::geo::albers_usa(-77.04, 38.9)), "827.4,267.5");
}

TEST(Projection, PortugalIslandMovesUseStrictBounds) {
  auto pt = [](double lon, double lat) { return tw::geo::project(Country::PT, lon, lat); };
  auto dist = [](Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); };
  // -20 is not below -20: (-20, 38) follows the unmoved projection continuously from the east and
  // jumps when the Azores rule starts just west of it.
  constexpr double d = 1e-6;
  EXPECT_LT(dist(pt(-20.0, 38.0), pt(-20.0 + d, 38.0)), 0.01);
  EXPECT_GT(dist(pt(-20.0, 38.0), pt(-20.0 - d, 38.0)), 10);
  EXPECT_EQ(one_decimal(pt(-25.67, 37.74)), "300.4,215.5");
  // Madeira: latitude 34.5 itself and (-16.9, 34.6) are not moved; just below 34.5 is.
  EXPECT_LT(dist(pt(-16.9, 34.6), pt(-16.9, 34.6 + d)), 0.01);
  EXPECT_LT(dist(pt(-16.9, 34.5), pt(-16.9, 34.5 + d)), 0.01);
  EXPECT_GT(dist(pt(-16.9, 34.5), pt(-16.9, 34.5 - d)), 10);
  EXPECT_EQ(one_decimal(pt(-16.91, 32.65)), "313.8,521.0");
  // -12 itself is not moved either; just west of it is.
  EXPECT_LT(dist(pt(-12.0, 33.0), pt(-12.0 + d, 33.0)), 0.01);
  EXPECT_GT(dist(pt(-12.0, 33.0), pt(-12.0 - d, 33.0)), 10);
}

TEST(Projection, CanadaOriginMapsToFalseEastingAndNorthing) {
  constexpr double k = 0.00013041857336132577;
  double lon0 = -1.6033758061654573 * 180 / 3.14159265358979323846;
  Point p = tw::geo::project(Country::CA, lon0, 63.390675);
  EXPECT_NEAR(p.x, (6200000.0 - 3689439.0) * k + 140.1756459342119, 1e-6);
  EXPECT_NEAR(p.y, (5241994.0 - 3000000.0) * k + 8, 1e-6);
}

TEST(Projection, ConicEqualAreaWrapsTheRotatedLongitude) {
  auto f = [](double lon) {
    return tw::geo::conic_equal_area(lon, 40, 96, -0.6, 38.7, 29.5, 45.5, 1300, 487.5, 305);
  };
  // 100 + 96 = 196 wraps to -164, the same as -260 + 96 and 100 - 360.
  Point a = f(100), b = f(-260);
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
  // The centre lands on the translate.
  Point c = tw::geo::conic_equal_area(-96.6, 38.7, 96, -0.6, 38.7, 29.5, 45.5, 1300, 487.5, 305);
  EXPECT_NEAR(c.x, 487.5, 1e-9);
  EXPECT_NEAR(c.y, 305, 1e-9);
}

TEST(Projection, NotANumberInNotANumberOut) {
  for (int i = 0; i < static_cast<int>(tw::kCountryCount); ++i) {
    Point p = tw::geo::project(static_cast<Country>(i), std::nan(""), 40);
    EXPECT_TRUE(std::isnan(p.x)) << i;
  }
}

}  // namespace
