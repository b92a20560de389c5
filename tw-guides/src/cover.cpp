/*
 * Draws the pieces of a map cover as SVG text: state and county shapes, soft shadows, a grade key,
 * town cards, hand-drawn notes and an embedded aerial image. A ViewFit from fit_box() carries map
 * coordinates into a frame, and the drawing code places its work through it. Notes and towns
 * compete for room: note_layout() sets words and arrows, note_shapes() turns them into boxes and
 * lines, and town_cards() works round those. The two searches over notes repeat that placement to
 * choose bends and drop points. Jitter is seeded from point indexes, so equal input gives equal
 * drawings. Helpers that append to a string move it into a Writer and back, so one holder owns the
 * text at a time.
 */
#include "tw/cover.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>

#include <openssl/evp.h>

#include "tw/projection.hpp"
#include "tw/svg.hpp"
#include "tw/text_metrics.hpp"

namespace tw::cover {

namespace {

using svg::fixed;
using svg::shortest;
using svg::Writer;

// Searched in order by capital_of(), which compares codes exactly, so a lower-case code finds
// nothing. A code must appear once, since the first match wins.
constexpr std::pair<std::string_view, std::string_view> kCapitals[] = {
    {"AL", "Montgomery"},    {"AK", "Juneau"},         {"AZ", "Phoenix"},
    {"AR", "Little Rock"},   {"CA", "Sacramento"},     {"CO", "Denver"},
    {"CT", "Hartford"},      {"DE", "Dover"},          {"DC", "Washington"},
    {"FL", "Tallahassee"},   {"GA", "Atlanta"},        {"HI", "Honolulu"},
    {"ID", "Boise"},         {"IL", "Springfield"},    {"IN", "Indianapolis"},
    {"IA", "Des Moines"},    {"KS", "Topeka"},         {"KY", "Frankfort"},
    {"LA", "Baton Rouge"},   {"ME", "Augusta"},        {"MD", "Annapolis"},
    {"MA", "Boston"},        {"MI", "Lansing"},        {"MN", "St. Paul"},
    {"MS", "Jackson"},       {"MO", "Jefferson City"}, {"MT", "Helena"},
    {"NE", "Lincoln"},       {"NV", "Carson City"},    {"NH", "Concord"},
    {"NJ", "Trenton"},       {"NM", "Santa Fe"},       {"NY", "Albany"},
    {"NC", "Raleigh"},       {"ND", "Bismarck"},       {"OH", "Columbus"},
    {"OK", "Oklahoma City"}, {"OR", "Salem"},          {"PA", "Harrisburg"},
    {"RI", "Providence"},    {"SC", "Columbia"},       {"SD", "Pierre"},
    {"TN", "Nashville"},     {"TX", "Austin"},         {"UT", "Salt Lake City"},
    {"VT", "Montpelier"},    {"VA", "Richmond"},       {"WA", "Olympia"},
    {"WV", "Charleston"},    {"WI", "Madison"},        {"WY", "Cheyenne"},
    {"PR", "San Juan"},      {"GU", "Hagåtña"},        {"VI", "Charlotte Amalie"},
    {"AS", "Pago Pago"},     {"MP", "Saipan"},         {"BC", "Victoria"},
    {"AB", "Edmonton"},      {"SK", "Regina"},         {"MB", "Winnipeg"},
    {"ON", "Toronto"},       {"QC", "Québec"},         {"NB", "Fredericton"},
    {"NS", "Halifax"},       {"PE", "Charlottetown"},  {"NL", "St. John's"},
    {"YT", "Whitehorse"},    {"NT", "Yellowknife"},    {"NU", "Iqaluit"},
};

// One coordinate pair of path data, each number at one decimal.
std::string pt(double x, double y) { return fixed(x, 1) + "," + fixed(y, 1); }

// Rust-style clamp: a range whose lower end exceeds its upper end is a programming fault.
double clamp_checked(double v, double lo, double hi) {
  // This test has to come before std::clamp, whose behaviour is undefined when the lower end
  // exceeds the upper.
  if (lo > hi)
    throw std::logic_error("clamp range is empty: the drawing is too narrow for its labels");
  return std::clamp(v, lo, hi);
}

// The list must not be empty, or this divides zero by zero; note_layout() checks that before
// calling.
double mean_x(const std::vector<Point>& pts) {
  double s = 0;
  for (const auto& p : pts) s += p.x;
  return s / static_cast<double>(pts.size());
}

// Appends one word in the hand face, turned about its own anchor so that its starting point stays
// at (lx, ly) whatever the angle. The content goes in raw, so it must already be valid markup.
void hand_text(std::string& out, double lx, double ly, std::string_view size, std::string_view fill,
               std::string_view stroke, int angle, std::string_view content) {
  // The caller's string is moved into the Writer and handed back at the end, so nothing else may
  // append to it in between.
  Writer w(std::move(out));
  w.open("text")
      .attr_short("x", lx)
      .attr_short("y", ly)
      .attr("font-family", "Caveat")
      .attr("font-weight", "700")
      .attr("font-size", size)
      .attr("fill", fill)
      .attr("stroke", stroke)
      .attr("stroke-width", "4")
      .attr("paint-order", "stroke")
      .attr("stroke-linejoin", "round")
      .attr("transform",
            "rotate(" + std::to_string(angle) + " " + shortest(lx) + " " + shortest(ly) + ")")
      .body()
      .raw(content)
      .close("text");
  out = std::move(w.buffer());
}

// Encodes chunk by chunk through a fixed buffer, so the int length that EVP_EncodeBlock takes is
// not exceeded by large input. Empty input gives an empty string.
std::string base64(std::string_view bytes) {
  std::string out;
  // Four characters for each started group of three bytes: 4 bytes make two groups, so 8
  // characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  constexpr size_t kChunk =
      size_t{3} * 16384;  // whole groups of three, so padding only ends the last chunk
  // A full chunk of 49152 bytes becomes 65536 characters, and EVP_EncodeBlock also writes a
  // terminating NUL, hence the extra byte.
  unsigned char buf[kChunk / 3 * 4 + 1];
  for (size_t at = 0; at < bytes.size(); at += kChunk) {
    const size_t n = std::min(kChunk, bytes.size() - at);
    const int len = EVP_EncodeBlock(buf, reinterpret_cast<const unsigned char*>(bytes.data() + at),
                                    static_cast<int>(n));
    // The returned length leaves out the NUL, so none ends up between chunks.
    out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(len));
  }
  return out;
}

// Twice the signed area of a closed ring (the shoelace sum over consecutive points).
double ring_area(const Ring& ring) {
  double a = 0;
  // The closing edge is not added here, so the ring must repeat its first point at the end. The
  // square (0,0), (1,0), (1,1), (0,1), (0,0) sums to 2. Writing i + 1 < size keeps an empty ring
  // from wrapping the unsigned count.
  for (size_t i = 0; i + 1 < ring.size(); ++i)
    a += ring[i].x * ring[i + 1].y - ring[i + 1].x * ring[i].y;
  return a;
}

// Needs at least one ring, as it returns a reference into the list; that reference lives no longer
// than the list does. Areas are compared by magnitude because a ring's sign depends on its
// direction, and on a tie the later ring wins.
const Ring& largest_ring(const Rings& rings) {
  size_t best = 0;
  for (size_t i = 1; i < rings.size(); ++i) {
    if (std::abs(ring_area(rings[i])) >= std::abs(ring_area(rings[best]))) best = i;
  }
  return rings[best];
}

// Distance from p to the nearest edge of any ring, positive inside (even-odd over all rings).
double signed_distance(Point p, const Rings& rings) {
  bool inside = false;
  // With no edges at all this stays infinite, and the result is minus infinity: outside and
  // endlessly far.
  double best = std::numeric_limits<double>::infinity();
  for (const auto& ring : rings) {
    const size_t n = ring.size();
    // Index j trails i and starts at the last point, so the ring is closed even if its first point
    // is not repeated. If it is repeated, the extra edge has no length and is handled below.
    for (size_t i = 0, j = n ? n - 1 : 0; i < n; j = i++) {
      const Point a = ring[i], b = ring[j];
      // A ray cast from p towards larger x flips the flag at each edge it crosses. The half-open
      // test on y counts a shared vertex once, and it also ensures that a.y and b.y differ before
      // the division.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
        inside = !inside;
      double dx = b.x - a.x, dy = b.y - a.y, x = a.x, y = a.y;
      if (dx != 0 || dy != 0) {
        // How far along the edge the foot of the perpendicular from p falls, 0 at a and 1 at b.
        // Beyond 1 the nearest point is b, below 0 it stays a, and a zero-length edge skips this
        // and keeps a.
        const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
        if (t > 1) {
          x = b.x;
          y = b.y;
        } else if (t > 0) {
          x += dx * t;
          y += dy * t;
        }
      }
      best = std::min(best, std::hypot(p.x - x, p.y - y));
    }
  }
  return inside ? best : -best;
}

// Whether the segment from a to b meets the box (clipped against it, Liang-Barsky).
bool segment_meets_box(Point a, Point b, const LabelBox& box) {
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  // A point a + t * (dx, dy) is within side i while t * p[i] <= q[i], for the left, right, top and
  // bottom sides in turn. From (0,0) to (10,0) against a box from x 4 to 6 and y -1 to 1, the left
  // side gives t0 = 0.4 and the right t1 = 0.6, so they meet.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - box.x0, box.x1 - a.x, a.y - box.y0, box.y1 - a.y};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this side: it is either wholly outside it or not limited by it,
    // and dividing by p[i] must be avoided.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    // A negative p means the segment is entering through this side, so it raises the start; a
    // positive one means it is leaving and lowers the end. Equal ends still count, so a mere touch
    // is a meeting.
    if (p[i] < 0)
      t0 = std::max(t0, r);
    else
      t1 = std::min(t1, r);
    if (t0 > t1) return false;
  }
  return true;
}

