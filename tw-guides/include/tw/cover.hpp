// Cover art of the guides: the drawing primitives (fits of atlas regions into boxes, the country
// mini map, town labels that avoid each other, seeded hand-drawn arrows and the "ideal"/"avoid"
// notes, the full-page county map) and the three cover compositions built from them.
//
// Every function reads the current thread's country for its projection and country rules; the
// forms that take an Atlas draw from that atlas (tests), the others from the current atlas.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tw/atlas.hpp"
#include "tw/maps.hpp"

namespace tw::cover {

using geo::Atlas;
using geo::Point;
using geo::Ring;
using geo::Rings;
using maps::BBox;
using maps::counties_of;

// A place labelled on covers (the same record as the maps' towns).
using Town = maps::CityPoint;
inline Town town_from_row(const nlohmann::json& row) { return maps::city_point_from_row(row); }

// Cover palette (upper-case hex, as the covers write it).
inline constexpr std::string_view kInk = "#1D2A22";
inline constexpr std::string_view kPaper = "#FBF8F1";
inline constexpr std::string_view kSand = "#E2D9C6";
inline constexpr std::string_view kRed = "#C8553D";
inline constexpr std::string_view kUnscored = "#D8CFBD";
inline constexpr std::string_view kVeil = "#EFE9DC";
inline constexpr std::string_view kWhite = "#FFFFFF";
inline constexpr std::string_view kShadowInk = "#0F140F";  // the covers' shadows

// The attributes of label text, inserted as they stand (with a leading blank).
inline constexpr std::string_view kLabelFont =
    " font-family=\"IBM Plex Sans\" font-stretch=\"condensed\" font-weight=\"700\"";

// ---- Shadows ----
//
// Drop shadows are drawn as vectors: the typesetter turns an SVG filter into a picture pixel by
// pixel, which for a cover costs more than the rest of a short guide. A shadow is the shape's
// silhouette (its path grown by half its outline), shifted, laid down in bands that each reach a
// step further out and add a little ink, so that the ink at a distance from the silhouette's edge
// follows a blurred edge's: `opacity` times the normal distribution's tail at distance / `blur`,
// within half a step's change.
struct Shadow {
  double dx, dy;   // the shift
  double blur;     // the blur's standard deviation
  double opacity;  // the ink under the middle of the shape
};
inline constexpr Shadow kLift{3, 7, 5, 0.35};  // a large shape lifted off the page
inline constexpr Shadow kSoft{0, 3, 3, 0.25};  // a card or a small map resting on it
// A step is a quarter blur (from the sizes covers print at, under a point: the steps do not show
// as rings); the bands reach from 1.5 blurs inside the edge (only the shifted side shows) to 2
// blurs outside, where the ink has faded below 1/100.
inline constexpr double kShadowBand = 0.25;
inline constexpr int kShadowFirstBand = -6, kShadowLastBand = 8;

// The ink a blurred shape's shadow lays down `d` units outside its silhouette's edge (negative:
// inside).
double shadow_ink(const Shadow& shadow, double d);
// Appends the shadow of the shape of path `d` drawn with an `outline` units wide outline: one
// group of bands, to be written before the shape itself.
void cast_shadow(std::string& out, std::string_view d, double outline, const Shadow& shadow);
// Path data of a rectangle, one decimal.
std::string rect_path(double x, double y, double width, double height);

struct GradeBand {
  std::string_view grade;
  double from;
  double to;
  std::string_view colour;
};
// F, D, C, B, A: the one statement of the grade thresholds. A score takes the first band whose
// `to` it is below; a score of the last band's `to` or more is still an A.
extern const std::array<GradeBand, 5> kGradeBands;

// Fill of a county by its overall score; no score gives the unscored colour.
std::string_view grade_colour(std::optional<double> score);

// The letter key of a map coloured by grade: a swatch of each band colour, F to A, carrying its
// letter, so a reader who cannot tell the colours apart still reads the grades. Its top left
// corner sits at (x, y); `side` is a swatch's side in the drawing's units.
std::string grade_key(double x, double y, double side);
// Width and height the key covers.
double grade_key_width(double side);
inline double grade_key_height(double side) { return side; }

using ScoreFn = std::function<std::optional<double>(std::string_view county_id)>;
using LabelFn = std::function<std::optional<std::string>(std::string_view county_id)>;

// An atlas region mapped into a drawing box: (x, y) is drawn at ((x - x0)k + ox, (y - y0)k + oy).
struct ViewFit {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double k = 1;
  double ox = 0, oy = 0;
  double X(double x) const { return (x - x0) * k + ox; }
  double Y(double y) const { return (y - y0) * k + oy; }
  Point operator()(Point p) const { return {X(p.x), Y(p.y), p.weight}; }
};

// Fits a region (its bounding box, padded by `pad` of its extent on each axis) into a W x H box at
// offset (ox, oy), centred along the looser axis.
ViewFit fit_box(const BBox& box, double pad, double W, double H, double ox, double oy);
// Width and height of a box padded by p of its extent on each axis.
std::pair<double, double> padded_size(const BBox& box, double p);
ViewFit fit_rings(const Rings& rings, double pad, double W, double H, double ox, double oy);

// Path data through a fit, at the print resolution of a drawing whose output unit spans `unit`
// drawing units (geo::print_path_d of the fitted rings): one decimal, every ring ends in "Z", a
// ring without area at that size (an empty ring too) writes nothing.
std::string path(const Rings& rings, const ViewFit& fit, double unit);
// A shadow shows no detail finer than its blur: the path of rings through a fit for casting it,
// at the resolution of a drawing whose output unit is the blur (a grid of a quarter blur, bends
// below a tenth of a square blur left out).
std::string shadow_path(const Rings& rings, const ViewFit& fit, const Shadow& shadow);

// Capital of a US state, DC, territory or Canadian province by postal code (exact match).
std::optional<std::string_view> capital_of(std::string_view postal_code);

// The small country map in a cover's top left corner, `s` highlighted; `unit` is the cover's
// drawing units per output unit.
struct Mini {
  std::string svg;
  ViewFit fit;
};
Mini us_mini(const Atlas& atlas, std::string_view state_id, double w, double h, double unit);
Mini us_mini(std::string_view state_id, double w, double h, double unit);
// Whether the mini map leaves a state out: in the US edition, Alaska, Hawaii and the territories,
// so that the contiguous states fill it. A cover of a state left out draws no pointer to it.
bool left_out_of_mini(std::string_view state_id);

// The box a map label centred on `anchor` covers at `size`: its measured width and the glyphs'
// height around the baseline, with the halo stroke on every side.
struct LabelBox {
  double x0, y0, x1, y1;
  // Boxes that only touch do not overlap.
  bool overlaps(const LabelBox& other) const;
};
LabelBox label_box(std::string_view text, Point anchor, double size);

struct Bounds {
  double x0, y0, x1, y1;
};
// What the hand-written notes of a drawing cover: their arrows (heads included) as polylines, their
// words as boxes, and the circles and crosses on their points as marks (a mark may sit on a town's
// dot, marking it, but never under a card).
struct NoteShapes {
  std::vector<std::vector<Point>> lines;
  std::vector<LabelBox> boxes;
  std::vector<LabelBox> marks;
};

// A town as towns_svg() draws it: its index in the towns given, its dot and its card.
struct TownCard {
  std::size_t town;
  Point dot;
  double x, y, width, height;
};
// Where towns_svg() puts the towns it draws, in the order given (largest first): each town's card
// takes the first clear place right or left of its dot (the roomier side first), then above or
// below it. A town whose card would touch an earlier one is left out; with `notes`, so is a town
// whose dot a word covers or an arrow crosses, or whose card finds no place clear of the notes
// and their marks.
std::vector<TownCard> town_cards(const std::vector<Town>& towns, const ViewFit& fit, Bounds bounds,
                                 double font_size, const NoteShapes* notes = nullptr);
// Dots with white label cards, placed by town_cards().
std::string towns_svg(const std::vector<Town>& towns, const ViewFit& fit, Bounds bounds,
                      double font_size, const NoteShapes* notes = nullptr);

// Knuth's MMIX linear congruential generator; each draw advances first.
class Jitter {
 public:
  explicit Jitter(std::uint64_t seed) : state_(seed) {}
  double next();  // in [0, 1)

