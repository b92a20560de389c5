#include "tw/text_metrics.hpp"

#include <algorithm>
#include <cstdint>
#include <span>

#include "tw/text.hpp"

namespace tw::text {

namespace {

struct Advance {
  std::uint32_t cp;
  std::uint16_t units;  // thousandths of an em
};

#include "font_advances.inc"

std::span<const Advance> table(Face f) {
  return f == Face::Hand ? std::span<const Advance>(kHandAdvances)
                         : std::span<const Advance>(kLabelAdvances);
}

std::uint16_t advance_of(std::span<const Advance> t, std::uint32_t cp) {
  const auto it = std::lower_bound(t.begin(), t.end(), cp,
                                   [](const Advance& a, std::uint32_t c) { return a.cp < c; });
  if (it != t.end() && it->cp == cp) return it->units;
  if (cp != 'M') return advance_of(t, 'M');
  return 1000;
}

// The next code point of s from `at`, advancing `at`; each byte of a sequence that is not a
// character is one replacement character.
std::uint32_t next_code_point(std::string_view s, std::size_t& at) {
  const Utf8Char ch = read_utf8(s, at);
  at += ch.valid ? ch.size : 1;
  return ch.code_point;
}

}  // namespace

double width(std::string_view utf8, double size, Face face) {
  const auto t = table(face);
  std::uint32_t units = 0;
  for (std::size_t at = 0; at < utf8.size();) units += advance_of(t, next_code_point(utf8, at));
  return units * size / 1000.0;
}

}  // namespace tw::text