// A label that wants a place, with the size it would like best. The area is the doubled figure
// from ring_area(), which does for ordering.
struct LabelCandidate {
  std::string text;
  Point at;
  double size;
  double area;  // of the county's largest part: big counties are labelled first
};

struct PlacedLabel {
  std::string text;
  Point at;
  double size;
};

// Labels in their given order, each at its size or smaller, down to the smallest readable size;
// a label that still touches a placed one is dropped. Larger counties choose first.
std::vector<PlacedLabel> place_labels(std::vector<LabelCandidate> candidates) {
  constexpr double kSmallest = 5;
  // Places are handed out in this order of indexes, while the candidates stay put, so the result
  // can come out in the order given.
  std::vector<size_t> order(candidates.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Stable, so that counties of equal area keep their given order and the outcome does not vary.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return candidates[a].area > candidates[b].area; });
  std::vector<LabelBox> placed;
  // Stays empty for a label that found no room, which is how the last loop knows to drop it.
  std::vector<std::optional<double>> size(candidates.size());
  for (size_t i : order) {
    const auto& c = candidates[i];
    // Shrinks by 15 percent a try and stops at the floor: 11, 9.35, 7.95, 6.76, 5.74, then 5. The
    // floor itself is tried once before the check below gives up.
    for (double fs = c.size;; fs = std::max(kSmallest, fs * 0.85)) {
      const LabelBox box = label_box(c.text, c.at, fs);
      if (std::none_of(placed.begin(), placed.end(),
                       [&](const LabelBox& b) { return b.overlaps(box); })) {
        placed.push_back(box);
        size[i] = fs;
        break;
      }
      if (fs <= kSmallest) break;
    }
  }
  std::vector<PlacedLabel> out;
  for (size_t i = 0; i < candidates.size(); ++i) {
    // The text can be moved out here because the placing loop has finished measuring it.
    if (size[i]) out.push_back({std::move(candidates[i].text), candidates[i].at, *size[i]});
  }
  return out;
}

}  // namespace

// Open boxes: two that share just an edge do not overlap, unlike in touches().
bool LabelBox::overlaps(const LabelBox& o) const {
  return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
}

LabelBox label_box(std::string_view label, Point anchor, double size) {
  // Centred on the anchor; the glyphs reach from the cap height above the baseline (set 0.35 em
  // below the anchor) to the descenders, and the halo stroke adds 1.2 on every side.
  constexpr double kHalo = 1.2;
  const double half = text::width(label, size) / 2;
  const double baseline = anchor.y + 0.35 * size;
  // At size 10 with the anchor at y 100, the baseline is 103.5 and the box runs from 95.1 to
  // 106.9. county_map() draws its text at the same 0.35 em offset with a stroke of 2.4, half of
  // which lies outside the glyphs; change them together.
  return {anchor.x - half - kHalo, baseline - 0.72 * size - kHalo, anchor.x + half + kHalo,
          baseline + 0.22 * size + kHalo};
}

