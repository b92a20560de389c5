// Map pin, choropleth colour ramp and the two 24-by-24 line-icon sets of the guides.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tw::maps {

// Map palette.
inline constexpr std::string_view kInk = "#1d2a22";
inline constexpr std::string_view kPaper = "#fbf8f1";
inline constexpr std::string_view kSand = "#e2d9c6";
inline constexpr std::string_view kBorder = "#4a5a4e";
inline constexpr std::string_view kRed = "#c8553d";
inline constexpr std::string_view kSage = "#9aa98a";
inline constexpr std::string_view kOchre = "#d9a441";
inline constexpr std::string_view kShadow = "#10140f";

// The drawing returned where a state cannot be drawn (82 bytes).
std::string empty_drawing();

// A teardrop marker with its tip at (x, y), `size` in frame units: three elements, no `svg`.
std::string pin(double x, double y, double size);

// Red-to-green colour of t (clamped to 0..1) as "#rrggbb".
std::string ramp(double t);

// Icon of a county's settlement class ("remote", "rural", "peri_urban", "suburban", "urban",
// "megacity"); any other kind gives an icon with an empty path.
std::string settlement_icon(std::string_view kind, std::string_view stroke);

// Line icon by name; an unknown name gives an icon with an empty body.
std::string line_icon(std::string_view name, std::string_view stroke);

// Every line-icon name in table order (weather and contact icons first, then the six research-link
// icons).
const std::vector<std::string_view>& line_icon_names();

}  // namespace tw::maps
