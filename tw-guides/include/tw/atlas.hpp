// Boundary atlases: the twelve guide countries, the per-thread current country, the embedded
// pre-projected TopoJSON topologies and their decoding, and the two geometry helpers every map
// uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tw {

// The guide countries, in edition order.
enum class Country : std::uint8_t { US = 0, CA, AU, UK, NZ, PT, IE, MX, JP, ZA, FR, IT };
inline constexpr std::size_t kCountryCount = 12;

// "US", "CA", ... (upper case, two letters).
std::string_view country_code(Country c);
// Exactly "CA", "AU", "UK", "NZ", "PT", "IE", "MX", "JP", "ZA", "FR" or "IT" select that country;
// every other text (lower case, three letters, empty, "US") means US.
Country country_from_code(std::string_view code);

// The current thread's country (US until set_country is called on that thread).
Country current_country();
void set_country(std::string_view code);
void set_country(Country c);

namespace geo {

// A point of the 975 x 610 map frame: x grows to the right, y downwards.
struct Point {
  double x = 0;
  double y = 0;
  // How much the point shapes its boundary: for a point of a decoded atlas, the area (square frame
  // units) of the smallest triangle it still formed with its neighbours when its arc was thinned
  // out point by point, smallest triangle first (Visvalingam's effective area, kept from growing
  // smaller along the way); an arc's two ends and every point made in code are always kept.
  double weight = std::numeric_limits<double>::infinity();
  // Two points are equal where they lie; the weight says nothing about the place.
  friend bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
};
using Ring = std::vector<Point>;
using Rings = std::vector<Ring>;

inline constexpr double kFrameWidth = 975;
inline constexpr double kFrameHeight = 610;

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept {
    return std::hash<std::string_view>{}(s);
  }
};
using RingsById = std::unordered_map<std::string, Rings, StringHash, std::equal_to<>>;

// The decoded boundaries of one country. Immutable once built.
struct Atlas {
  Rings nation;        // every polygon of the nation object, flattened
  RingsById counties;  // county id -> rings (unordered: sort ids before drawing)
  RingsById states;    // state id -> rings

  // Lookups of ids that come from outside (a pack, a guide code): nullptr when absent.
  const Rings* find_county(std::string_view id) const;
  const Rings* find_state(std::string_view id) const;
  // Lookups of ids taken from this atlas: a missing id is an internal fault and throws
  // std::out_of_range("no entry found for key").
  const Rings& county(std::string_view id) const;
  const Rings& state(std::string_view id) const;
  // The id of the state whose id is a prefix of county_id (the longest such), if any.
  std::optional<std::string> state_of(std::string_view county_id) const;
  // County and state ids in byte-wise ascending order.
  std::vector<std::string> county_ids() const;
  std::vector<std::string> state_ids() const;
  // County ids of one state (those whose state_of is state_id), ascending.
  std::vector<std::string> county_ids_of(std::string_view state_id) const;
};

// The current thread's country's atlas. Decoded on first use per country (once per process, under a
// once-only initialisation), then shared and read without locks; it lives until the process ends.
const Atlas& atlas();
// The atlas of a given country (same cache as atlas()).
const Atlas& atlas_of(Country c);

// The embedded topology text of a country (TopoJSON, coordinates already in the map frame).
std::string_view embedded_topology(Country c);

// Decodes one topology. Text that does not parse (or lacks "transform", "arcs" or "objects")
// throws std::runtime_error("bundled topojson"); an arc reference past the last arc throws
// std::out_of_range.
Atlas decode(std::string_view topojson);

// SVG path data: per non-empty ring "M x,y" then "L x,y" for each further point, then "Z"; every
// coordinate with exactly one decimal, correctly rounded (ties to even), "-0.0" kept. No
// separators.
std::string path_d(const Rings& rings);

// ---- Boundaries at print size ----
//
// A drawing is printed `n` output units wide, so detail finer than a fraction of an output unit
// cannot show, yet the atlases carry the sources' full detail (a county detail map zooms into one
// county). Each drawing therefore writes its rings at its own resolution: every point is snapped
// to a grid, consecutive points in one cell collapse into one, and points lying exactly on the
// straight line between their neighbours go. Each decision depends only on a point and its
// neighbours along the boundary, never on where a ring starts or which way it runs, so a border
// two neighbouring areas share comes out the same in both rings and no sliver opens between them.

// Before snapping, points whose weight is below kPrintArea square output units go: the bends they
// make are too small to see (a tenth of a square unit: a bump 0.2 units high on a 1-unit base).
// The weights belong to the atlas's shared arcs, so both rings of a border drop the same points.
inline constexpr double kPrintArea = 0.1;
// Grid of a drawing, in output units: a quarter unit moves a point at most an eighth of an output
// unit on each axis, below the thinnest stroke any drawing uses (0.3 units) and below a printer
// dot at the sizes the guides print their drawings (an output unit is 0.4 to 1.2 pt).
inline constexpr double kPrintGrid = 0.25;
// Every path coordinate is written with one decimal: the grid is a whole number of these.
inline constexpr double kPathQuantum = 0.1;

// The grid step, in ring units, of a drawing whose output unit spans `unit` ring units: kPrintGrid
// output units rounded down to a whole number of tenths, never below one tenth (so every grid
// point is written exactly). Without a positive finite unit, one tenth.
double print_step(double unit);

// The least weight a point needs to be drawn when an output unit spans `frame_unit` frame units:
// kPrintArea square output units in square frame units (0 without a positive finite unit).
double print_min_weight(double frame_unit);

// One ring at the grid of `step` (a step below one tenth counts as one tenth): points lighter
// than `min_weight` dropped, the others snapped to the nearest multiples of the step (exact
// halves away from zero), consecutive equal points merged, points strictly inside a straight run
// dropped (a point where the boundary turns back stays). The first point stays first and a closed
// ring stays closed. A ring left with fewer than three distinct points has no area at this size
// and comes back empty; non-finite points are skipped.
Ring print_ring(const Ring& ring, double step, double min_weight = 0);

// Path data of rings at the resolution of a drawing whose output unit spans `unit` ring units
// (frame units): path_d's form (one decimal, "M", "L", "Z") over each print_ring, at
// print_step(unit) and print_min_weight(unit); rings left empty write nothing.
std::string print_path_d(const Rings& rings, double unit);
// One ring as print_ring gives it, appended to `out` as path data.
void append_print_path(std::string& out, const Ring& ring, double step, double min_weight);

// Label point: the area centroid of the ring of largest area (later ring wins ties); the ring's
// first point when its area is below 1e-9; nothing for no rings or an empty chosen ring.
std::optional<Point> centroid(const Rings& rings);

}  // namespace geo
}  // namespace tw