// Finds a point deep inside the shape by searching square cells, most promising first, until no
// cell can beat the best point by more than the precision. A smaller precision means more cells to
// split. Gives nothing when there are no rings or the largest one has no points.
std::optional<Point> label_point(const Rings& rings, double precision) {
  if (rings.empty()) return std::nullopt;
  // The search covers the largest ring's bounds, but distances are measured to all rings, so holes
  // and neighbouring parts push the label away too.
  const Ring& outer = largest_ring(rings);
  if (outer.empty()) return std::nullopt;
  const BBox b = maps::bounds(Rings{outer});
  const double cell = std::min(b.w(), b.h());
  // A shape without width or height has no interior to search, and a zero cell would keep the grid
  // loops below from advancing.
  if (!(cell > 0)) return outer.front();
  struct Cell {
    Point c;
    double h, d, max;
  };
  auto make = [&](double x, double y, double h) {
    const double d = signed_distance({x, y}, rings);
    // The most any point of the cell could reach: the centre's distance plus the half diagonal. A
    // centre at distance 3 in a cell of half side 2 gives about 5.83.
    return Cell{{x, y}, h, d, d + h * std::sqrt(2.0)};
  };
  auto cmp = [](const Cell& lhs, const Cell& rhs) { return lhs.max < rhs.max; };
  std::vector<Cell> queue;
  // The cell is as wide as the shorter side, so a 30 by 10 box starts with three cells in a row.
  for (double x = b.xmin; x < b.xmax; x += cell) {
    for (double y = b.ymin; y < b.ymax; y += cell) {
      queue.push_back(make(x + cell / 2, y + cell / 2, cell / 2));
      std::push_heap(queue.begin(), queue.end(), cmp);
    }
  }
  // The centre of the bounds and the centroid are tried first as points without extent. A good
  // early best lets the loop discard more cells unsplit.
  Cell best = make((b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2, 0);
  if (const auto c = geo::centroid(Rings{outer})) {
    const Cell at_centroid = make(c->x, c->y, 0);
    if (at_centroid.d > best.d) best = at_centroid;
  }
  while (!queue.empty()) {
    // pop_heap moves the cell with the highest bound to the back, where it can be taken off; the
    // two steps belong together, as do push_back and push_heap.
    std::pop_heap(queue.begin(), queue.end(), cmp);
    const Cell top = queue.back();
    queue.pop_back();
    if (top.d > best.d) best = top;
    // Even this cell's bound is not enough of a gain, so it is not split. The queue still drains,
    // but the remaining cells have bounds no higher and the best does not fall, so they are
    // skipped as well.
    if (top.max - best.d <= precision) continue;
    const double h = top.h / 2;
    // Four quarters, each centred half of the old half side away from the old centre.
    for (const auto& [dx, dy] : {std::pair{-h, -h}, {h, -h}, {-h, h}, {h, h}}) {
      queue.push_back(make(top.c.x + dx, top.c.y + dy, h));
      std::push_heap(queue.begin(), queue.end(), cmp);
    }
  }
  return best.c;
}

// The padding share p applies at both ends of each side: a width of 100 with p = 0.02 becomes 104.
// county_map() reads the proportions from here before choosing a frame, and fit_box() uses the
// same numbers.
std::pair<double, double> padded_size(const BBox& b, double p) {
  const double dx = b.xmax - b.xmin, dy = b.ymax - b.ymin;
  return {(b.xmax + p * dx) - (b.xmin - p * dx), (b.ymax + p * dy) - (b.ymin - p * dy)};
}

// The blur stands in for the output unit, so the outline's detail follows the blur and not the
// print size.
std::string shadow_path(const Rings& rings, const ViewFit& fit, const Shadow& s) {
  return path(rings, fit, s.blur);
}

// H and V take absolute coordinates, so the far edges are passed and not the width and height.
std::string rect_path(double x, double y, double w, double h) {
  return "M" + pt(x, y) + "H" + fixed(x + w, 1) + "V" + fixed(y + h, 1) + "H" + fixed(x, 1) + "Z";
}

// The ink at signed distance d from a straight edge under a Gaussian blur whose deviation is
// s.blur, positive outside. On the edge it is half the opacity, one blur outside about 0.16 of it,
// and deep inside it nears the full opacity. The blur must not be zero.
double shadow_ink(const Shadow& s, double d) {
  return s.opacity * 0.5 * std::erfc(d / s.blur / std::sqrt(2.0));
}

// Imitates a blurred shadow with stacked, half-clear copies of one path, using no SVG filter. The
// outline is the stroke width that the shape itself is drawn with, 0 for a bare fill. Call it
// before drawing the shape, or the shadow lies on top.
void cast_shadow(std::string& out, std::string_view d, double outline, const Shadow& s) {
  Writer w(std::move(out));
  w.open("g")
      .attr("transform", "translate(" + shortest(s.dx) + " " + shortest(s.dy) + ")")
      .attr("fill", kShadowInk)
      .attr("stroke", kShadowInk)
      .attr("stroke-linejoin", "round")
      .body();
  // Band i reaches i bands beyond the silhouette's edge. Where the bands from i outwards overlap
  // they lay down 1 - prod(1 - a_j) together; that is set to the blurred edge's ink in the middle
  // of the step between band i - 1's reach and band i's.
  // An outline cannot shrink the shape: the bands that would reach inside the bare shape's edge
  // become one, the bare shape, with the ink of the step inside that edge.
  const double band = s.blur * kShadowBand;
  double beyond = 0;  // the ink of the bands outside the current one
  for (int i = kShadowLastBand; i >= kShadowFirstBand; --i) {
    // A stroke is centred on its path, so reaching i bands further on each side takes twice that
    // in width.
    const double width = outline + 2 * i * band;
    // Measured from the edge of the outlined shape. When no stroke is left, the bare fill ends
    // half an outline inside that edge.
    const double reach = width > 0 ? i * band : -outline / 2;
    const double want = shadow_ink(s, reach - band / 2);
    // Solves 1 - want = (1 - a) * (1 - beyond) for this band's own opacity. With 0.1 already laid
    // down outside and 0.28 wanted, a = 1 - 0.72 / 0.9 = 0.2.
    const double a = 1 - (1 - want) / (1 - beyond);
    beyond = want;
    // One opacity for the band's fill and outline together: where they overlap the ink counts once.
    w.open("path").attr("d", d).attr("opacity", a, 3);
    if (width > 0) {
      w.attr("stroke-width", width, 2).leaf();
      continue;
    }
    // No stroke is left to narrow, so further bands would repeat the same fill; the loop ends with
    // this one.
    w.attr("stroke", "none").leaf();
    break;
  }
  w.close("g");
  out = std::move(w).str();
}

// Bands must rise without gaps, each starting where the last ended, because grade_colour() looks
// at the upper ends alone.
const std::array<GradeBand, 5> kGradeBands = {{
    {"F", 0, 3.5, "#C8553D"},
    {"D", 3.5, 4.5, "#E58A45"},
    {"C", 4.5, 5.5, "#E9C25A"},
    {"B", 5.5, 6.5, "#8DB86B"},
    {"A", 6.5, 10, "#2F7A45"},
}};

// An upper end belongs to the next band: 3.5 is not below F's top, so it is coloured as D. A
// missing score gets a colour of its own, and a negative one falls in F.
std::string_view grade_colour(std::optional<double> score) {
  if (!score) return kUnscored;
  const double s = *score;
  // The first band the score is below the top of; anything past the last band's top is an A.
  for (const auto& band : kGradeBands)
    if (s < band.to) return band.colour;
  return kGradeBands.back().colour;
}

namespace {
constexpr double kKeyGap = 0.25;  // between swatches, in swatch sides
}  // namespace

// Five swatches and four gaps make 5 + 4 * 0.25 = 6 sides, so a side of 16 gives 96. It must agree
// with the spacing in grade_key(), since county_map() uses it to align the key to the right.
double grade_key_width(double side) {
  return side * (static_cast<double>(kGradeBands.size()) +
                 kKeyGap * static_cast<double>(kGradeBands.size() - 1));
}

std::string grade_key(double x, double y, double side) {
  Writer w;
  for (size_t i = 0; i < kGradeBands.size(); ++i) {
    const auto& band = kGradeBands[i];
    // Swatches start 1.25 sides apart, so the last one starts 5 sides in and ends at 6, the width
    // reported above.
    const double left = x + static_cast<double>(i) * side * (1 + kKeyGap);
    // Letters in paper on the dark swatches (F and A), in ink on the light ones.
    const bool dark = band.grade == "F" || band.grade == "A";
    w.open("rect")
        .attr("x", left, 2)
        .attr("y", y, 2)
        .attr("width", side, 2)
        .attr("height", side, 2)
        .attr("rx", side * 0.15, 2)
        .attr("fill", band.colour)
        .attr("stroke", kInk)
        .attr("stroke-opacity", "0.35")
        .attr("stroke-width", side * 0.05, 3)
        .leaf();
    w.open("text")
        .attr("x", left + side / 2, 2)
        .attr("y", y + side * 0.74, 2)
        .attr("text-anchor", "middle")
        .raw(kLabelFont)
        .attr("font-size", side * 0.7, 2)
        .attr("fill", dark ? kPaper : kInk)
        .body()
        .text(band.grade)
        .close("text");
  }
  return std::move(w).str();
}

// Pads the box by the share p, then widens the view on one axis until it has the frame's
// proportions, keeping the box centred. At least one side of the box must be longer than zero, as
// the scale divides by the view's width.
ViewFit fit_box(const BBox& b, double p, double W, double H, double ox, double oy) {
  const double dx = b.xmax - b.xmin, dy = b.ymax - b.ymin;
  const double xmin = b.xmin - p * dx, xmax = b.xmax + p * dx;
  const double ymin = b.ymin - p * dy, ymax = b.ymax + p * dy;
  const auto [sw, sh] = padded_size(b, p);
  ViewFit f;
  f.ox = ox;
  f.oy = oy;
  double view_w;
  // The box is wider in proportion than the frame, so the width decides and the spare height is
  // split above and below. A padded 200 by 50 box in a 100 by 100 frame gets a view 200 high, 75
  // extra at each end, and a scale of 0.5.
  if (sw / sh > W / H) {
    f.x0 = xmin;
    f.x1 = xmax;
    const double vh = sw * H / W;
    f.y0 = ymin - (vh - sh) / 2;
    f.y1 = f.y0 + vh;
    view_w = sw;
  } else {
    view_w = sh * W / H;
    f.x0 = xmin - (view_w - sw) / 2;
    f.x1 = f.x0 + view_w;
    f.y0 = ymin;
    f.y1 = ymax;
  }
  // One scale serves both axes because the view now has the frame's proportions.
  f.k = W / view_w;
  return f;
}

ViewFit fit_rings(const Rings& rings, double pad, double W, double H, double ox, double oy) {
  return fit_box(maps::bounds(rings), pad, W, H, ox, oy);
}

// Turns rings into path data for a frame. The unit is the size of one output unit in frame
// coordinates, so the same shape can carry less detail when printed smaller.
std::string path(const Rings& rings, const ViewFit& fit, double unit) {
  // The weights are in square frame units: an output unit spans unit / k frame units.
  const double step = geo::print_step(unit), min_weight = geo::print_min_weight(unit / fit.k);
  std::string d;
  // Reused for each ring, so its storage is not allocated afresh.
  Ring fitted;
  for (const auto& ring : rings) {
    fitted.clear();
    // Points are fitted before they are thinned, because the step applies in frame coordinates.
    for (const auto& p : ring) fitted.push_back(fit(p));
    geo::append_print_path(d, fitted, step, min_weight);
  }
  return d;
}

// The returned view refers to the static table, so it stays valid for the whole run.
std::optional<std::string_view> capital_of(std::string_view code) {
  for (const auto& [c, name] : kCapitals) {
    if (c == code) return name;
  }
  return std::nullopt;
}

bool left_out_of_mini(std::string_view state_id) {
  // Alaska, Hawaii, American Samoa, Guam, the Northern Mariana Islands, Puerto Rico and the
  // Virgin Islands of the United States, by state FIPS code.
  static constexpr std::string_view kLeftOut[] = {"02", "15", "60", "66", "69", "72", "78"};
  // The codes belong to the United States, so under another country the same digits must not leave
  // anything out.
  return current_country() == Country::US &&
         std::find(std::begin(kLeftOut), std::end(kLeftOut), state_id) != std::end(kLeftOut);
}

// Draws the small country map with one state picked out in red. The fit is returned along with the
// drawing, so a caller can place other things on the same map.
Mini us_mini(const Atlas& atlas, std::string_view s, double w, double h, double unit) {
  std::vector<std::string> ids;
  BBox box;
  for (auto& id : atlas.state_ids()) {
    // Left-out states must not reach the box, or their distance would shrink everything else.
    if (left_out_of_mini(id)) continue;
    box.add(atlas.state(id));
    ids.push_back(std::move(id));
  }
  Mini m;
  // The map starts at 8 and the paper runs from 2 to w + 14, which leaves a border of 6 on every
  // side.
  m.fit = fit_box(box, 0.04, w, h, 8, 8);
  Writer wr;
  // Writes straight into the Writer's buffer, ahead of the paper, so the shadow lies beneath it.
  cast_shadow(wr.buffer(), rect_path(2, 2, w + 12, h + 12), 0, kSoft);
  wr.open("rect")
      .attr("x", 2, 1)
      .attr("y", 2, 1)
      .attr("width", w + 12, 1)
      .attr("height", h + 12, 1)
      .attr("fill", kPaper)
      .leaf();
  for (const auto& id : ids) {
    wr.open("path")
        .attr("d", path(atlas.state(id), m.fit, unit))
        .attr("fill", id == s ? kRed : kSand)
        .attr("stroke", kPaper)
        .attr("stroke-width", "0.5")
        .leaf();
  }
  m.svg = std::move(wr).str();
  return m;
}

Mini us_mini(std::string_view s, double w, double h, double unit) {
  return us_mini(geo::atlas(), s, w, h, unit);
}

namespace {

// Whether a box lies under a note's word or is crossed by one of its arrows.
bool under_notes(const NoteShapes& notes, const LabelBox& box) {
  // Words are tested as open boxes, while a line that just touches the box already counts. Marks
  // are left to town_cards(), which applies them to cards and not to dots.
  if (std::any_of(notes.boxes.begin(), notes.boxes.end(),
                  [&](const LabelBox& b) { return box.overlaps(b); }))
    return true;
  return std::any_of(notes.lines.begin(), notes.lines.end(), [&](const std::vector<Point>& line) {
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      if (segment_meets_box(line[i], line[i + 1], box)) return true;
    }
    return false;
  });
}

// Closed boxes: touching counts, so a card keeps a hair's gap from its neighbours.
bool touches(const LabelBox& a, const LabelBox& b) {
  return !(a.x1 < b.x0 || a.x0 > b.x1 || a.y1 < b.y0 || a.y0 > b.y1);
}

}  // namespace

