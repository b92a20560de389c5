/*
 * Draws the guide's maps as SVG text from the projected outlines in the atlas. Shapes mostly keep
 * their frame coordinates and the view box selects the part to show, so pen widths are usually
 * multiplied by the number of frame units per output unit to look the same at any zoom. Later
 * elements cover earlier ones, which makes the order of the drawing steps the layering of the map.
 * A state's counties are found by id, since a county id begins with its state's id. The forms at
 * the end without an atlas argument use the current country's atlas.
 */
#include "tw/maps.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tw/cover.hpp"
#include "tw/projection.hpp"
#include "tw/svg.hpp"

namespace tw::maps {

namespace {

using svg::fixed;
using svg::Writer;

// A missing column, or a row that is not an object, throws std::out_of_range. A column that is
// present but null passes, and city_point_from_row() then reads it as zero or leaves the name
// unset.
const nlohmann::json& required(const nlohmann::json& row, const char* key) {
  if (!row.is_object()) throw std::out_of_range("no entry found for key");
  auto it = row.find(key);
  if (it == row.end()) throw std::out_of_range("no entry found for key");
  return *it;
}

double number_or_zero(const nlohmann::json& v) { return v.is_number() ? v.get<double>() : 0.0; }

std::string view_box(double x, double y, double w, double h, int decimals) {
  return fixed(x, decimals) + " " + fixed(y, decimals) + " " + fixed(w, decimals) + " " +
         fixed(h, decimals);
}

// A red outline with a soft drop shadow offset down and to the right.
void outline_pair(Writer& w, const std::string& d, double g) {
  // `g` is the width of the red line in the units of the surrounding drawing. The shadow's width
  // and offset are multiples of it, so the pair keeps its look at any scale; the shadow is written
  // first to lie underneath.
  w.open("path")
      .attr("d", d)
      .attr("fill", "none")
      .attr("stroke", kShadow)
      .attr("stroke-opacity", "0.16")
      .attr("stroke-width", 1.9 * g, 2)
      .attr("stroke-linejoin", "round")
      .attr("transform", "translate(" + fixed(0.45 * g, 2) + " " + fixed(0.7 * g, 2) + ")")
      .leaf();
  w.open("path")
      .attr("d", d)
      .attr("fill", "none")
      .attr("stroke", kRed)
      .attr("stroke-width", g, 2)
      .attr("stroke-linejoin", "round")
      .attr("stroke-linecap", "round")
      .leaf();
}

// Town dot size: grows with the order of magnitude from 100 people to a million.
double town_scale(double population) {
  // 100 people or fewer give 0, 10,000 give 2, and a million or more give 4. Raising the
  // population to at least 1 keeps the logarithm away from zero and negative numbers.
  return std::min(4.0, std::max(0.0, std::log10(std::max(population, 1.0)) - 2.0));
}

}  // namespace

CityPoint city_point_from_row(const nlohmann::json& row) {
  CityPoint c;
  const auto& name = required(row, "name");
  if (name.is_string()) c.name = name.get<std::string>();
  c.population = number_or_zero(required(row, "population"));
  c.lat = number_or_zero(required(row, "lat"));
  c.lng = number_or_zero(required(row, "lng"));
  return c;
}

// The axes are checked separately: a point whose y is not a number still widens the box in x.
void BBox::add(Point p) {
  if (!std::isnan(p.x)) {
    xmin = std::min(xmin, p.x);
    xmax = std::max(xmax, p.x);
  }
  if (!std::isnan(p.y)) {
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
  }
}

void BBox::add(const Rings& rings) {
  for (const auto& ring : rings)
    for (const auto& p : ring) add(p);
}

BBox bounds(const Rings& rings) {
  BBox b;
  b.add(rings);
  return b;
}

// Picks the counties whose id starts with the state's id; an empty state id matches every county.
// Sorting makes the drawing order independent of how the atlas stores them.
std::vector<std::string> counties_of(const Atlas& atlas, std::string_view state_id) {
  std::vector<std::string> ids;
  for (const auto& [id, rings] : atlas.counties) {
    if (std::string_view(id).starts_with(state_id)) ids.push_back(id);
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::vector<std::string> counties_of(std::string_view state_id) {
  return counties_of(geo::atlas(), state_id);
}

std::string us_locator(const Atlas& atlas, std::string_view state_id, double n) {
  const double u = geo::kFrameWidth / n;
  Writer w;
  // The height follows from the 975 by 610 frame: a width of 195 gives 122.
  w.svg_open("0 0 975 610", fixed(n, 0), fixed(n * 610 / 975, 0));
  for (const auto& id : atlas.state_ids()) {
    // The chosen state is left for last, so that its neighbours' borders do not run over its
    // outline. If the id is unknown, the map is drawn without a highlight.
    if (id == state_id) continue;
    w.open("path")
        .attr("d", geo::print_path_d(atlas.state(id), u))
        .attr("fill", kSand)
        .attr("stroke", kBorder)
        .attr("stroke-opacity", "0.55")
        .attr("stroke-width", "0.9")
        .leaf();
  }
  if (const Rings* s = atlas.find_state(state_id)) {
    const std::string d = geo::print_path_d(*s, u);
    w.open("path").attr("d", d).attr("fill", kSage).leaf();
    // This width is in frame units and is not multiplied by `u`, so the outline gets thinner
    // together with the map.
    outline_pair(w, d, 2.6);
  }
  w.close("svg");
  return std::move(w).str();
}

std::string county_mini(const Atlas& atlas, std::string_view county_id, std::string_view fill,
                        double n) {
  const Rings* c = atlas.find_county(county_id);
  if (!c) return "";
  const BBox b = bounds(*c);
  // The view is a square around the county's centre. The factor 1.12 leaves 6% of the larger side
  // free at each end of it.
  const double side = 1.12 * std::max(b.w(), b.h());
  const double x0 = (b.xmin + b.xmax) / 2 - side / 2;
  const double y0 = (b.ymin + b.ymax) / 2 - side / 2;
  Writer w;
  w.svg_open(view_box(x0, y0, side, side, 2), fixed(n, 0), fixed(n, 0));
  w.open("path")
      .attr("d", geo::print_path_d(*c, side / n))
      .attr("fill", fill)
      .attr("stroke", kInk)
      .attr("stroke-width", 0.9 * side / n, 3)
      .attr("stroke-linejoin", "round")
      .leaf();
  w.close("svg");
  return std::move(w).str();
}

std::optional<DetailMap> county_detail(const Atlas& atlas, std::string_view county_id,
                                       const FillFn& fill, const std::vector<CityPoint>& towns,
                                       double n, bool with_grade_key) {
  const Rings* c = atlas.find_county(county_id);
  if (!c) return std::nullopt;
  const BBox b = bounds(*c);
  // Written as a negation so that a size that is not a number is refused along with zero. The code
  // below divides by sizes derived from this box.
  if (!(b.w() > 0 && b.h() > 0)) return std::nullopt;
  const double pad = 0.22 * std::max(b.w(), b.h());
  double vw = b.w() + 2 * pad;
  double vh = b.h() + 2 * pad;
  const double cx = (b.xmin + b.xmax) / 2;
  const double cy = (b.ymin + b.ymax) / 2;
  // Limits the map's shape to 1.6 to 1 either way by widening the shorter side. A county of 100 by
  // 20 gets a pad of 22 and a view of 144 by 64; the ratio 2.25 is too long, so the height grows
  // to 90. The corner is computed afterwards from the centre, which keeps the county in the
  // middle.
  if (vw / vh > 1.6) {
    vh = vw / 1.6;
  } else if (vh / vw > 1.6) {
    vw = vh / 1.6;
  }
  const double x0 = cx - vw / 2;
  const double y0 = cy - vh / 2;
  // Must come after the shape is settled, as `vw` may just have grown.
  const double u = vw / n;
  // A map coloured by grade carries its letter key in a band below the map, 14 output units high.
  const double key = 14 * u, th = vh + (with_grade_key ? 1.5 * key : 0);

  Writer w;
  w.svg_open(view_box(x0, y0, vw, th, 2), fixed(n, 0), fixed(n * th / vw, 0));
  w.open("rect")
      .attr("x", x0, 2)
      .attr("y", y0, 2)
      .attr("width", vw, 2)
      .attr("height", vh, 2)
      .attr("fill", kSand)
      .leaf();

  // Goes through the whole atlas rather than one state, so that a county at a state border is
  // shown with its neighbours on the other side.
  for (const auto& id : atlas.county_ids()) {
    if (id == county_id) continue;
    const Rings& rings = atlas.county(id);
    const BBox nb = bounds(rings);
    // Skips counties whose box lies wholly outside the view, which keeps the text small. Those
    // partly inside are written whole and cut off by the view.
    if (nb.xmax < x0 || nb.ymax < y0 || nb.xmin > x0 + vw || nb.ymin > y0 + vh) continue;
    w.open("path")
        .attr("d", geo::print_path_d(rings, u))
        .attr("fill", fill(id))
        .attr("fill-opacity", "0.45")
        .attr("stroke", kInk)
        .attr("stroke-opacity", "0.3")
        .attr("stroke-width", 0.6 * u, 3)
        .leaf();
  }

  // The state's outline comes before the county itself, so the county's pale rim lies over it
  // where the two borders meet.
  if (auto state = atlas.state_of(county_id))
    outline_pair(w, geo::print_path_d(atlas.state(*state), u), 1.6 * u);

  const std::string d = geo::print_path_d(*c, u);
  // The paper line is 4.5 units wide and the ink line on top of it 2, which leaves a pale rim of
  // 1.25 units on either side of the ink.
  w.open("path")
      .attr("d", d)
      .attr("fill", fill(county_id))
      .attr("stroke", kPaper)
      .attr("stroke-width", 4.5 * u, 3)
      .attr("stroke-linejoin", "round")
      .leaf();
  w.open("path")
      .attr("d", d)
      .attr("fill", "none")
      .attr("stroke", kInk)
      .attr("stroke-width", 2 * u, 3)
      .attr("stroke-linejoin", "round")
      .leaf();

  DetailMap out;
  for (const auto& t : towns) {
    const Point p = geo::albers_usa(t.lng, t.lat);
    // The limit below is the map's own height without the key band, so no dot falls into the key.
    // The negated form also drops a point whose coordinates are not numbers.
    if (!(x0 <= p.x && p.x <= x0 + vw && y0 <= p.y && p.y <= y0 + vh)) continue;
    // The radius runs from 2.2 output units for the smallest places to 6.6 for a million people or
    // more.
    const double r = (1.1 * town_scale(t.population) + 2.2) * u;
    w.open("circle")
        .attr("cx", p.x, 2)
        .attr("cy", p.y, 2)
        .attr("r", r, 3)
        .attr("fill", kInk)
        .attr("stroke", kPaper)
        .attr("stroke-width", 1.2 * u, 3)
        .leaf();
    // Positions are handed out as shares of the whole picture, so a caller can place labels at any
    // size. The y share is taken of `th`, key band included: with a map 90 high and a band of 21,
    // a town at 45 gets 45 / 111, about 0.41.
    out.towns.push_back({t.name, t.population, (p.x - x0) / vw, (p.y - y0) / th});
  }
  if (with_grade_key) {
    // A paper band closes the map off below, so neighbours reaching past it stop at its edge.
    w.open("rect")
        .attr("x", x0, 2)
        .attr("y", y0 + vh, 2)
        .attr("width", vw, 2)
        .attr("height", th - vh, 2)
        .attr("fill", kPaper)
        .leaf();
    w.raw(cover::grade_key(x0 + vw - cover::grade_key_width(key) - key * 0.25, y0 + vh + key * 0.25,
                           key));
  }
  w.close("svg");
  out.svg = std::move(w).str();
  // Height over width of the finished picture, key band included, matching the shares given for
  // the towns.
  out.aspect = th / vw;
  return out;
}

namespace {

// The view of a state's locator: the state's box padded by 5% of its larger side.
struct LocatorView {
  double x0 = 0, y0 = 0, vw = 0, vh = 0;
  double u = 0;  // frame units per output unit
};

// The locator functions all start here and so agree on the view for the same state and width. An
// unknown state, or one without outlines, gives nothing.
std::optional<LocatorView> locator_view(const Atlas& atlas, std::string_view state_id, double n) {
  const Rings* s = atlas.find_state(state_id);
  if (!s || s->empty()) return std::nullopt;
  const BBox b = bounds(*s);
  const double pad = 0.05 * std::max(b.w(), b.h());
  LocatorView v;
  v.x0 = b.xmin - pad;
  v.y0 = b.ymin - pad;
  v.vw = b.w() + 2 * pad;
  v.vh = b.h() + 2 * pad;
  v.u = v.vw / n;
  return v;
}

// Puts a root with the view's box around a finished body. Layers made from the same view and width
// therefore have the same size and lie exactly on each other.
std::string locator_svg(const LocatorView& v, double n, std::string_view body) {
  Writer w;
  w.svg_open(view_box(v.x0, v.y0, v.vw, v.vh, 1), fixed(n, 0), fixed(n * v.vh / v.vw, 0));
  w.raw(body).close("svg");
  return std::move(w).str();
}

void locator_under(Writer& w, const Atlas& atlas, std::string_view state_id, const LocatorView& v) {
  w.open("path")
      .attr("d", geo::print_path_d(atlas.state(state_id), v.u))
      .attr("fill", kSage)
      .attr("fill-opacity", "0.45")
      .leaf();
}

void locator_focus(Writer& w, const Atlas& atlas, std::string_view state_id,
                   std::string_view county_id, const LocatorView& v) {
  // A county of another state is not tinted. The empty id, meaning no county, is refused first.
  if (county_id.empty() || !std::string_view(county_id).starts_with(state_id)) return;
  if (const Rings* c = atlas.find_county(county_id)) {
    w.open("path")
        .attr("d", geo::print_path_d(*c, v.u))
        .attr("fill", kOchre)
        .attr("fill-opacity", "0.75")
        .leaf();
  }
}

// Borders without a fill, drawn after the county's tint so that the lines stay visible on it.
void locator_over(Writer& w, const Atlas& atlas, std::string_view state_id, const LocatorView& v) {
  for (const auto& id : counties_of(atlas, state_id)) {
    w.open("path")
        .attr("d", geo::print_path_d(atlas.county(id), v.u))
        .attr("fill", "none")
        .attr("stroke", kInk)
        .attr("stroke-opacity", "0.35")
        .attr("stroke-width", 0.5 * v.u, 2)
        .leaf();
  }
  outline_pair(w, geo::print_path_d(atlas.state(state_id), v.u), 1.7 * v.u);
}

void locator_pin(Writer& w, const Atlas& atlas, std::string_view county_id, const LocatorView& v) {
  if (const Rings* c = atlas.find_county(county_id)) {
    // Without a centroid there is no pin. The head's radius is 5.5 output units, whatever the
    // state's size.
    if (auto p = geo::centroid(*c)) w.raw(pin(p->x, p->y, 5.5 * v.u));
  }
}

}  // namespace

std::string state_locator(const Atlas& atlas, std::string_view state_id, std::string_view county_id,
                          double n) {
  const auto v = locator_view(atlas, state_id, n);
  if (!v) return empty_drawing();
  Writer w;
  // The order is the layering: state fill, county tint, borders, pin. The two functions below
  // split these same four steps into separate pictures, which must be stacked in this order to
  // give the same map.
  locator_under(w, atlas, state_id, *v);
  locator_focus(w, atlas, state_id, county_id, *v);
  locator_over(w, atlas, state_id, *v);
  locator_pin(w, atlas, county_id, *v);
  return locator_svg(*v, n, w.str());
}

// Neither layer depends on a county, so one pair can serve every county of the state. What differs
// from county to county comes from state_locator_own(), which goes between and on top of them.
std::optional<LocatorLayers> state_locator_layers(const Atlas& atlas, std::string_view state_id,
                                                  double n) {
  const auto v = locator_view(atlas, state_id, n);
  if (!v) return std::nullopt;
  Writer under, over;
  locator_under(under, atlas, state_id, *v);
  locator_over(over, atlas, state_id, *v);
  return LocatorLayers{locator_svg(*v, n, under.str()), locator_svg(*v, n, over.str())};
}

std::optional<LocatorOwn> state_locator_own(const Atlas& atlas, std::string_view state_id,
                                            std::string_view county_id, double n) {
  const auto v = locator_view(atlas, state_id, n);
  if (!v) return std::nullopt;
  Writer focus, marker;
  locator_focus(focus, atlas, state_id, county_id, *v);
  locator_pin(marker, atlas, county_id, *v);
  return LocatorOwn{locator_svg(*v, n, focus.str()), locator_svg(*v, n, marker.str())};
}

std::string state_map(const Atlas& atlas, std::string_view state_id, const FillFn& fill,
                      std::optional<std::string_view> focus_county, double n, bool with_grade_key) {
  const Rings* s = atlas.find_state(state_id);
  if (!s || s->empty()) return empty_drawing();
  const BBox b = bounds(*s);
  const double pad = 0.03 * std::max(b.w(), b.h());
  const double x0 = b.xmin - pad, y0 = b.ymin - pad;
  const double vw = b.w() + 2 * pad;
  double vh = b.h() + 2 * pad;
  const double u = vw / n;
  // The pen unit is half an output unit, but at least 0.05 frame units. Widths are written with
  // two decimals, and a far smaller unit would round them to zero.
  const double m = std::max(0.5 * u, 0.05);
  // A map coloured by grade carries its letter key in a band below the state, 14 output units high.
  const double key = 14 * vw / n, band = with_grade_key ? key * 1.5 : 0;
  vh += band;

  Writer w;
  w.svg_open(view_box(x0, y0, vw, vh, 1), fixed(n, 0), fixed(n * vh / vw, 0));
  // `vh` already includes the band of 1.5 key heights, so going up 1.25 from the bottom puts the
  // key a quarter of its height below the map. It is set against the right edge with the same gap.
  if (with_grade_key)
    w.raw(cover::grade_key(x0 + vw - cover::grade_key_width(key) - key * 0.25, y0 + vh - key * 1.25,
                           key));
  for (const auto& id : counties_of(atlas, state_id)) {
    w.open("path")
        .attr("d", geo::print_path_d(atlas.county(id), u))
        .attr("fill", fill(id))
        .attr("fill-opacity", "0.88")
        .attr("stroke", kInk)
        .attr("stroke-opacity", "0.35")
        .attr("stroke-width", 0.9 * m, 2)
        .attr("stroke-linejoin", "round")
        .leaf();
  }
  // Drawn after the counties, so the red line lies over their borders along the state's edge.
  outline_pair(w, geo::print_path_d(*s, u), 3.6 * m);
  if (focus_county) {
    // An unknown focus county is passed over and the map is still drawn. A known one gets a pale
    // line under a dark one, then a pin, all on top of the state's outline.
    if (const Rings* f = atlas.find_county(*focus_county)) {
      const std::string d = geo::print_path_d(*f, u);
      w.open("path")
          .attr("d", d)
          .attr("fill", "none")
          .attr("stroke", kPaper)
          .attr("stroke-width", 6 * m, 2)
          .attr("stroke-linejoin", "round")
          .leaf();
      w.open("path")
          .attr("d", d)
          .attr("fill", "none")
          .attr("stroke", kInk)
          .attr("stroke-width", 2.8 * m, 2)
          .attr("stroke-linejoin", "round")
          .leaf();
      if (auto p = geo::centroid(*f)) w.raw(pin(p->x, p->y, 16 * m));
    }
  }
  w.close("svg");
  return std::move(w).str();
}

std::optional<std::string> county_zoom_cover(const Atlas& atlas, std::string_view state_id,
                                             std::string_view county_id, const FillFn& fill,
                                             double W, double H,
                                             const std::vector<CityPoint>& towns) {
  const Rings* s = atlas.find_state(state_id);
  const Rings* c = atlas.find_county(county_id);
  if (!s || !c) return std::nullopt;
  const BBox sb = bounds(*s);
  const BBox cb = bounds(*c);
  const double cw = cb.w(), ch = cb.h();
  if (!(cw > 0 && ch > 0)) return std::nullopt;
  const double sw = sb.w(), sh = sb.h();

  // The state inset is scaled to fit 34% of the width and 64% of the height, whichever is tighter.
  // On a 600 by 400 cover a state of 200 by 100 gets min(1.02, 2.56) = 1.02.
  const double ks = std::fmin(0.34 * W / sw, 0.64 * H / sh);
  // Centres the inset in the band from 34% to 98% of the height, which leaves the top for the
  // letter key. In the same example the state is 102 high and starts at 136 + 77 = 213.
  const double oys = 0.34 * H + (0.64 * H - sh * ks) / 2;
  // The county fills the right 58% of the cover. Taking 24 off leaves 12 units at each side, room
  // for the dashed frame that stands 6 units outside the county's box.
  const double kc = std::fmin((0.58 * W - 24) / cw, (H - 24) / ch);
  const double oxc = 0.42 * W + (0.58 * W - cw * kc) / 2;
  const double oyc = (H - ch * kc) / 2;
  // The county's right, top and bottom edges inside the inset, in cover units. The x value needs
  // no offset because the inset starts at the left edge.
  const double bx1 = (cb.xmax - sb.xmin) * ks;
  const double by0 = (cb.ymin - sb.ymin) * ks + oys;
  const double by1 = (cb.ymax - sb.ymin) * ks + oys;
  const double zy1 = oyc + ch * kc;

  Writer w;
  w.svg_open("0 0 " + fixed(W, 1) + " " + fixed(H, 1), fixed(W, 0), fixed(H, 0));
  // The letter key in the free top left corner, above the state inset.
  w.raw(cover::grade_key(4, 4, 12));
  auto leader = [&](double x1, double y1, double x2, double y2) {
    w.open("line")
        .attr("x1", x1, 1)
        .attr("y1", y1, 1)
        .attr("x2", x2, 1)
        .attr("y2", y2, 1)
        .attr("stroke", kBorder)
        .attr("stroke-width", "0.7")
        .attr("stroke-dasharray", "2.5 2.5")
        .leaf();
  };
  // The two leaders join the right corners of the county's box in the inset to the left corners of
  // the large frame, so it reads as an enlargement.
  leader(bx1, by0, oxc - 6, oyc - 6);
  leader(bx1, by1, oxc - 6, zy1 + 6);
  w.open("rect")
      .attr("x", oxc - 6, 1)
      .attr("y", oyc - 6, 1)
      .attr("width", cw * kc + 12, 1)
      .attr("height", ch * kc + 12, 1)
      .attr("fill", "none")
      .attr("stroke", kBorder)
      .attr("stroke-width", "0.7")
      .attr("stroke-dasharray", "2.5 2.5")
      .leaf();

  // SVG applies the list from right to left: the corner (x0, y0) moves to the origin, the shape is
  // scaled there, and the result is shifted to (tx, ty). Another order would scale the offsets as
  // well.
  auto transform = [](double tx, double ty, double k, double x0, double y0) {
    return "translate(" + fixed(tx, 2) + " " + fixed(ty, 2) + ") scale(" + fixed(k, 5) +
           ") translate(" + fixed(-x0, 2) + " " + fixed(-y0, 2) + ")";
  };

  // The state, small, at the lower left.
  w.open("g").attr("transform", transform(0, oys, ks, sb.xmin, sb.ymin)).body();
  // Inside this group everything is multiplied by `ks`, so widths and dash lengths are divided by
  // it: 0.3 / ks shows as 0.3 cover units.
  for (const auto& id : counties_of(atlas, state_id)) {
    w.open("path")
        .attr("d", geo::print_path_d(atlas.county(id), 1 / ks))
        .attr("fill", fill(id))
        .attr("fill-opacity", "0.85")
        .attr("stroke", kInk)
        .attr("stroke-opacity", "0.3")
        .attr("stroke-width", 0.3 / ks, 3)
        .leaf();
  }
  outline_pair(w, geo::print_path_d(*s, 1 / ks), 1.4 / ks);
  // Marks the part that is enlarged, using the same box the leaders start from.
  w.open("rect")
      .attr("x", cb.xmin, 2)
      .attr("y", cb.ymin, 2)
      .attr("width", cw, 2)
      .attr("height", ch, 2)
      .attr("fill", "none")
      .attr("stroke", kInk)
      .attr("stroke-width", 0.7 / ks, 3)
      .attr("stroke-dasharray", fixed(2.5 / ks, 2) + " " + fixed(2.5 / ks, 2))
      .leaf();
  w.open("path")
      .attr("d", geo::print_path_d(*c, 1 / ks))
      .attr("fill", "none")
      .attr("stroke", kInk)
      .attr("stroke-width", 1.2 / ks, 3)
      .leaf();
  w.close("g");

  // The county, large, at the right.
  w.open("g").attr("transform", transform(oxc, oyc, kc, cb.xmin, cb.ymin)).body();
  const std::string d = geo::print_path_d(*c, 1 / kc);
  // The shadow is the county's own shape moved 3 units right and 4 down on the cover, written
  // first so that the filled county hides most of it.
  w.open("path")
      .attr("d", d)
      .attr("fill", kShadow)
      .attr("fill-opacity", "0.14")
      .attr("transform", "translate(" + fixed(3 / kc, 3) + " " + fixed(4 / kc, 3) + ")")
      .leaf();
  w.open("path")
      .attr("d", d)
      .attr("fill", fill(county_id))
      .attr("stroke", kPaper)
      .attr("stroke-width", 5 / kc, 3)
      .attr("stroke-linejoin", "round")
      .leaf();
  w.open("path")
      .attr("d", d)
      .attr("fill", "none")
      .attr("stroke", kInk)
      .attr("stroke-width", 1.6 / kc, 3)
      .attr("stroke-linejoin", "round")
      .leaf();
  // Looks at the first six towns of the list and no further. One that lies outside still uses up a
  // place, so the order the caller gives matters.
  for (size_t i = 0; i < towns.size() && i < 6; ++i) {
    const auto& t = towns[i];
    const Point p = geo::albers_usa(t.lng, t.lat);
    // The test is against the county's box, not its outline, so a town just across a slanting
    // border can still be drawn.
    if (!(cb.xmin <= p.x && p.x <= cb.xmax && cb.ymin <= p.y && p.y <= cb.ymax)) continue;
    w.open("circle")
        .attr("cx", p.x, 2)
        .attr("cy", p.y, 2)
        .attr("r", (0.9 * town_scale(t.population) + 2) / kc, 3)
        .attr("fill", kInk)
        .attr("stroke", kPaper)
        .attr("stroke-width", 1 / kc, 3)
        .leaf();
  }
  w.close("g").close("svg");
  return std::move(w).str();
}

// Current-country forms.
std::string us_locator(std::string_view state_id, double width) {
  return us_locator(geo::atlas(), state_id, width);
}
std::string county_mini(std::string_view county_id, std::string_view fill, double size) {
  return county_mini(geo::atlas(), county_id, fill, size);
}
std::optional<DetailMap> county_detail(std::string_view county_id, const FillFn& fill,
                                       const std::vector<CityPoint>& towns, double width,
                                       bool with_grade_key) {
  return county_detail(geo::atlas(), county_id, fill, towns, width, with_grade_key);
}
std::string state_locator(std::string_view state_id, std::string_view county_id, double width) {
  return state_locator(geo::atlas(), state_id, county_id, width);
}
std::optional<LocatorLayers> state_locator_layers(std::string_view state_id, double width) {
  return state_locator_layers(geo::atlas(), state_id, width);
}
std::optional<LocatorOwn> state_locator_own(std::string_view state_id, std::string_view county_id,
                                            double width) {
  return state_locator_own(geo::atlas(), state_id, county_id, width);
}
std::string state_map(std::string_view state_id, const FillFn& fill,
                      std::optional<std::string_view> focus_county, double width,
                      bool with_grade_key) {
  return state_map(geo::atlas(), state_id, fill, focus_county, width, with_grade_key);
}
std::optional<std::string> county_zoom_cover(std::string_view state_id, std::string_view county_id,
                                             const FillFn& fill, double width, double height,
                                             const std::vector<CityPoint>& towns) {
  return county_zoom_cover(geo::atlas(), state_id, county_id, fill, width, height, towns);
}

}  // namespace tw::maps
