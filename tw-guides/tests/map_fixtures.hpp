// Tiny synthetic atlases for the drawing tests.
#pragma once

#include <string>
#include <string_view>

#include "tw/atlas.hpp"

namespace tw::testing {

// A closed axis-aligned rectangle ring.
inline geo::Ring rect_ring(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

inline geo::Rings rect(double x0, double y0, double x1, double y1) {
  return {rect_ring(x0, y0, x1, y1)};
}

// Occurrences of `needle` in `hay`.
inline size_t count_of(std::string_view hay, std::string_view needle) {
  size_t n = 0;
  for (size_t p = hay.find(needle); p != std::string_view::npos; p = hay.find(needle, p + 1)) ++n;
  return n;
}

// Sets the thread's country for one scope and puts the US back after.
struct CountryScope {
  explicit CountryScope(std::string_view code) { set_country(code); }
  ~CountryScope() { set_country("US"); }
};

}  // namespace tw::testing