// How far a town's card sits from its dot: beside it, then past a note's mark on the dot.
constexpr double kCardGaps[] = {9, 15};
// A card at a corner of its dot sits this share of the gap off it across and down.
constexpr double kCornerShare = 0.7;

// Gives each town in turn the first free place for its card, so earlier towns have first choice
// and a town without a place is left out entirely. Without notes, just the bounds and the other
// towns matter. The cards come back in the towns' order, each with its town's index.
std::vector<TownCard> town_cards(const std::vector<Town>& towns, const ViewFit& fit, Bounds bd,
                                 double s, const NoteShapes* notes) {
  std::vector<LabelBox> placed;
  std::vector<TownCard> out;
  const auto taken = [&](const LabelBox& c) {
    return std::any_of(placed.begin(), placed.end(),
                       [&](const LabelBox& b) { return touches(c, b); });
  };
  const auto clear = [&](const LabelBox& c) {
    return !taken(c) && !(notes && under_notes(*notes, c));
  };
  const auto off_marks = [&](const LabelBox& c) {
    return !notes || std::none_of(notes->marks.begin(), notes->marks.end(),
                                  [&](const LabelBox& m) { return c.overlaps(m); });
  };
  for (size_t i = 0; i < towns.size(); ++i) {
    const Town& t = towns[i];
    const Point p = fit(geo::albers_usa(t.lng, t.lat));
    const double x = p.x, y = p.y;
    // The dot must lie more than 8 inside the bounds. Written as a negated test, it also skips a
    // town whose coordinates are not numbers.
    if (!(bd.x0 + 8 < x && x < bd.x1 - 8 && bd.y0 + 8 < y && y < bd.y1 - 8)) continue;
    // towns_svg() draws a dot of radius 5.2 with a stroke of 2, so it reaches 6.2; the box of 7
    // leaves a little air.
    const LabelBox dot{x - 7, y - 7, x + 7, y + 7};
    if (!clear(dot)) continue;
    // The 10 is 5 of padding on each side of the name, matching the text's start in towns_svg().
    const double cw = text::width(t.name, s) + 10;
    const double ch = s + 7;
    // Right of the dot is preferred, unless the card would come within 4 of the right edge; then
    // the left is tried first.
    const bool right_first = x + 10 + cw < bd.x1 - 4;
    // The card beside its dot, or a little farther off, past a mark on the dot; the largest
    // town's card also tries the four corners off its dot.
    const auto place = [&]() -> std::optional<TownCard> {
      for (const double gap : kCardGaps) {
        const double right = x + gap, left = x - gap - cw, centred = x - cw / 2;
        const double d = gap * kCornerShare;
        const std::pair<double, double> places[] = {
            {right_first ? right : left, y - ch / 2},
            {right_first ? left : right, y - ch / 2},
            {centred, y - gap - ch},
            {centred, y + gap},
            {x + d, y - d - ch},
            {x + d, y + d},
            {x - d - cw, y - d - ch},
            {x - d - cw, y + d},
        };
        // Places are listed from best to worst, and the whole list is tried at the near gap before
        // the far one. The first town gets all eight, the others the first four.
        for (const auto& [u, v] : std::span(places).first(i == 0 ? 8 : 4)) {
          if (u < bd.x0 + 4 || u + cw > bd.x1 - 4 || v < bd.y0 + 4 || v + ch > bd.y1 - 4) continue;
          // The margin of 2 is also added to placed cards, so two cards end up more than 4 apart.
          const LabelBox card{u - 2, v - 2, u + cw + 2, v + ch + 2};
          if (clear(card) && off_marks(card)) return TownCard{i, {x, y}, u, v, cw, ch};
        }
      }
      return std::nullopt;
    };
    if (const auto card = place()) {
      // The town's own dot goes in after its card is settled. At a gap of 9 the widened card
      // starts at x + 7, exactly where the dot's box ends, and since touching counts, adding the
      // dot earlier would rule that place out.
      placed.push_back({card->x - 2, card->y - 2, card->x + cw + 2, card->y + ch + 2});
      placed.push_back(dot);
      out.push_back(*card);
    }
  }
  return out;
}

