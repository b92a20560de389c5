/*
 * Pins the exact text that the SVG helpers produce, byte for byte. Numbers go through fixed, with
 * a set count of decimals, or shortest, with as many digits as the value needs. Text goes through
 * esc, and Writer chains all of these into nested elements.
 */
#include "tw/svg.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using tw::svg::esc;
using tw::svg::fixed;
using tw::svg::shortest;

TEST(SvgNumbers, FixedRoundsTheExactBinaryValueTiesToEven) {
  struct Case {
    double v;
    int d;
    const char* want;
  };
  // A value that rounds to zero keeps its minus sign, so -0.04 becomes "-0.0".
  const Case cases[] = {
      {10, 1, "10.0"},           {20.5, 1, "20.5"},
      {30.24, 1, "30.2"},        {0.25, 1, "0.2"},  // exact tie, even digit
      {0.75, 1, "0.8"},                             // exact tie, even digit
      {0.35, 1, "0.3"},                             // 0.35 is stored below the tie
      {0.45, 1, "0.5"},                             // 0.45 is stored above the tie
      {2.675, 2, "2.67"},                           // stored below the tie
      {102.5, 0, "102"},         {103.5, 0, "104"},
      {-0.04, 1, "-0.0"},        {-0.0, 1, "-0.0"},
      {0.0, 3, "0.000"},         {-12.345678, 3, "-12.346"},
      {1.0 / 3.0, 5, "0.33333"}, {1e21, 1, "1000000000000000000000.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(fixed(c.v, c.d), c.want) << c.v << " [" << c.d << "]";
}

TEST(SvgNumbers, ShortestNeverUsesAnExponent) {
  struct Case {
    double v;
    const char* want;
  };
  const Case cases[] = {
      {696, "696"}, {11.5, "11.5"},      {504.0 * 470.0 / 696.0, "340.3448275862069"},
      {0.1, "0.1"}, {1e-7, "0.0000001"}, {1e21, "1000000000000000000000"},
      {-0.0, "-0"}, {0.75, "0.75"},
  };
  for (const auto& c : cases) EXPECT_EQ(shortest(c.v), c.want);
}

TEST(SvgNumbers, NonFiniteValuesAreWrittenAsWords) {
  EXPECT_EQ(fixed(std::numeric_limits<double>::quiet_NaN(), 1), "NaN");
  EXPECT_EQ(shortest(-std::numeric_limits<double>::infinity()), "-inf");
}

TEST(SvgEscape, DropsControlsAndEscapesMarkup) {
  EXPECT_EQ(esc("A\tB\n&<>"), "AB&amp;&lt;&gt;");
  EXPECT_EQ(esc("O'Brien \"x\""), "O'Brien \"x\"");
  // The literals are split because a hex escape takes every hex digit after it: "\x7fb" would be
  // read as one oversized character.
  EXPECT_EQ(esc("a\x7f"
                "b\xc2\x85"
                "c"),
            "abc");  // DEL and U+0085 dropped
  EXPECT_EQ(esc("Do\xc3\xb1"
                "a \xc2\xa0"),
            "Do\xc3\xb1"
            "a \xc2\xa0");  // U+00A0 and accents kept
  // Escaping is not idempotent, so text must pass through esc only once.
  EXPECT_EQ(esc("&amp;"), "&amp;amp;");
}

TEST(SvgWriter, WritesElementsWithoutSeparators) {
  tw::svg::Writer w;
  w.open("g").attr("transform", "x").body();
  // open leaves the start tag unfinished so that attributes can follow; body ends it with ">" and
  // leaf with "/>". The 0.125 at two decimals is an exact tie and goes to the even digit, 0.12.
  w.open("path")
      .attr("d", "M0,0Z")
      .attr("stroke-width", 0.125, 2)
      .attr_short("opacity", 0.5)
      .leaf();
  w.open("text").attr("x", "1").body().text("a<b").close("text").close("g");
  EXPECT_EQ(w.str(),
            "<g transform=\"x\"><path d=\"M0,0Z\" stroke-width=\"0.12\" opacity=\"0.5\"/>"
            "<text x=\"1\">a&lt;b</text></g>");
}

}  // namespace
