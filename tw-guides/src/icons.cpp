/*
 * Produces small SVG fragments and colours for the guide. The two icon functions look up a shape
 * by name and pass it to icon(), which supplies the shared 24 by 24 root and pen settings. pin()
 * differs in that it returns bare shapes without a root, to be embedded in a map that has its own
 * coordinates. ramp() turns a share from 0 to 1 into a hex colour by blending between fixed stops.
 */
#include "tw/icons.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "tw/svg.hpp"

namespace tw::maps {

namespace {

// The values are bare path data, which settlement_icon() wraps in a path element. The values of
// kLineIcons are finished elements instead, so entries cannot be moved from one table to the other
// unchanged.
constexpr std::pair<std::string_view, std::string_view> kSettlementPaths[] = {
    {"remote", "M2 21h20M3 21l6-11 4 6 2-3 6 8M17 21v-3M15 18l2-5 2 5zM6 21l3-4 3 4"},
    {"rural", "M2 21h20M4 21v-8l5-4 5 4v8M7 21v-4h4v4M7 13h4M17 21V8a2 2 0 0 1 4 0v13M17 11h4"},
    {"peri_urban", "M2 21h20M4 21v-6l4-4 4 4v6M7 21v-3h2v3M14 16h7M14 18.5h7M15 14v7M18 14v7"},
    {"suburban", "M2 21h20M3 21v-6l4-4 4 4v6M13 21v-6l4-4 4 4v6M6 21v-3h2v3M16 21v-3h2v3"},
    {"urban",
     "M3 21V10h6v11M9 21V6h7v15M16 21v-8h5v8M2 21h20M11.5 9h2M11.5 13h2M11.5 17h2M5 13h2M5 17h2"},
    {"megacity",
     "M3 21V9h3V5h3v16M9 21V3h4v18M13 21V8h4v13M17 21v-9h4v9M2 21h20M5 12h1M5 15h1M11 7h0.01M11 "
     "11h0.01M15 12h0.01M15 16h0.01"},
};
// The markup is written into the icon as it stands, so an entry must be well-formed by itself. The
// order of the rows is the order line_icon_names() reports.
constexpr std::pair<std::string_view, std::string_view> kLineIcons[] = {
    {"sun",
     "<circle cx=\"12\" cy=\"12\" r=\"4\"/><path d=\"M12 2.5v2M12 19.5v2M2.5 12h2M19.5 12h2M5.3 "
     "5.3l1.4 1.4M17.3 17.3l1.4 1.4M5.3 18.7l1.4-1.4M17.3 6.7l1.4-1.4\"/>"},
    {"thermo", "<path d=\"M10 13.8V5a2 2 0 0 1 4 0v8.8a4 4 0 1 1-4 0Z\"/><path d=\"M12 16.5V9\"/>"},
    {"thermoLow",
     "<path d=\"M10 13.8V5a2 2 0 0 1 4 0v8.8a4 4 0 1 1-4 0Z\"/><path d=\"M12 16.5v-2.5M17.5 "
     "5h3.5M17.5 8.5h2\"/>"},
    {"snow",
     "<path d=\"M12 3v18M4.2 7.5l15.6 9M4.2 16.5l15.6-9\"/><path d=\"m9.5 4.3 2.5 2 2.5-2M9.5 "
     "19.7l2.5-2 2.5 2\"/>"},
    {"cloudSnow",
     "<path d=\"M7 14.5a3.8 3.8 0 0 1-.4-7.6 5.5 5.5 0 0 1 10.6 1.4 3.2 3.2 0 0 1-.2 6.2Z\"/><path "
     "d=\"M8.5 18.5v.01M12 20.5v.01M15.5 18.5v.01\"/>"},
    {"phone",
     "<path d=\"M5 3.5h3.5l1.8 4.5-2.3 1.5a11 11 0 0 0 6.5 6.5l1.5-2.3 4.5 1.8V19a1.5 1.5 0 0 "
     "1-1.6 1.5A16.5 16.5 0 0 1 3.5 5.1 1.5 1.5 0 0 1 5 3.5Z\"/>"},
    {"drop", "<path d=\"M12 3.5s6 6.4 6 11a6 6 0 0 1-12 0c0-4.6 6-11 6-11Z\"/>"},
    {"alert", "<path d=\"M12 4 2.8 19.5h18.4Z\"/><path d=\"M12 10v4.5M12 17v.2\"/>"},
    {"shield", "<path d=\"M12 3.5 5 6v5.5c0 4.5 3 7.8 7 9 4-1.2 7-4.5 7-9V6z\"/>"},
    {"people",
     "<circle cx=\"9\" cy=\"8\" r=\"3\"/><path d=\"M3.5 19c.6-3 2.8-4.8 5.5-4.8s4.9 1.8 5.5 "
     "4.8\"/><circle cx=\"17\" cy=\"9\" r=\"2.3\"/><path d=\"M15.8 14.4c2.3.1 4 1.6 4.7 4.1\"/>"},
    {"wikipedia",
     "<path d=\"M3.5 5.5c2.8-1 5.6-.8 8.5.8 2.9-1.6 5.7-1.8 "
     "8.5-.8v13c-2.8-1-5.6-.8-8.5.8-2.9-1.6-5.7-1.8-8.5-.8z\"/><path d=\"M12 6.3v13\"/>"},
    {"zillow",
     "<path d=\"M3.5 11 12 4l8.5 7\"/><path d=\"M5.5 9.5V20h13V9.5\"/><path d=\"M10 20v-5h4v5\"/>"},
    {"landwatch",
     "<path d=\"M2.5 19c3-1.8 6.2-1.8 9.5 0s6.5 1.8 9.5 0\"/><path d=\"M4 16V9.5M8 16V9.5M2.5 "
     "11.5h7M2.5 14h7\"/><path d=\"M16.5 16v-3M16.5 13a3 3 0 1 0 0-6 3 3 0 0 0 0 6Z\"/>"},
    {"hipcamp", "<path d=\"M2.5 20 12 4.5 21.5 20Z\"/><path d=\"M9 20l3-5.5 3 5.5\"/>"},
    {"harvesthosts",
     "<path d=\"M4 20V10.5l8-6 8 6V20Z\"/><path d=\"M9 20v-5.5h6V20M9 14.5l6 5.5M15 14.5 9 20M10.5 "
     "10h3\"/>"},
    {"boondockers",
     "<path d=\"M3 16.5v-9A1.5 1.5 0 0 1 4.5 6H15l5.5 5.5v5Z\"/><path d=\"M3 11.5h17.5M6.5 "
     "8.8h3\"/><circle cx=\"7.5\" cy=\"17.5\" r=\"1.8\"/><circle cx=\"16.5\" cy=\"17.5\" "
     "r=\"1.8\"/>"},
};

// A colour at position `at` on the 0 to 1 scale, with channels from 0 to 255.
struct Stop {
  double at;
  double r, g, b;
};

// Positions must rise strictly from 0 to 1, because ramp() divides by the gap between neighbours.
// ramp() also has the count of six stops, that is five segments, written into its loop, so adding
// a stop means changing it there too.
constexpr Stop kStops[] = {
    {0.0, 200, 85, 61},    {0.22, 201, 128, 76}, {0.42, 217, 164, 65},
    {0.62, 180, 176, 122}, {0.8, 127, 150, 108}, {1.0, 47, 93, 58},
};

std::string icon(std::string_view stroke, std::string_view body) {
  svg::Writer w;
  w.open("svg")
      .attr("xmlns", svg::kNamespace)
      .attr("viewBox", "0 0 24 24")
      .attr("width", "24")
      .attr("height", "24")
      .attr("fill", "none")
      .attr("stroke", stroke)
      .attr("stroke-width", "1.6")
      .attr("stroke-linecap", "round")
      .attr("stroke-linejoin", "round")
      .body()
      .raw(body)
      .close("svg");
  return std::move(w).str();
}

}  // namespace

// A blank but complete drawing, which the state maps return when the state is unknown, so that
// their callers still receive an svg element.
std::string empty_drawing() {
  svg::Writer w;
  w.open("svg")
      .attr("xmlns", svg::kNamespace)
      .attr("viewBox", "0 0 10 1")
      .attr("width", "10")
      .attr("height", "1")
      .leaf();
  return std::move(w).str();
}

// The tip of the pin is at (x, y) and `s` is the radius of its head, whose centre lies 2.05 s
// above the tip, y growing downwards. With x = 100, y = 100 and s = 10 the centre is at y 79.5 and
// the top at y 69.5.
std::string pin(double x, double y, double s) {
  auto f1 = [](double v) { return svg::fixed(v, 1); };
  std::string d;
  d += "M" + f1(x) + " " + f1(y);
  d += " C" + f1(x - 0.35 * s) + " " + f1(y - 0.9 * s) + " " + f1(x - s) + " " + f1(y - 1.35 * s) +
       " " + f1(x - s) + " " + f1(y - 2.05 * s);
  // The ends of this arc are 2 s apart and its radius is s, so it is exactly a half circle over
  // the top. The curve after it mirrors the first one back to the tip.
  d += " A" + svg::fixed(s, 2) + " " + svg::fixed(s, 2) + " 0 0 1 " + f1(x + s) + " " +
       f1(y - 2.05 * s);
  d += " C" + f1(x + s) + " " + f1(y - 1.35 * s) + " " + f1(x + 0.35 * s) + " " + f1(y - 0.9 * s) +
       " " + f1(x) + " " + f1(y) + "Z";
  svg::Writer w;
  // The shadow is written first so that the pin covers it; its centre is the tip, where the pin
  // touches the ground.
  w.open("ellipse")
      .attr("cx", x, 1)
      .attr("cy", y, 1)
      .attr("rx", 0.75 * s, 2)
      .attr("ry", 0.3 * s, 2)
      .attr("fill", kShadow)
      .attr("opacity", "0.3")
      .leaf();
  w.open("path")
      .attr("d", d)
      .attr("fill", kRed)
      .attr("stroke", kPaper)
      .attr("stroke-width", 0.2 * s, 2)
      .leaf();
  w.open("circle")
      .attr("cx", x, 1)
      .attr("cy", y - 2.05 * s, 1)
      .attr("r", 0.38 * s, 2)
      .attr("fill", kPaper)
      .leaf();
  return std::move(w).str();
}

std::string ramp(double t) {
  // NaN falls through both comparisons; treat it as the low end.
  if (!(t > 0)) t = 0;
  if (t > 1) t = 1;
  // The last segment is the default, which the loop leaves in place for t above 0.8.
  size_t seg = 4;
  // Takes the first segment whose upper stop reaches t. For t = 0.5 that is the one from 0.42 to
  // 0.62, so f is 0.4 and the channels come to 202, 169 and 88, giving "#caa958".
  for (size_t i = 0; i < 4; ++i) {
    if (kStops[i + 1].at >= t) {
      seg = i;
      break;
    }
  }
  const Stop& lo = kStops[seg];
  const Stop& hi = kStops[seg + 1];
  const double f = (t - lo.at) / (hi.at - lo.at);
  auto channel = [f](double a, double b) {
    const double v = std::round(a + (b - a) * f);  // halves away from zero
    return static_cast<int>(std::clamp(v, 0.0, 255.0));
  };
  // Eight bytes are just enough for "#", six digits and the terminator; the clamp in channel()
  // keeps each value to two hex digits.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", channel(lo.r, hi.r), channel(lo.g, hi.g),
                channel(lo.b, hi.b));
  return buf;
}

// An unknown kind leaves the path data empty, and the result is an icon that shows nothing rather
// than an error. line_icon() treats an unknown name the same way.
std::string settlement_icon(std::string_view kind, std::string_view stroke) {
  std::string_view d;
  for (const auto& [k, path] : kSettlementPaths) {
    if (k == kind) d = path;
  }
  svg::Writer body;
  body.open("path").attr("d", d).leaf();
  return icon(stroke, body.str());
}

std::string line_icon(std::string_view name, std::string_view stroke) {
  std::string_view body;
  for (const auto& [k, b] : kLineIcons) {
    if (k == name) body = b;
  }
  return icon(stroke, body);
}

// The list is built on the first call and then shared. Its views point into the constant table, so
// they stay valid for the whole run.
const std::vector<std::string_view>& line_icon_names() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> v;
    for (const auto& [k, b] : kLineIcons) v.push_back(k);
    return v;
  }();
  return names;
}

}  // namespace tw::maps