std::string towns_svg(const std::vector<Town>& towns, const ViewFit& fit, Bounds bd, double s,
                      const NoteShapes* notes) {
  Writer w;
  // Draws just what town_cards() chose. The same arguments give the same cards, so the searches
  // over notes can count on what appears here.
  for (const auto& c : town_cards(towns, fit, bd, s, notes)) {
    const double u = c.x, v = c.y, cw = c.width, ch = c.height;
    cast_shadow(w.buffer(), rect_path(u, v, cw, ch), 0, kSoft);
    w.open("rect")
        .attr("x", u, 1)
        .attr("y", v, 1)
        .attr("width", cw, 1)
        .attr("height", ch, 1)
        .attr("rx", "1.5")
        .attr("fill", kWhite)
        .attr("fill-opacity", "0.94")
        .leaf();
    w.open("text")
        .attr("x", u + 5, 1)
        .attr("y", v + ch / 2 + 0.36 * s, 1)
        .raw(kLabelFont)
        .attr_short("font-size", s)
        .attr("fill", kInk)
        .body();
    w.text(towns[c.town].name).close("text");
    w.open("circle")
        .attr("cx", c.dot.x, 1)
        .attr("cy", c.dot.y, 1)
        .attr("r", "5.2")
        .attr("fill", kInk)
        .attr("stroke", kWhite)
        .attr("stroke-width", "2")
        .leaf();
  }
  return std::move(w).str();
}

// A linear congruential step that relies on 64-bit unsigned wrap-around. The top 31 bits are
// divided by 2 to the 31st, so the result is at least 0 and below 1. The high bits are used
// because the low ones of such a generator repeat quickly.
double Jitter::next() {
  state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
  return static_cast<double>(state_ >> 33) / 2147483648.0;
}

Bend seeded_bend(std::uint64_t seed) {
  Jitter j(seed);
  // Both draws are taken in a fixed order, as separate declarators run left to right; swapping
  // them would change existing drawings.
  const double r1 = j.next(), r2 = j.next();
  return {r1 < 0.5 ? 0.22 : -0.22, r2 < 0.5 ? -0.22 : 0.22};
}

