// Guide maps drawn from the current country's boundary atlas: the state locator within the country,
// county thumbnails, a county detail map with neighbours and towns, the county locator within its
// state, choropleths of a state's counties and the two-panel zoom figure of a county cover.
//
// Each drawing has two forms: one taking the atlas explicitly (small synthetic atlases in tests)
// and one drawing from the current thread's atlas. Towns are placed with the current country's
// projection.
#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tw/atlas.hpp"
#include "tw/icons.hpp"

namespace tw::maps {

using geo::Atlas;
using geo::Point;
using geo::Rings;

// A town drawn on maps and labelled on covers.
struct CityPoint {
  std::string name;
  double population = 0;
  double lat = 0;
  double lng = 0;
};

// From a city row object: "name" (text, else ""), "population", "lat", "lng" (numbers, else 0). A
// missing key is an internal fault: throws std::out_of_range("no entry found for key").
CityPoint city_point_from_row(const nlohmann::json& row);

// County id -> fill colour text, written unchanged.
using FillFn = std::function<std::string(std::string_view county_id)>;

// Extent of rings, ignoring coordinates that are not numbers. Without points the box is inverted
// (min = +inf, max = -inf).
struct BBox {
  double xmin = std::numeric_limits<double>::infinity();
  double ymin = std::numeric_limits<double>::infinity();
  double xmax = -std::numeric_limits<double>::infinity();
  double ymax = -std::numeric_limits<double>::infinity();
  void add(Point p);
  void add(const Rings& rings);
  double w() const { return xmax - xmin; }
  double h() const { return ymax - ymin; }
};
BBox bounds(const Rings& rings);

// County ids of the atlas beginning with the state id, byte-wise ascending.
std::vector<std::string> counties_of(const Atlas& atlas, std::string_view state_id);
std::vector<std::string> counties_of(std::string_view state_id);

struct DetailTown {
  std::string name;
  double population = 0;
  double fx = 0;  // 0..1 from the view's left edge
  double fy = 0;  // 0..1 from the view's top edge
};

struct DetailMap {
  std::string svg;
  double aspect = 0;  // view height / view width
  std::vector<DetailTown> towns;
};

std::string us_locator(const Atlas& atlas, std::string_view state_id, double width);
std::string us_locator(std::string_view state_id, double width);

std::string county_mini(const Atlas& atlas, std::string_view county_id, std::string_view fill,
                        double size);
std::string county_mini(std::string_view county_id, std::string_view fill, double size);

// With `with_grade_key` (neighbours coloured by grade) the view grows by a band below the map that
// holds the grades' letter key; the aspect and the towns' fractions are of the whole view.
std::optional<DetailMap> county_detail(const Atlas& atlas, std::string_view county_id,
                                       const FillFn& fill, const std::vector<CityPoint>& towns,
                                       double width, bool with_grade_key = false);
std::optional<DetailMap> county_detail(std::string_view county_id, const FillFn& fill,
                                       const std::vector<CityPoint>& towns, double width,
                                       bool with_grade_key = false);

// A county's place in its state: the state's fill, the county's fill, every county's outline and
// the state's red outline, and a pin at the county. The state missing or without rings gives the
// empty drawing; a county of another state (or none) is not filled, its pin still drawn.
std::string state_locator(const Atlas& atlas, std::string_view state_id, std::string_view county_id,
                          double width);
std::string state_locator(std::string_view state_id, std::string_view county_id, double width);

// The same locator in four drawings of one size that a page lays over one another in this order:
// `under`, the county's `focus`, `over`, the county's `pin`. A guide that shows the locator on
// every county's page writes the state's two layers once (their outlines are most of the
// drawing) and only the county's own two on each page. Nothing when state_locator would give the
// empty drawing.
struct LocatorLayers {
  std::string under;  // the state's fill
  std::string over;   // every county's outline, then the state's red outline
};
struct LocatorOwn {
  std::string focus;  // the county's fill (nothing drawn for a county of another state)
  std::string pin;    // the pin at the county's centroid (nothing drawn for an unknown county)
};
std::optional<LocatorLayers> state_locator_layers(const Atlas& atlas, std::string_view state_id,
                                                  double width);
std::optional<LocatorLayers> state_locator_layers(std::string_view state_id, double width);
std::optional<LocatorOwn> state_locator_own(const Atlas& atlas, std::string_view state_id,
                                            std::string_view county_id, double width);
std::optional<LocatorOwn> state_locator_own(std::string_view state_id, std::string_view county_id,
                                            double width);

// With `with_grade_key` (a map coloured by grade) the drawing grows by a band below the state that
// holds the grades' letter key.
std::string state_map(const Atlas& atlas, std::string_view state_id, const FillFn& fill,
                      std::optional<std::string_view> focus_county, double width,
                      bool with_grade_key = false);
std::string state_map(std::string_view state_id, const FillFn& fill,
                      std::optional<std::string_view> focus_county, double width,
                      bool with_grade_key = false);

std::optional<std::string> county_zoom_cover(const Atlas& atlas, std::string_view state_id,
                                             std::string_view county_id, const FillFn& fill,
                                             double width, double height,
                                             const std::vector<CityPoint>& towns);
std::optional<std::string> county_zoom_cover(std::string_view state_id, std::string_view county_id,
                                             const FillFn& fill, double width, double height,
                                             const std::vector<CityPoint>& towns);

}  // namespace tw::maps