 private:
  std::uint64_t state_;
};

// How far an arrow's curve bows: its control point sits off the middle of the chord (the
// straight line from tail to tip) by `across` times the chord's rise along x and `down` times its
// run along y. (0, 0) is straight; a seed picks one of (±0.22, ±0.22).
struct Bend {
  double across, down;
};
Bend seeded_bend(std::uint64_t seed);

// A hand-drawn curved arrow from `from` to just short of `to`: a quadratic curve to its tip and a
// two-stroke head.
struct ArrowShape {
  Point from, to;  // the tail and the point aimed at
  Point control, tip, head1, head2;
  std::vector<Point> polyline() const;  // the curve, sampled
};
ArrowShape arrow_shape(Point from, Point to, Bend bend);
inline ArrowShape arrow_shape(std::uint64_t seed, Point from, Point to) {
  return arrow_shape(from, to, seeded_bend(seed));
}
void arrow(std::string& out, const ArrowShape& shape, std::string_view colour);
inline void arrow(std::string& out, std::uint64_t seed, std::string_view colour, Point from,
                  Point to) {
  arrow(out, arrow_shape(seed, from, to), colour);
}

// Where the "ideal" and "avoid" words of ideal_avoid() sit (none without points), the arrows
// from them, one to each point, in the points' order, and the boxes of the circles and crosses on
// the points.
struct NoteLayout {
  std::optional<Point> ideal_at, avoid_at;
  std::vector<ArrowShape> ideal_arrows, avoid_arrows;
  std::vector<LabelBox> ideal_marks, avoid_marks;
};
// The notes with each arrow bent by its seed. t and b are the drawing's y of the top and bottom of
// the area in focus. Throws std::logic_error when W is too narrow for the words (below 134 with
// ideal points, 120 with avoid points).
NoteLayout note_layout(const std::vector<Point>& ideal, const std::vector<Point>& avoid, double W,
                       double H, double t, double b);
// The notes of note_layout() with each arrow bent, one arrow after another, the way that leaves
// the most of the largest towns drawn by town_cards() (the first town given that one bend keeps
// and another loses decides; a tie keeps the earlier bend, the seeded one first). No arrow leaves
// `bounds`.
NoteLayout notes_clear_of_towns(NoteLayout notes, const std::vector<Town>& towns,
                                const ViewFit& fit, Bounds bounds, double font_size);
// The notes of `ideal` and `avoid` points bent clear of the towns (notes_clear_of_towns), with
// the points they keep: where the largest town (the first given) would still go unnamed, points
// whose arrow or mark is in its way are left out, one at a time (the one whose leaving names it,
// the lowest-ranked first; else the one nearest its dot), so that a map always names its largest
// town.
struct KeptNotes {
  std::vector<Point> ideal, avoid;
  NoteLayout layout;
};
KeptNotes notes_naming_largest_town(std::vector<Point> ideal, std::vector<Point> avoid, double W,
                                    double H, double t, double b, const std::vector<Town>& towns,
                                    const ViewFit& fit, Bounds bounds, double font_size);
// The shapes ideal_avoid() draws for a layout.
NoteShapes note_shapes(const NoteLayout& notes);
inline NoteShapes note_shapes(const std::vector<Point>& ideal, const std::vector<Point>& avoid,
                              double W, double H, double t, double b) {
  return note_shapes(note_layout(ideal, avoid, W, H, t, b));
}

// The hand-written "ideal" and "avoid" notes of a layout with its arrows, a circle on each ideal
// point and a cross on each avoid point.
void ideal_avoid(std::string& out, const std::vector<Point>& ideal, const std::vector<Point>& avoid,
                 const NoteLayout& notes);
inline void ideal_avoid(std::string& out, const std::vector<Point>& ideal,
                        const std::vector<Point>& avoid, double W, double H, double t, double b) {
  ideal_avoid(out, ideal, avoid, note_layout(ideal, avoid, W, H, t, b));
}

// A point well inside the largest part of a region, for its label: the pole of inaccessibility of
// its largest ring (the inside point farthest from every edge, holes included), to within
// `precision`. Nothing for no rings; the first point of a ring without extent.
std::optional<Point> label_point(const Rings& rings, double precision = 0.5);

// A page-sized map of a state's counties coloured by grade; landscape when the state is more than
// 1.35 times as wide as high. Each county's label sits inside its largest part and shrinks, or is
// left out, where it would touch a label already placed (larger counties are placed first).
struct CountyMap {
  std::string svg;
  bool landscape = false;
};
std::optional<CountyMap> county_map(const Atlas& atlas, std::string_view state_id,
                                    const ScoreFn& score, const LabelFn& label, double width);
std::optional<CountyMap> county_map(std::string_view state_id, const ScoreFn& score,
                                    const LabelFn& label, double width);

// An aerial photograph: JPEG bytes and its box in frame units.
struct AerialImage {
  std::string jpeg;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
// One `image` element with the picture inlined as Base64; `extra` is written before "/>".
std::string image(const AerialImage& picture, const ViewFit& fit, std::string_view extra);

// ---- Compositions (696 units wide inside, written at `width`) ----

struct StateCover {
  std::string svg;
  double aspect = 0;  // inner height / 696
};
std::optional<StateCover> state_cover(const Atlas& atlas, std::string_view state_id,
                                      const ScoreFn& score, double width,
                                      const std::optional<Town>& capital);
std::optional<StateCover> state_cover(std::string_view state_id, const ScoreFn& score, double width,
                                      const std::optional<Town>& capital);

std::optional<std::string> county_cover(const Atlas& atlas, std::string_view state_id,
                                        std::string_view county_id, const ScoreFn& score,
                                        double width, const std::vector<Town>& towns,
                                        const std::optional<AerialImage>& aerial);
std::optional<std::string> county_cover(std::string_view state_id, std::string_view county_id,
                                        const ScoreFn& score, double width,
                                        const std::vector<Town>& towns,
                                        const std::optional<AerialImage>& aerial);

std::optional<std::string> from_above(const Atlas& atlas, std::string_view state_id,
                                      std::optional<std::string_view> county_id,
                                      const ScoreFn& score, double width,
                                      const std::vector<Town>& towns,
                                      const std::vector<std::string>& ranked,
                                      const std::optional<AerialImage>& aerial);
std::optional<std::string> from_above(std::string_view state_id,
                                      std::optional<std::string_view> county_id,
                                      const ScoreFn& score, double width,
                                      const std::vector<Town>& towns,
                                      const std::vector<std::string>& ranked,
                                      const std::optional<AerialImage>& aerial);

}  // namespace tw::cover