// Works out a curved arrow from its two ends: a quadratic curve that stops 9 short of the target,
// and two barbs. Both ends are kept in the result, so the arrow can be bent anew from it.
ArrowShape arrow_shape(Point from, Point to, Bend bend) {
  const double dx = to.x - from.x, dy = to.y - from.y;
  // At least 1, so coinciding points give a zero direction and no division by zero.
  const double len = std::max(std::sqrt(dx * dx + dy * dy), 1.0);
  const double ux = dx / len, uy = dy / len;
  const Point tip{to.x - 9 * ux, to.y - 9 * uy};
  const double mx = (from.x + tip.x) / 2, my = (from.y + tip.y) / 2;
  // The control point moves off the middle by a share of the arrow's extent on the other axis.
  // From (0,0) to (100,0) the tip is (91,0), and a down of 0.22 puts the control at (45.5, 22);
  // across has no effect there, as dy is 0.
  const Point c{mx + bend.across * dy, my + bend.down * dx};
  // A quadratic curve arrives along the line from its control point to its end, so the head is
  // aimed by that line and not by the straight one between the ends.
  const double hx = tip.x - c.x, hy = tip.y - c.y;
  const double hl = std::max(std::sqrt(hx * hx + hy * hy), 1.0);
  const double wx = hx / hl, wy = hy / hl;
  // Each barb is about 10 long and turned 30 degrees from the arriving direction, 0.87 and 0.5
  // being its rounded cosine and sine.
  return {from,
          to,
          c,
          tip,
          {tip.x - 10 * (0.87 * wx - 0.5 * wy), tip.y - 10 * (0.87 * wy + 0.5 * wx)},
          {tip.x - 10 * (0.87 * wx + 0.5 * wy), tip.y - 10 * (0.87 * wy - 0.5 * wx)}};
}

// The shaft as 25 points with both ends included, for the collision tests; arrow() draws the true
// curve.
std::vector<Point> ArrowShape::polyline() const {
  std::vector<Point> out;
  constexpr int kSteps = 24;
  for (int i = 0; i <= kSteps; ++i) {
    const double t = static_cast<double>(i) / kSteps, u = 1 - t;
    out.push_back({u * u * from.x + 2 * u * t * control.x + t * t * tip.x,
                   u * u * from.y + 2 * u * t * control.y + t * t * tip.y});
  }
  return out;
}

void arrow(std::string& out, const ArrowShape& a, std::string_view colour) {
  Writer w(std::move(out));
  auto stroke = [&](const std::string& d) {
    w.open("path")
        .attr("d", d)
        .attr("fill", "none")
        .attr("stroke", colour)
        .attr("stroke-width", "2.4")
        .attr("stroke-linecap", "round")
        .attr("stroke-linejoin", "round")
        .leaf();
  };
  stroke("M" + pt(a.from.x, a.from.y) + " Q" + pt(a.control.x, a.control.y) + " " +
         pt(a.tip.x, a.tip.y));
  stroke("M" + pt(a.head1.x, a.head1.y) + " L" + pt(a.tip.x, a.tip.y) + " L" +
         pt(a.head2.x, a.head2.y));
  out = std::move(w.buffer());
}

namespace {

// Seeds of the arrows' bends and the crosses' jitter, by the point's index.
constexpr std::uint64_t kIdealSeed = 20, kCrossSeed = 40, kAvoidSeed = 60;
// Where an arrow leaves its word, from the word's anchor.
constexpr Point kIdealTail{34, 6}, kAvoidTail{34, -24};
// An avoid arrow points this far below its point, so its head stays off the cross.
constexpr double kAvoidBelow = 6;
// Half the side of the box a circle (its radius and stroke) and a cross (its reach, jitter and
// stroke) cover around their point.
constexpr double kCircleHalf = 7.5, kCrossHalf = 12;
// The bends tried when an arrow must keep clear of the towns, after the seeded one.
constexpr double kBendSteps[] = {0.22, -0.22, 0.4, -0.4, 0};

ArrowShape ideal_arrow(Point word, Point to, Bend bend) {
  return arrow_shape({word.x + kIdealTail.x, word.y + kIdealTail.y}, to, bend);
}
ArrowShape avoid_arrow(Point word, Point to, Bend bend) {
  return arrow_shape({word.x + kAvoidTail.x, word.y + kAvoidTail.y}, {to.x, to.y + kAvoidBelow},
                     bend);
}

void add_word(NoteShapes& out, std::string_view text, Point at, double size) {
  // A word's box: its measured width, the hand face's height, and room for the slant and halo.
  const double w = text::width(text, size, text::Face::Hand);
  // hand_text() turns the words by -6 and -5 degrees, which lifts their far end by about a tenth
  // of their width; 0.12 * w covers that.
  out.boxes.push_back({at.x - 4, at.y - 0.8 * size - 0.12 * w, at.x + w + 4, at.y + 0.3 * size});
}

// Shaft and head go in as two lines, because consecutive points of one line are joined when
// tested.
void add_arrow(NoteShapes& out, const ArrowShape& a) {
  out.lines.push_back(a.polyline());
  out.lines.push_back({a.head1, a.tip, a.head2});
}

// The target point is not tested, since the drawing stops short of it. The tail is covered as the
// first point of the polyline.
bool inside(const ArrowShape& a, Bounds b) {
  const auto in = [&](Point p) { return b.x0 <= p.x && p.x <= b.x1 && b.y0 <= p.y && p.y <= b.y1; };
  const auto line = a.polyline();
  return std::all_of(line.begin(), line.end(), in) && in(a.head1) && in(a.head2);
}

// Which of the towns town_cards() draws under these notes, by the towns' order.
std::vector<bool> drawn_towns(const NoteLayout& notes, const std::vector<Town>& towns,
                              const ViewFit& fit, Bounds bounds, double size) {
  // Runs the full card placement for every question asked, so the searches below pay for each
  // trial.
  const NoteShapes shapes = note_shapes(notes);
  std::vector<bool> drawn(towns.size(), false);
  for (const auto& c : town_cards(towns, fit, bounds, size, &shapes)) drawn[c.town] = true;
  return drawn;
}

// Whether `a` keeps a town that `b` loses before `b` keeps one that `a` loses.
bool keeps_larger_towns(const std::vector<bool>& a, const std::vector<bool>& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return a[i];
  }
  return false;
}

}  // namespace

