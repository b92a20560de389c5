#include "tw/text_metrics.hpp"

#include <algorithm>
#include <cstdint>
#include <span>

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

// The next code point of s from `at`, advancing `at`; a byte that starts no valid sequence is one
// replacement character.
std::uint32_t next_code_point(std::string_view s, std::size_t& at) {
  const auto b = static_cast<unsigned char>(s[at]);
  int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || at + static_cast<std::size_t>(len) > s.size()) {
    ++at;
    return 0xFFFD;
  }
  std::uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (int i = 1; i < len; ++i) {
    const auto c = static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    if ((c & 0xC0) != 0x80) {
      ++at;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  at += static_cast<std::size_t>(len);
  return cp;
}

}  // namespace

double width(std::string_view utf8, double size, Face face) {
  const auto t = table(face);
  std::uint32_t units = 0;
  for (std::size_t at = 0; at < utf8.size();) units += advance_of(t, next_code_point(utf8, at));
  return units * size / 1000.0;
}

}  // namespace tw::text
