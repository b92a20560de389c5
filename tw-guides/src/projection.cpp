/*
 * Turns a longitude and latitude in degrees into a point in one country's map frame, where y grows
 * downward. project() picks the route: the United States goes through a set of conic equal-area
 * insets, Canada through a conformal conic, and other countries through one equal-area formula fed
 * by a table row. Every route ends by scaling and shifting into the frame with fixed constants. No
 * state is kept here, but albers_usa() asks current_country() on each call.
 */
#include "tw/projection.hpp"

#include <array>
#include <cmath>
#include <numbers>

namespace tw::geo {
namespace {

constexpr double kRad = std::numbers::pi / 180.0;

struct Raw {
  double x;
  double y;
};

// Raw conic equal-area point of (lambda, phi) in radians.
Raw conic_raw(double lambda, double phi, double n, double c, double r0) {
  // The max keeps a value that rounding pushes just below zero from becoming NaN under the root.
  // With southern parallels n is negative, so rho and theta both change sign and x still grows
  // eastward.
  double rho = std::sqrt(std::max(0.0, c - 2 * n * std::sin(phi))) / n;
  double theta = n * lambda;
  return {rho * std::sin(theta), r0 - rho * std::cos(theta)};
}

// The composite's inset boxes, tested in order (strict comparisons); the lower 48 is the fallback.
struct Inset {
  // rotate is added to the longitude to bring a chosen meridian to zero, and center_lon counts
  // from there: Alaska's 154 and -2 put the centre at 156 W. That centre lands on (tx, ty).
  double rotate, center_lon, center_lat, p1, p2, scale, tx, ty;
};
constexpr Inset kAlaska{154, -2, 58.5, 55, 65, 1300 * 0.35, 88.4, 566.3};
constexpr Inset kSamoa{170.3, 0, -14.3, -8, -18, 650, 95, 438};
constexpr Inset kGuam{-145.5, 0, 17, 8, 18, 1300 * 0.35, 40, 405};
constexpr Inset kPuertoRico{65.8, 0, 18.1, 8, 18, 1300, 905, 560};
constexpr Inset kHawaii{157, -3, 19.9, 8, 18, 1300, 221, 580.6};
constexpr Inset kLower48{96, -0.6, 38.7, 29.5, 45.5, 1300, 487.5, 305};

const Inset& us_inset(double lon, double lat) {
  if (lon < -129 && lat > 50) return kAlaska;
  // Samoa has to be tested before Hawaii: 170.7 W 14.3 S also passes the test lon < -150 and lat <
  // 23.
  if (lon < -165 && lat < -10) return kSamoa;
  if (lon > 140 && lat > 12 && lat < 22) return kGuam;
  if (lat > 17 && lat < 19.5 && lon > -68.5 && lon < -64) return kPuertoRico;
  if (lon < -150 && lat < 23) return kHawaii;
  return kLower48;
}

Point us_composite(double lon, double lat) {
  const Inset& p = us_inset(lon, lat);
  return conic_equal_area(lon, lat, p.rotate, p.center_lon, p.center_lat, p.p1, p.p2, p.scale, p.tx,
                          p.ty);
}

// Canada: Lambert conformal conic on GRS80 (EPSG 3347), then the frame fit.
Point canada(double lon, double lat) {
  constexpr double e = 0.08181919104281579;
  constexpr double n = 0.9007900864044114;
  constexpr double aF = 11239251.28697579;
  constexpr double lambda0 = -1.6033758061654573;
  constexpr double rho0 = 3083163.2918922664;
  constexpr double k = 0.00013041857336132577;
  double phi = lat * kRad;
  double lambda = lon * kRad;
  double es = e * std::sin(phi);
  double t = std::tan(std::numbers::pi / 4 - phi / 2) / std::pow((1 - es) / (1 + es), e / 2);
  double rho = aF * std::pow(t, n);
  double theta = n * (lambda - lambda0);
  double easting = 6200000.0 + rho * std::sin(theta);
  double northing = 3000000.0 + rho0 - rho * std::cos(theta);
  // Easting 3689439 lands at x 140.18 and northing 5241994 at y 8. One frame unit is about 7668
  // metres (1 / k).
  return {(easting - 3689439.0) * k + 140.1756459342119, (5241994.0 - northing) * k + 8};
}

// Angles are in degrees, xmin and ymax in projected metres, and k in frame units per metre. xmin
// lands at x = ox and ymax at y = 8. Rows are found by position, so they must keep the order of
// Country.
struct AlbersFit {
  double lambda0, p1, p2, xmin, ymax, k, ox;
};

// Indexed by Country; the US and CA rows are unused.
constexpr std::array<AlbersFit, kCountryCount> kFits{{
    {0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0},
    {132, -18, -36, -1860259.2485456143, -1174722.055653384, 0.00016125002874489445,
     166.76263212631113},
    {-2.5, 50.5, 58.5, -365633.3893821146, 6263384.183985014, 0.0004914082330146637,
     326.8867553976455},
    {173, -37, -45, -508972.3500437273, -3559014.778378497, 0.00041037637885736443,
     282.99641812435027},
    {-8, 37.5, 41.5, -645021.9938586038, 4439282.495160649, 0.0010284716212692225,
     78.34746214075489},
    {-8, 52, 54.5, -169325.37093921294, 5669684.782500856, 0.0013615805777385686,
     280.9830091626384},
    {-102, 17.5, 29.5, -1426159.7000666542, 3642077.7125315573, 0.0002907420790903909,
     50.42114372409969},
    {136, 30, 40, -1262390.4164215925, 4899756.9088852, 0.00025838238577442595, 221.2834804157373},
    {25, -24, -33, -831133.873262719, -2368316.013228921, 0.0004198255616368082,
     148.16942194020504},
    {2.5, 44, 49, -562478.8043994227, 5318327.019659047, 0.0005618154220407254, 165.97060524089636},
    {12.5, 38, 46, -460133.84281729034, 4956019.21439396, 0.0004602371583253048, 264.1037224968614},
}};

Point albers_fit(Country c, double lon, double lat) {
  constexpr double R = 6371000.0;
  const AlbersFit& f = kFits[static_cast<std::size_t>(c)];
  double s1 = std::sin(f.p1 * kRad);
  double s2 = std::sin(f.p2 * kRad);
  double n = (s1 + s2) / 2;
  double C = 1 + s1 * s2;
  double r0 = std::sqrt(C) / n;
  double rho = std::sqrt(std::max(0.0, C - 2 * n * std::sin(lat * kRad))) / n;
  double theta = n * (lon - f.lambda0) * kRad;
  double X = R * rho * std::sin(theta);
  // Y is measured from the equator on the central meridian, where rho equals r0, so it is negative
  // in the south, as are the ymax values of southern rows.
  double Y = R * (r0 - rho * std::cos(theta));
  if (c == Country::PT) {
    if (lon < -20) {  // the Azores, halved about 28 W 38.5 N
      // The shift is done in metres, before the fit shared with the mainland. The fixed point goes
      // to (-520000, 4300000), which the fit puts near (207, 151).
      X = (X + 1725415.958242575) * 0.5 - 520000;
      Y = (Y - 4225009.820004287) * 0.5 + 4300000;
    } else if (lon < -12 && lat < 34.5) {  // Madeira, shifted unscaled
      X = X + 821757.276511097 - 400000;
      Y = Y - 3434581.511996666 + 3950000;
    }
  }
  return {(X - f.xmin) * f.k + f.ox, (f.ymax - Y) * f.k + 8};
}

}  // namespace

Point conic_equal_area(double lon, double lat, double rotate, double center_lon, double center_lat,
                       double parallel1, double parallel2, double scale, double translate_x,
                       double translate_y) {
  // fmod keeps the sign, so the result lies between -360 and 360 and one correction is enough. For
  // lon 170 and rotate 154, 324 becomes -36.
  double lambda = std::fmod(lon + rotate, 360.0);
  if (lambda > 180) {
    lambda -= 360;
  } else if (lambda < -180) {
    lambda += 360;
  }
  double s1 = std::sin(parallel1 * kRad);
  double s2 = std::sin(parallel2 * kRad);
  double n = (s1 + s2) / 2;
  // 2n - s1 is s2, so this equals 1 + s1 * s2, the C of albers_fit(). Opposite parallels would
  // make n zero and must not be passed.
  double c = 1 + s1 * (2 * n - s1);
  double r0 = std::sqrt(c) / n;
  Raw p = conic_raw(lambda * kRad, lat * kRad, n, c, r0);
  Raw q = conic_raw(center_lon * kRad, center_lat * kRad, n, c, r0);
  // r0 cancels in p.y - q.y, so only the offset from the centre is scaled.
  return {translate_x + scale * (p.x - q.x), translate_y - scale * (p.y - q.y)};
}

Point project(Country c, double lon, double lat) {
  switch (c) {
    case Country::US:
      return us_composite(lon, lat);
    case Country::CA:
      return canada(lon, lat);
    default:
      return albers_fit(c, lon, lat);
  }
}

// Despite the name, this projects for whichever country is current, so the same coordinates can
// give another point after a change of country.
Point albers_usa(double lon, double lat) { return project(current_country(), lon, lat); }

}  // namespace tw::geo