// Places the two words and an arrow to every point. A word's position is set exactly when its list
// has points, and arrows and marks follow the list's order, which ideal_avoid() relies on.
NoteLayout note_layout(const std::vector<Point>& ideal, const std::vector<Point>& avoid, double W,
                       double H, double t, double b) {
  NoteLayout n;
  if (!ideal.empty()) {
    // Aims 30 left of the points' mean, kept between 24 and W - 110, so a frame narrower than 134
    // throws. The word sits 26 above t but not higher than 34: with t = 50 it lands at 34 and not
    // 24.
    n.ideal_at = Point{clamp_checked(mean_x(ideal) - 30, 24, W - 110), std::max(t - 26, 34.0)};
    for (size_t i = 0; i < ideal.size(); ++i) {
      // The seed depends on the index, so dropping a point renumbers those after it and may change
      // their bends.
      n.ideal_arrows.push_back(ideal_arrow(*n.ideal_at, ideal[i], seeded_bend(kIdealSeed + i)));
      n.ideal_marks.push_back({ideal[i].x - kCircleHalf, ideal[i].y - kCircleHalf,
                               ideal[i].x + kCircleHalf, ideal[i].y + kCircleHalf});
    }
  }
  if (!avoid.empty()) {
    // The mirror case below the drawing: 34 under b, but at least 14 above the bottom of the
    // frame. A width under 120 throws.
    n.avoid_at = Point{clamp_checked(mean_x(avoid) - 26, 20, W - 100), std::min(H - 14, b + 34)};
    for (size_t i = 0; i < avoid.size(); ++i) {
      n.avoid_arrows.push_back(avoid_arrow(*n.avoid_at, avoid[i], seeded_bend(kAvoidSeed + i)));
      n.avoid_marks.push_back({avoid[i].x - kCrossHalf, avoid[i].y - kCrossHalf,
                               avoid[i].x + kCrossHalf, avoid[i].y + kCrossHalf});
    }
  }
  return n;
}

// Bends arrows one at a time so that larger towns keep their cards. It works on its own copy of
// the notes and accepts strict gains alone, so the result loses no larger town that the start had
// kept.
NoteLayout notes_clear_of_towns(NoteLayout notes, const std::vector<Town>& towns,
                                const ViewFit& fit, Bounds bounds, double size) {
  std::vector<bool> best = drawn_towns(notes, towns, fit, bounds, size);
  for (auto* arrows : {&notes.ideal_arrows, &notes.avoid_arrows}) {
    for (size_t i = 0; i < arrows->size(); ++i) {
      // An arrow that costs no town as it is keeps its seeded bend.
      NoteLayout without = notes;
      auto& others = arrows == &notes.ideal_arrows ? without.ideal_arrows : without.avoid_arrows;
      others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
      // If even removing the arrow gains nothing, no bend of it is tried.
      if (!keeps_larger_towns(drawn_towns(without, towns, fit, bounds, size), best)) continue;
      ArrowShape& a = (*arrows)[i];
      for (const double across : kBendSteps) {
        for (const double down : kBendSteps) {
          const ArrowShape tried = arrow_shape(a.from, a.to, {across, down});
          if (!inside(tried, bounds)) continue;
          // The trial is put in place because drawn_towns() reads the whole layout; the old arrow
          // is held so it can be put back when nothing is gained.
          const ArrowShape kept = std::exchange(a, tried);
          auto drawn = drawn_towns(notes, towns, fit, bounds, size);
          if (keeps_larger_towns(drawn, best))
            best = std::move(drawn);
          else
            a = kept;
        }
      }
    }
  }
  return notes;
}

// Drops points until the first town in the list gets its card, or no points remain. The lists are
// returned with the layout built from them, so their indexes keep matching.
KeptNotes notes_naming_largest_town(std::vector<Point> ideal, std::vector<Point> avoid, double W,
                                    double H, double t, double b, const std::vector<Town>& towns,
                                    const ViewFit& fit, Bounds bounds, double size) {
  const auto lay = [&](const std::vector<Point>& i, const std::vector<Point>& a) {
    return notes_clear_of_towns(note_layout(i, a, W, H, t, b), towns, fit, bounds, size);
  };
  const auto names_largest = [&](const NoteLayout& n) {
    // With no towns there is nothing to name, which also keeps the loop below from reading
    // towns[0].
    return towns.empty() || drawn_towns(n, towns, fit, bounds, size)[0];
  };
  KeptNotes kept{std::move(ideal), std::move(avoid), {}};
  kept.layout = lay(kept.ideal, kept.avoid);
  // Each round either finds a single point whose removal is enough, or discards one and starts
  // again, so it ends after at most as many rounds as there are points.
  while (!names_largest(kept.layout) && !(kept.ideal.empty() && kept.avoid.empty())) {
    const Point town = fit(geo::albers_usa(towns[0].lng, towns[0].lat));
    std::vector<Point>* nearest_list = nullptr;
    size_t nearest = 0;
    double nearest_distance = std::numeric_limits<double>::infinity();
    bool named = false;
    // The avoid points before the ideal ones, each list from its lowest-ranked point.
    for (auto* list : {&kept.avoid, &kept.ideal}) {
      // Counts down from the last index to 0; the comparison happens before the decrement, so the
      // unsigned index is not used after wrapping.
      for (size_t k = list->size(); k-- > 0 && !named;) {
        const double away = std::hypot((*list)[k].x - town.x, (*list)[k].y - town.y);
        // Remembers the point closest to the town in case no single removal helps. On equal
        // distances the first one visited stays.
        if (away < nearest_distance) {
          nearest_distance = away;
          nearest_list = list;
          nearest = k;
        }
        std::vector<Point> fewer = *list;
        fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(k));
        NoteLayout tried = list == &kept.avoid ? lay(kept.ideal, fewer) : lay(fewer, kept.avoid);
        if (names_largest(tried)) {
          *list = std::move(fewer);
          kept.layout = std::move(tried);
          named = true;
        }
      }
    }
    if (named) break;
    // No single removal was enough, so the point nearest the town goes. The loop's condition
    // guarantees that a list still had one.
    nearest_list->erase(nearest_list->begin() + static_cast<std::ptrdiff_t>(nearest));
    kept.layout = lay(kept.ideal, kept.avoid);
  }
  return kept;
}

NoteShapes note_shapes(const NoteLayout& n) {
  NoteShapes out;
  // The sizes 34 and 32 must match those that ideal_avoid() draws with, or the boxes will not fit
  // the words.
  if (n.ideal_at) add_word(out, "ideal", *n.ideal_at, 34);
  for (const auto& a : n.ideal_arrows) add_arrow(out, a);
  if (n.avoid_at) add_word(out, "avoid", *n.avoid_at, 32);
  for (const auto& a : n.avoid_arrows) add_arrow(out, a);
  for (const auto* marks : {&n.ideal_marks, &n.avoid_marks})
    out.marks.insert(out.marks.end(), marks->begin(), marks->end());
  return out;
}

