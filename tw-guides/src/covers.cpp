// The three cover compositions: the state cover, the county cover and the "from above" view.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "tw/cover.hpp"
#include "tw/projection.hpp"
#include "tw/svg.hpp"
#include "tw/text_metrics.hpp"

namespace tw::cover {

namespace {

using svg::fixed;
using svg::shortest;
using svg::Writer;

// Page width in drawing units, shared by the three covers. Literals such as 680, 688, 690, 694 and
// "696" below are laid out against it, so a new value here has to be carried into them by hand.
constexpr double kInner = 696;
constexpr double kCoverKey = 16;  // side of a letter key swatch on the covers
// The town names of the "From above" map, of a county and of a state.
constexpr double kCountyTownSize = 11.5, kStateTownSize = 10;

// The closing every composition shares: the `svg` element sized to n around the body.
std::string compose(double inner_h, double n, const std::string& body) {
  Writer w;
  // The viewBox is in drawing units while width and height are in output units, so the drawing
  // scales as a whole. With inner_h 596 and n 348 the element is 348 wide and 348 * 596 / 696 =
  // 298 high.
  w.svg_open("0 0 " + shortest(kInner) + " " + shortest(inner_h), shortest(n),
             shortest(n * inner_h / kInner));
  w.raw(body).close("svg");
  return std::move(w).str();
}

void dashed_rect(Writer& w, double x, double y, double width, double height,
                 std::string_view stroke_width, std::string_view dash) {
  w.open("rect")
      .attr("x", x, 1)
      .attr("y", y, 1)
      .attr("width", width, 1)
      .attr("height", height, 1)
      .attr("fill", "none")
      .attr("stroke", kInk)
      .attr("stroke-width", stroke_width)
      .attr("stroke-dasharray", dash)
      .leaf();
}

// The start point is numeric and rounded here, but the end point is ready text, so callers can
// pass a literal such as "296" or a value they have already rounded with fixed.
void dashed_line(Writer& w, double x1, double y1, std::string_view x2, std::string_view y2) {
  w.open("line")
      .attr("x1", x1, 1)
      .attr("y1", y1, 1)
      .attr("x2", x2)
      .attr("y2", y2)
      .attr("stroke", kInk)
      .attr("stroke-width", "1")
      .attr("stroke-dasharray", "2 3")
      .leaf();
}

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A shape of path `d` drawn with an `outline` units wide outline in `paint`, lifted off the page;
// `blurred` is the shape's path at the shadow's resolution (see shadow_path).
void lifted(Writer& w, const std::string& d, const std::string& blurred, std::string_view paint,
            double outline) {
  // SVG paints in document order, so the shadow has to be written before the shape that covers it.
  // Because kLift is fixed here, callers build `blurred` with kLift too.
  cast_shadow(w.buffer(), blurred, outline, kLift);
  w.open("path")
      .attr("d", d)
      .attr("fill", paint)
      .attr("stroke", paint)
      .attr("stroke-width", outline, 0)
      .attr("stroke-linejoin", "round")
      .leaf();
}

// Where a homestead would sit farthest from towns of 1000 or more and well inside the county:
// the best of a 40 x 40 grid of cell centres inside the county's rings.
std::optional<Point> interior_point(const Rings& rings, const ViewFit& f,
                                    const std::vector<Town>& towns) {
  std::vector<Point> town_points;
  for (const auto& t : towns) {
    // Towns are moved to drawing units, the same space as the candidates' distances below. A
    // population that is not a number fails this comparison and the town is passed over.
    if (t.population >= 1000) town_points.push_back(f(geo::albers_usa(t.lng, t.lat)));
  }
  const BBox b = maps::bounds(rings);
  const double left = f.X(b.xmin), right = f.X(b.xmax), top = f.Y(b.ymin), bottom = f.Y(b.ymax);
  std::optional<Point> best;
  double best_score = 0;
  // Candidates are tested in projected map coordinates and scored in drawing units. The half-step
  // offset keeps them off the edges of the box: with a box 80 wide the cells are 2 wide and the
  // first centre lies 1 in from xmin.
  for (int j = 0; j < 40; ++j) {
    const double gx = b.xmin + (j + 0.5) * (b.xmax - b.xmin) / 40;
    for (int i = 0; i < 40; ++i) {
      const double gy = b.ymin + (i + 0.5) * (b.ymax - b.ymin) / 40;
      // One flag is shared by all the rings, so a point within a hole is toggled in by the outer
      // ring and out again by the inner one.
      bool inside = false;
      for (const auto& ring : rings) {
        const size_t n = ring.size();
        for (size_t k = 0; k < n; ++k) {
          const Point& p = ring[k];
          const Point& q = ring[k + 1 < n ? k + 1 : 0];
          // Even-odd test with a ray towards larger x. An edge counts only if its ends lie on
          // different sides of gy, which also drops horizontal edges before the division.
          if ((p.y > gy) != (q.y > gy) && gx < (gy - p.y) * (q.x - p.x) / (q.y - p.y + 1e-12) + p.x)
            inside = !inside;
        }
      }
      if (!inside) continue;
      const Point d = f({gx, gy});
      double dn = 0;
      if (!town_points.empty()) {
        dn = std::numeric_limits<double>::infinity();
        for (const auto& tp : town_points) dn = std::min(dn, distance(d, tp));
      }
      // This is the distance to the nearest side of the county's bounding box, not to its outline,
      // which keeps the inner loop cheap.
      const double de = std::min({d.x - left, right - d.x, d.y - top, bottom - d.y});
      // The weaker of the two distances decides. A point 100 from the nearest town and 40 from a
      // side scores min(100, 64) = 64; at 80 from the side it scores min(100, 128) = 100, and the
      // town becomes the limit.
      const double score = std::min(dn, 1.6 * de);
      // The strict comparison keeps the first candidate on a tie, in scan order: columns by rising
      // x, and within a column by rising y.
      if (!best || score > best_score) {
        best = d;
        best_score = score;
      }
    }
  }
  // Empty when no cell centre falls inside the rings, as can happen with a very thin shape;
  // from_above then has no ideal point to mark.
  return best;
}

// How far a note's mark (a circle or a cross) keeps from a large town's dot, and how far it may
// move inside its county to do so, in drawing units.
constexpr double kMarkClear = 24, kMarkReach = 48;
// The largest towns whose dots the marks keep clear of.
constexpr size_t kMarkedTowns = 8;

bool inside_drawn(const Rings& rings, const ViewFit& f, Point p) {
  bool inside = false;
  for (const auto& ring : rings) {
    const size_t n = ring.size();
    // The index j trails k and starts at the last vertex, so the closing edge is tested first and
    // the ring need not repeat its first point. An empty ring skips the loop.
    for (size_t k = 0, j = n ? n - 1 : 0; k < n; j = k++) {
      const Point a = f(ring[k]), b = f(ring[j]);
      // Same crossing rule as in interior_point, but in drawing units, since p comes from a mark
      // already placed on the page. The first condition guarantees that a.y and b.y differ, so the
      // division is defined.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
        inside = !inside;
    }
  }
  return inside;
}

// A mark's point at `c` or, when a large town's dot is within kMarkClear of it, the nearest point
// of the county within kMarkReach clear of every such dot, preferring one whose arrow, coming
// down (`from_below`: up) to it, passes no dot on its last stretch (`c` when there is none): the
// mark and its arrow then leave the town be.
Point clear_of_dots(Point c, const Rings& county, const ViewFit& f, const std::vector<Point>& dots,
                    bool from_below) {
  // With `path` set, a dot also blocks p when it lies in the strip the arrow comes through: less
  // than 24 to either side and less than 48 beyond the mark. For an arrow coming down to a mark at
  // y 100, that covers dots with y between 52 and 100. With no dots, all_of holds and the mark
  // stays at c.
  const auto clear = [&](Point p, bool path) {
    return std::all_of(dots.begin(), dots.end(), [&](const Point& d) {
      const bool in_path = path && std::abs(d.x - p.x) < kMarkClear &&
                           (from_below ? d.y > p.y : d.y < p.y) &&
                           std::abs(d.y - p.y) < 2 * kMarkClear;
      return distance(p, d) >= kMarkClear && !in_path;
    });
  };
  constexpr int kAngles = 16;
  // The first pass asks for a clear spot and a clear arrow; the second drops the arrow condition.
  // The second starts again at c, so a mark whose only trouble is its arrow stays in place if no
  // better spot was found.
  for (const bool path : {true, false}) {
    if (clear(c, path)) return c;
    // Circles of radius 4, 8 and so on to 48, with 16 directions each, give at most 192 trial
    // points per pass. Working outwards makes the first hit the nearest one, to within the step of
    // 4.
    for (double r = 4; r <= kMarkReach; r += 4) {
      for (int i = 0; i < kAngles; ++i) {
        const double a = 2 * std::numbers::pi * i / kAngles;
        const Point p{c.x + r * std::cos(a), c.y + r * std::sin(a)};
        // The distance test runs first because it looks at a few dots, while inside_drawn
        // transforms the county's vertices for each trial point.
        if (clear(p, path) && inside_drawn(county, f, p)) return p;
      }
    }
  }
  return c;
}

// Candidates at the mean drawn point of each ranked county (moved off the dots of the largest
// towns), kept when at least `spacing` from every kept one, up to `limit`.
std::vector<Point> spaced_points(const Atlas& atlas, const ViewFit& f,
                                 const std::vector<std::string>& ids, bool backwards,
                                 double spacing, size_t limit, const std::vector<Point>& dots) {
  std::vector<Point> kept;
  auto consider = [&](const std::string& id) {
    const Rings* rings = atlas.find_county(id);
    // An id the atlas does not know is skipped and does not use up a place in `limit`.
    if (!rings) return;
    double sx = 0, sy = 0;
    size_t count = 0;
    for (const auto& ring : *rings) {
      for (const auto& p : ring) {
        // This averages the outline's vertices rather than its area, so a stretch of border drawn
        // with many points pulls the mark towards it.
        sx += f.X(p.x);
        sy += f.Y(p.y);
        ++count;
      }
    }
    // A divisor of 1 keeps the division defined for a county without points.
    const double div = count ? static_cast<double>(count) : 1.0;
    // Arrows come down to the best counties and up to the worst.
    const Point c = clear_of_dots({sx / div, sy / div}, *rings, f, dots, backwards);
    // Spacing is checked after the mark has been moved off the dots, and only against marks
    // already kept, so the earlier rank wins. With spacing 70, a second county 60 from the first
    // is dropped and the third is tried.
    if (std::all_of(kept.begin(), kept.end(),
                    [&](const Point& k) { return distance(c, k) >= spacing; }))
      kept.push_back(c);
  };
  // `ids` runs from best to worst, so reading it from the end yields the worst counties first.
  // Both loops stop as soon as `limit` marks are kept.
  if (backwards) {
    for (auto it = ids.rbegin(); it != ids.rend() && kept.size() < limit; ++it) consider(*it);
  } else {
    for (auto it = ids.begin(); it != ids.end() && kept.size() < limit; ++it) consider(*it);
  }
  return kept;
}

}  // namespace

std::optional<StateCover> state_cover(const Atlas& atlas, std::string_view state_id,
                                      const ScoreFn& score, double n,
                                      const std::optional<Town>& capital) {
  const Rings* s = atlas.find_state(state_id);
  if (!s) return std::nullopt;
  const BBox b = maps::bounds(*s);
  const double u = kInner / n;  // drawing units per output unit
  const auto [sw, sh] = padded_size(b, 0.03);
  // The map is 680 wide and its height follows the padded shape, within limits. A shape twice as
  // wide as high gets 340; one four times as wide would get 170 and is raised to 240; a square
  // would get 680 and is cut to 492.
  const double hm = std::clamp(sh * 680 / sw, 240.0, 492.0);
  const ViewFit f = fit_box(b, 0.03, 680, hm, 8, 138);
  // The map box starts at y 138, below the country card, and 10 units are left under it, which
  // makes the 148.
  const double ht = hm + 148;

  // The card brings its own fit along with its drawing; the fit is needed further down to frame
  // this state on the small map.
  const Mini mini = us_mini(atlas, state_id, 170, 108, u);
  Writer w(mini.svg);
  const std::string d = path(*s, f, u);
  // A stroke is centred on its path, so the 14 unit outline shows as a paper rim 7 units wide
  // around the state. The counties drawn next cover its inner half.
  lifted(w, d, shadow_path(*s, f, kLift), kPaper, 14);
  for (const auto& id : counties_of(atlas, state_id)) {
    w.open("path")
        .attr("d", path(atlas.county(id), f, u))
        .attr("fill", grade_colour(score(id)))
        .attr("stroke", kPaper)
        .attr("stroke-width", "0.8")
        .leaf();
  }
  // The outline comes after the counties, whose paper strokes would otherwise cut into it along
  // the border.
  w.open("path")
      .attr("d", d)
      .attr("fill", "none")
      .attr("stroke", kInk)
      .attr("stroke-width", "3")
      .attr("stroke-linejoin", "round")
      .leaf();
  // The letter key in the free corner opposite the country card, above the map.
  w.raw(grade_key(kInner - 8 - grade_key_width(kCoverKey), 12, kCoverKey));

  // A state left out of the small map has no place there to frame, so both frames and the lines
  // joining them are dropped together.
  if (!left_out_of_mini(state_id)) {
    const double mx0 = mini.fit.X(b.xmin) - 3, my0 = mini.fit.Y(b.ymin) - 3;
    const double mx1 = mini.fit.X(b.xmax) + 3, my1 = mini.fit.Y(b.ymax) + 3;
    // The large frame stands 16 units off the map but is held on the page and below y 130. A map
    // top at y 140 would put the frame at 124, and it is moved to 130.
    const double bx0 = std::max(f.X(b.xmin) - 16, 2.0), by0 = std::max(f.Y(b.ymin) - 16, 130.0);
    const double bx1 = std::min(f.X(b.xmax) + 16, 694.0), by1 = std::min(f.Y(b.ymax) + 16, ht - 2);
    dashed_rect(w, mx0, my0, mx1 - mx0, my1 - my0, "1.2", "2 2.5");
    dashed_rect(w, bx0, by0, bx1 - bx0, by1 - by0, "1", "3 4");
    // The lines run from the lower corners of the small frame to the upper corners of the large
    // one, so the map reads as an enlargement of the card.
    dashed_line(w, mx0, my1, fixed(bx0, 1), fixed(by0, 1));
    dashed_line(w, mx1, my1, fixed(bx1, 1), fixed(by0, 1));
  }

  if (capital) {
    const Point c = f(geo::albers_usa(capital->lng, capital->lat));
    std::string star;
    for (int k = 0; k < 10; ++k) {
      // Ten corners at steps of 36 degrees alternate between radius 10 and 4.2, giving five
      // points. Sine for x and minus cosine for y put corner 0 straight up at c.y - 10 and corner
      // 5 straight down at c.y + 4.2.
      const double angle = 36.0 * k * (M_PI / 180.0);
      const double r = k % 2 == 0 ? 10 : 4.2;
      if (k) star += ' ';
      star += fixed(c.x + std::sin(angle) * r, 1) + "," + fixed(c.y - std::cos(angle) * r, 1);
    }
    const double lw = text::width(capital->name, 13) + 12;
    // The label goes right of the star unless it would reach x 690. For a label 80 wide, a star at
    // x 590 ends at 684 and the label starts at 603; a star at 600 would reach 694, so the label
    // starts at 600 - 13 - 80 = 507.
    const double lx = c.x + 14 + lw < 690 ? c.x + 13 : c.x - 13 - lw;
    cast_shadow(w.buffer(), rect_path(lx, c.y - 11, lw, 22), 0, kSoft);
    w.open("rect")
        .attr("x", lx, 1)
        .attr("y", c.y - 11, 1)
        .attr("width", lw, 1)
        .attr("height", "22")
        .attr("rx", "1.5")
        .attr("fill", kWhite)
        .attr("fill-opacity", "0.95")
        .leaf();
    w.open("text")
        .attr("x", lx + 6, 1)
        .attr("y", c.y + 4.6, 1)
        .raw(kLabelFont)
        .attr("font-size", "13")
        .attr("fill", kInk)
        .body();
    w.text(capital->name).close("text");
    // Written after the label so that the star stays on top. With paint-order set to stroke, the
    // paper stroke lies under the fill and forms a halo without thinning the points.
    w.open("polygon")
        .attr("points", star)
        .attr("fill", kInk)
        .attr("stroke", kPaper)
        .attr("stroke-width", "2.2")
        .attr("stroke-linejoin", "round")
        .attr("paint-order", "stroke")
        .leaf();
  }
  // The second value is the height as a share of the width; the tallest cover gives 640 / 696,
  // about 0.92.
  return StateCover{compose(ht, n, w.str()), ht / kInner};
}

std::optional<std::string> county_cover(const Atlas& atlas, std::string_view state_id,
                                        std::string_view county_id, const ScoreFn& score, double n,
                                        const std::vector<Town>& towns,
                                        const std::optional<AerialImage>& aerial) {
  const Rings* c = atlas.find_county(county_id);
  const Rings* s = atlas.find_state(state_id);
  if (!c || !s) return std::nullopt;
  const double u = kInner / n;  // drawing units per output unit
  // The panel covers x 296 to 688 and y 24 to 584. The dashed frame, the two guide lines and the
  // town bounds below repeat these numbers as literals and have to change with it.
  const ViewFit panel = fit_rings(*c, 0.04, 392, 560, 296, 24);
  const ViewFit inset = fit_rings(*s, 0.02, 270, 220, 8, 230);
  const std::string g(grade_colour(score(county_id)));

  Writer w(us_mini(atlas, state_id, 150, 96, u).svg);
  const BBox cb = maps::bounds(*c);
  // The county's bounds are put through the state's fit, which tells where the county lies on the
  // inset; the small dashed frame and the guide lines start from there.
  const double ix0 = inset.X(cb.xmin), iy0 = inset.Y(cb.ymin), ix1 = inset.X(cb.xmax),
               iy1 = inset.Y(cb.ymax);
  dashed_rect(w, ix0 - 3, iy0 - 3, ix1 - ix0 + 6, iy1 - iy0 + 6, "1", "2 3");
  dashed_line(w, ix1 + 3, iy0 - 3, "296", "24");
  dashed_line(w, ix1 + 3, iy1 + 3, "296", "584");
  w.open("rect")
      .attr("x", "296")
      .attr("y", "24")
      .attr("width", "392")
      .attr("height", "560")
      .attr("fill", "none")
      .attr("stroke", kInk)
      .attr("stroke-width", "1")
      .attr("stroke-dasharray", "3 4")
      .leaf();

  // The state's counties rest on the page: their shadow is the state's.
  cast_shadow(w.buffer(), shadow_path(*s, inset, kSoft), 0.5, kSoft);
  for (const auto& id : counties_of(atlas, state_id)) {
    w.open("path")
        .attr("d", path(atlas.county(id), inset, u))
        .attr("fill", grade_colour(score(id)))
        .attr("stroke", kPaper)
        .attr("stroke-width", "0.5")
        .leaf();
  }
  w.open("path")
      .attr("d", path(*s, inset, u))
      .attr("fill", "none")
      .attr("stroke", kInk)
      .attr("stroke-width", "1.4")
      .attr("stroke-linejoin", "round")
      .leaf();
  // The letter key between the country card and the state inset.
  w.raw(grade_key(8, 124, kCoverKey));
  // The chosen county is painted a second time, in ink over its grade colour, so that it stands
  // out on the inset.
  w.open("path")
      .attr("d", path(*c, inset, u))
      .attr("fill", kInk)
      .attr("stroke", kPaper)
      .attr("stroke-width", "1")
      .leaf();

  const std::string d = path(*c, panel, u);
  // The photo is a rectangle; this clip, referred to below by the id "cc", trims it to the
  // county's outline.
  w.open("clipPath").attr("id", "cc").body().open("path").attr("d", d).leaf().close("clipPath");
  lifted(w, d, shadow_path(*c, panel, kLift), kPaper, 12);
  w.open("path").attr("d", d).attr("fill", g).leaf();
  if (aerial) {
    w.open("g").attr("clip-path", "url(#cc)").body();
    // Luminosity blending takes lightness from the photo and hue and saturation from what lies
    // beneath, so the grade fill has to be painted first for its colour to show through.
    w.raw(image(*aerial, panel, "opacity=\"0.5\" style=\"mix-blend-mode:luminosity\"")).close("g");
  }
  w.open("path").attr("d", d).attr("fill", g).attr("fill-opacity", "0.3").leaf();
  w.open("path")
      .attr("d", d)
      .attr("fill", "none")
      .attr("stroke", kInk)
      .attr("stroke-width", "3")
      .attr("stroke-linejoin", "round")
      .leaf();
  w.raw(towns_svg(towns, panel, {296, 24, 688, 584}, 11));
  return compose(596, n, w.str());
}

std::optional<std::string> from_above(const Atlas& atlas, std::string_view state_id,
                                      std::optional<std::string_view> county_id,
                                      const ScoreFn& score, double n,
                                      const std::vector<Town>& towns,
                                      const std::vector<std::string>& ranked,
                                      const std::optional<AerialImage>& aerial) {
  const Rings* focus = county_id ? atlas.find_county(*county_id) : atlas.find_state(state_id);
  if (!focus) return std::nullopt;
  const double u = kInner / n;  // drawing units per output unit
  const bool with_county = county_id.has_value();
  const double H = with_county ? 470 : 430;
  // A county gets a wider margin than a state, leaving room around it for the outlines of its
  // neighbours.
  const ViewFit f = fit_rings(*focus, with_county ? 0.14 : 0.06, kInner, H, 0, 0);

  Writer w;
  w.open("rect").attr("width", "696").attr_short("height", H).attr("fill", kSand).leaf();
  if (aerial) w.raw(image(*aerial, f, ""));
  w.open("rect")
      .attr("width", "696")
      .attr_short("height", H)
      .attr("fill", kVeil)
      .attr("fill-opacity", "0.18")
      .leaf();
  // The page rectangle and the focus outline form one path. Under the even-odd rule the focus area
  // is left unfilled, so this veil falls only outside it. Together with the veil above, the
  // surroundings are covered by 1 - 0.82 * 0.62, about 49 per cent, against 18 per cent inside.
  w.open("path")
      .attr("d", "M0,0H" + shortest(kInner) + "V" + shortest(H) + "H0Z" + path(*focus, f, u))
      .attr("fill", kVeil)
      .attr("fill-opacity", "0.38")
      .attr("fill-rule", "evenodd")
      .leaf();
  const BBox fb = maps::bounds(*focus);
  const double t = f.Y(fb.ymin), b = f.Y(fb.ymax);

  std::string out;
  if (with_county) {
    for (const auto& id : counties_of(atlas, state_id)) {
      // The focus county is skipped here because it gets its own heavier ink outline after the
      // loop.
      if (id == *county_id) continue;
      w.open("path")
          .attr("d", path(atlas.county(id), f, u))
          .attr("fill", "none")
          .attr("stroke", kPaper)
          .attr("stroke-opacity", "0.8")
          .attr("stroke-width", "1")
          .leaf();
    }
    w.open("path")
        .attr("d", path(*focus, f, u))
        .attr("fill", "none")
        .attr("stroke", kInk)
        .attr("stroke-width", "2.6")
        .attr("stroke-linejoin", "round")
        .leaf();
    std::vector<Point> ideal, avoid;
    if (auto p = interior_point(*focus, f, towns)) ideal.push_back(*p);
    const Town* biggest = nullptr;
    for (const auto& town : towns) {
      // Comparisons with a value that is not a number are false, so such a town in first place
      // could not be displaced as the biggest. The exception stops the drawing instead.
      if (std::isnan(town.population)) throw std::logic_error("town population is not a number");
      // On equal populations the later town in the list wins.
      if (!biggest || town.population >= biggest->population) biggest = &town;
    }
    if (biggest) avoid.push_back(f(geo::albers_usa(biggest->lng, biggest->lat)));
    // The notes are drawn over the towns; no town label may sit under them, and their arrows
    // bend around the largest towns.
    const Bounds frame{0, 0, kInner, H};
    // The notes have to be settled before the towns are drawn, because their shapes are handed to
    // towns_svg as areas for the labels to avoid.
    const NoteLayout notes = notes_clear_of_towns(note_layout(ideal, avoid, kInner, H, t, b), towns,
                                                  f, frame, kCountyTownSize);
    const NoteShapes shapes = note_shapes(notes);
    w.raw(towns_svg(towns, f, frame, kCountyTownSize, &shapes));
    // The finished text moves from the writer into `out`, so anything drawn from here on has to be
    // appended to `out`.
    out = std::move(w.buffer());
    ideal_avoid(out, ideal, avoid, notes);
  } else {
    for (const auto& id : counties_of(atlas, state_id)) {
      w.open("path")
          .attr("d", path(atlas.county(id), f, u))
          .attr("fill", grade_colour(score(id)))
          .attr("fill-opacity", "0.28")
          .attr("stroke", kPaper)
          .attr("stroke-opacity", "0.85")
          .attr("stroke-width", "0.8")
          .leaf();
    }
    w.open("path")
        .attr("d", path(*focus, f, u))
        .attr("fill", "none")
        .attr("stroke", kInk)
        .attr("stroke-width", "2.4")
        .attr("stroke-linejoin", "round")
        .leaf();
    std::vector<Point> dots;
    // Takes the first eight towns as they come, so it relies on the caller listing the largest
    // first. A shorter list is used whole.
    for (size_t i = 0; i < std::min(kMarkedTowns, towns.size()); ++i)
      dots.push_back(f(geo::albers_usa(towns[i].lng, towns[i].lat)));
    const Bounds frame{0, 0, kInner, H};
    // Up to three best counties at least 70 apart and up to four worst at least 60 apart go in.
    // The points drawn afterwards are the ones that come back in `notes`, so that marks and layout
    // match.
    const KeptNotes notes =
        notes_naming_largest_town(spaced_points(atlas, f, ranked, false, 70, 3, dots),
                                  spaced_points(atlas, f, ranked, true, 60, 4, dots), kInner, H, t,
                                  b, towns, f, frame, kStateTownSize);
    const NoteShapes shapes = note_shapes(notes.layout);
    w.raw(towns_svg(towns, f, frame, kStateTownSize, &shapes));
    out = std::move(w.buffer());
    ideal_avoid(out, notes.ideal, notes.avoid, notes.layout);
  }
  return compose(H, n, out);
}

// Current-country forms.
std::optional<StateCover> state_cover(std::string_view state_id, const ScoreFn& score, double width,
                                      const std::optional<Town>& capital) {
  return state_cover(geo::atlas(), state_id, score, width, capital);
}
std::optional<std::string> county_cover(std::string_view state_id, std::string_view county_id,
                                        const ScoreFn& score, double width,
                                        const std::vector<Town>& towns,
                                        const std::optional<AerialImage>& aerial) {
  return county_cover(geo::atlas(), state_id, county_id, score, width, towns, aerial);
}
std::optional<std::string> from_above(std::string_view state_id,
                                      std::optional<std::string_view> county_id,
                                      const ScoreFn& score, double width,
                                      const std::vector<Town>& towns,
                                      const std::vector<std::string>& ranked,
                                      const std::optional<AerialImage>& aerial) {
  // An empty county_id is passed on as it is and selects the state view.
  return from_above(geo::atlas(), state_id, county_id, score, width, towns, ranked, aerial);
}

}  // namespace tw::cover