// Draws the notes from a layout made from these same two lists. Arrows are looked up by point
// index, and at() throws if the layout has fewer; avoid points also need the avoid word's position
// to be set.
void ideal_avoid(std::string& out, const std::vector<Point>& ideal, const std::vector<Point>& avoid,
                 const NoteLayout& notes) {
  if (notes.ideal_at) {
    const double lx = notes.ideal_at->x, ly = notes.ideal_at->y;
    hand_text(out, lx, ly, "34", kPaper, kInk, -6, "ideal");
    for (size_t i = 0; i < ideal.size(); ++i) {
      const Point p = ideal[i];
      // The arrow goes in before its circle, so the circle covers it where they meet.
      arrow(out, notes.ideal_arrows.at(i), kPaper);
      Writer w(std::move(out));
      w.open("circle")
          .attr("cx", p.x, 1)
          .attr("cy", p.y, 1)
          .attr("r", "5.5")
          .attr("fill", kPaper)
          .attr("stroke", kInk)
          .attr("stroke-width", "1.6")
          .leaf();
      out = std::move(w.buffer());
    }
  }
  if (!avoid.empty()) {
    Writer w(std::move(out));
    for (size_t i = 0; i < avoid.size(); ++i) {
      const double px = avoid[i].x, py = avoid[i].y;
      Jitter jit(kCrossSeed + i);
      double j[13];
      // Each offset lies from -1.08 up to just below 1.08; slot 0 is unused. An arm of 9 plus 1.08
      // of jitter and 1.8 of half stroke reaches 11.88, within kCrossHalf.
      for (int k = 1; k <= 12; ++k) j[k] = 2.16 * jit.next() - 1.08;
      const std::string one = "M" + pt(px - 9 + j[1], py - 9 + j[2]) + " Q" +
                              pt(px + j[3], py + j[4]) + " " + pt(px + 9 + j[5], py + 8.1 + j[6]);
      const std::string two = "M" + pt(px + 8.1 + j[7], py - 9 + j[8]) + " Q" +
                              pt(px + j[9], py + j[10]) + " " +
                              pt(px + -9 * 0.95 + j[11], py + 9 + j[12]);
      for (const auto& d : {one, two}) {
        w.open("path")
            .attr("d", d)
            .attr("fill", "none")
            .attr("stroke", kRed)
            .attr("stroke-width", "3.6")
            .attr("stroke-linecap", "round")
            .leaf();
      }
    }
    // The text must be back in out before arrow() and hand_text() take it over.
    out = std::move(w.buffer());
    for (size_t i = 0; i < avoid.size(); ++i) arrow(out, notes.avoid_arrows.at(i), kRed);
    hand_text(out, notes.avoid_at->x, notes.avoid_at->y, "32", kRed, kPaper, -5, "avoid");
  }
}

// Draws a state's counties coloured by score, with labels and a key, or returns nothing for an
// unknown state. The argument n is the output width; the drawing itself uses a frame 940 or 696
// wide.
std::optional<CountyMap> county_map(const Atlas& atlas, std::string_view state_id,
                                    const ScoreFn& score, const LabelFn& label, double n) {
  constexpr double kCountyMapKey = 16, kCountyMapKeyBand = 26;
  const Rings* s = atlas.find_state(state_id);
  if (!s) return std::nullopt;
  const BBox b = maps::bounds(*s);
  const auto [pxw, pyh] = padded_size(b, 0.02);
  const bool landscape = pxw / pyh > 1.35;
  const double Wc = landscape ? 940 : 696;
  const double cap = landscape ? 560 : 840;
  // The height follows the state's proportions up to the cap. A shape twice as wide as high gets
  // 940 by 470 + 10; a square one gets 696 by 706.
  const double Hc = std::min(pyh * Wc / pxw, cap) + 10;
  const ViewFit f = fit_box(b, 0.02, Wc, Hc, 0, 0);

  Writer body;
  std::vector<LabelCandidate> candidates;
  for (const auto& id : counties_of(atlas, state_id)) {
    const Rings& rings = atlas.county(id);
    body.open("path")
        .attr("d", path(rings, f, Wc / n))
        .attr("fill", grade_colour(score(id)))
        .attr("stroke", kPaper)
        .attr("stroke-width", "1.1")
        .leaf();
    // A county without a label is still drawn, as its shape has already been written.
    auto text = label(id);
    if (!text) continue;
    // The rings are carried into the frame first, so the label's place, size and area are all in
    // frame units.
    Rings mapped;
    for (const auto& ring : rings) {
      Ring m;
      m.reserve(ring.size());
      for (const auto& p : ring) m.push_back(f(p));
      mapped.push_back(std::move(m));
    }
    const BBox mb = maps::bounds(mapped);
    const auto at = label_point(mapped);
    // This also protects largest_ring() below, which must not be given an empty list.
    if (!at) continue;
    candidates.push_back({std::move(*text), *at,
                          std::clamp(std::min(mb.w(), mb.h()) / 3.8, 5.0, 11.0),
                          std::abs(ring_area(largest_ring(mapped)))});
  }
  // Kept apart from the shapes so that all text can be added last, above every county and the
  // state's outline.
  Writer labels;
  for (const auto& l : place_labels(std::move(candidates))) {
    labels.open("text")
        .attr("x", l.at.x, 1)
        .attr("y", l.at.y + 0.35 * l.size, 1)
        .attr("text-anchor", "middle")
        .raw(kLabelFont)
        .attr("font-size", l.size, 1)
        .attr("fill", kInk)
        .attr("stroke", kPaper)
        .attr("stroke-opacity", "0.85")
        .attr("stroke-width", "2.4")
        .attr("paint-order", "stroke")
        .attr("stroke-linejoin", "round")
        .body()
        .text(l.text)
        .close("text");
  }
  // Drawn after the counties, so their borders do not cut into it.
  body.open("path")
      .attr("d", path(*s, f, Wc / n))
      .attr("fill", "none")
      .attr("stroke", kInk)
      .attr("stroke-width", "2.4")
      .attr("stroke-linejoin", "round")
      .leaf();
  // The letter key in a band of its own below the map, at the right.
  const double Hk = Hc + kCountyMapKeyBand;
  body.raw(grade_key(Wc - grade_key_width(kCountyMapKey) - 6,
                     Hc + (kCountyMapKeyBand - kCountyMapKey) / 2, kCountyMapKey));

  Writer w;
  // The height is scaled by the same factor as the width, so the picture is not stretched.
  w.svg_open("0 0 " + shortest(Wc) + " " + shortest(Hk), shortest(n), shortest(n * Hk / Wc));
  w.raw(body.str()).raw(labels.str()).close("svg");
  return CountyMap{std::move(w).str(), landscape};
}

std::optional<CountyMap> county_map(std::string_view state_id, const ScoreFn& score,
                                    const LabelFn& label, double width) {
  return county_map(geo::atlas(), state_id, score, label, width);
}

// Embeds the JPEG in the SVG itself, so the drawing needs no second file. The extra text goes into
// the open tag unchanged and must consist of well-formed attributes.
std::string image(const AerialImage& a, const ViewFit& f, std::string_view extra) {
  Writer w;
  w.open("image")
      .attr("href", "data:image/jpeg;base64," + base64(a.jpeg))
      .attr("x", f.X(a.x0), 1)
      .attr("y", f.Y(a.y0), 1)
      .attr("width", f.X(a.x1) - f.X(a.x0), 1)
      .attr("height", f.Y(a.y1) - f.Y(a.y0), 1)
      .attr("preserveAspectRatio", "none")
      .raw(" ")
      .raw(extra)
      .raw("/>");
  return std::move(w).str();
}

}  // namespace tw::cover
