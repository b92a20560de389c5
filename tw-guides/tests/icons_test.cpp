/*
 * Checks the SVG text and colours returned by the drawing functions, mostly byte for byte. Icon
 * calls pass the stroke colour #123456, so one shared opening tag can prefix the expected strings
 * and expose the fallback for an unknown name. A few drawings are spelled out here, and the last
 * test sends the whole icon set through a helper that compares each with a stored file. That
 * comparison needs the files to exist, so a new icon needs an update run first.
 */
#include "tw/icons.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace tw::maps;
namespace fs = std::filesystem;

// Must match the opening tag of both icon families exactly, stroke colour included; a change to
// size or stroke width there breaks the comparisons built on it.
const std::string kIconHead =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" width=\"24\" height=\"24\" "
    "fill=\"none\" "
    "stroke=\"#123456\" stroke-width=\"1.6\" stroke-linecap=\"round\" stroke-linejoin=\"round\">";

TEST(Icons, EmptyDrawingIsTheFixed82Bytes) {
  const std::string e = empty_drawing();
  EXPECT_EQ(
      e,
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 1\" width=\"10\" height=\"1\"/>");
  EXPECT_EQ(e.size(), 82u);
}

// The given point is the tip, and the rest scales with the size: for 10 the shadow's rx is 7.5 and
// the head's centre lies 20.5 above the tip, at 179.5.
TEST(Icons, PinIsByteExact) {
  EXPECT_EQ(
      pin(100, 200, 10),
      "<ellipse cx=\"100.0\" cy=\"200.0\" rx=\"7.50\" ry=\"3.00\" fill=\"#10140f\" "
      "opacity=\"0.3\"/>"
      "<path d=\"M100.0 200.0 C96.5 191.0 90.0 186.5 90.0 179.5 A10.00 10.00 0 0 1 110.0 179.5 "
      "C110.0 186.5 103.5 191.0 100.0 200.0Z\" fill=\"#c8553d\" stroke=\"#fbf8f1\" "
      "stroke-width=\"2.00\"/>"
      "<circle cx=\"100.0\" cy=\"179.5\" r=\"3.80\" fill=\"#fbf8f1\"/>");
}

// Colours between stops are blended linearly per channel. For example, 0.5 is 0.4 of the way from
// 0.42 to 0.62, so red goes from 217 towards 180 and 202.2 rounds to ca. Inputs below 0 or above 1
// take the end colours.
TEST(Icons, RampKeyColoursAndClamping) {
  const char* keys[] = {"#c8553d", "#c86944", "#c97c4b", "#cf8e48", "#d7a042", "#caa958",
                        "#b8af74", "#9ca474", "#7f966c", "#577a53", "#2f5d3a"};
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(ramp(i / 10.0), keys[i]) << i;
  struct Case {
    double t;
    const char* want;
  };
  const Case cases[] = {{-1, "#c8553d"},   {0, "#c8553d"},   {0.22, "#c9804c"},
                        {0.42, "#d9a441"}, {0.5, "#caa958"}, {0.62, "#b4b07a"},
                        {0.8, "#7f966c"},  {1, "#2f5d3a"},   {2, "#2f5d3a"}};
  for (const auto& c : cases) EXPECT_EQ(ramp(c.t), c.want) << c.t;
}

TEST(Icons, SettlementIconsByExactKind) {
  EXPECT_EQ(settlement_icon("remote", "#123456"),
            kIconHead +
                "<path d=\"M2 21h20M3 21l6-11 4 6 2-3 6 8M17 21v-3M15 18l2-5 2 5zM6 21l3-4 3 "
                "4\"/></svg>");
  // An unknown kind still yields a well-formed icon with an empty path, so a misspelt hyphen shows
  // up as a blank drawing, not an error.
  EXPECT_EQ(settlement_icon("peri-urban", "#123456"), kIconHead + "<path d=\"\"/></svg>");
  EXPECT_NE(settlement_icon("peri_urban", "#123456"), kIconHead + "<path d=\"\"/></svg>");
  // The blank fallback adds only 18 characters after the head, so a margin of 30 rules it out.
  for (const char* kind : {"rural", "suburban", "urban", "megacity"})
    EXPECT_GT(settlement_icon(kind, "#123456").size(), kIconHead.size() + 30) << kind;
}

TEST(Icons, LineIconsByExactName) {
  EXPECT_EQ(line_icon("people", "#123456"), kIconHead +
                                                "<circle cx=\"9\" cy=\"8\" r=\"3\"/><path d=\"M3.5 "
                                                "19c.6-3 2.8-4.8 5.5-4.8s4.9 1.8 5.5 4.8\"/>"
                                                "<circle cx=\"17\" cy=\"9\" r=\"2.3\"/><path "
                                                "d=\"M15.8 14.4c2.3.1 4 1.6 4.7 4.1\"/></svg>");
  // Unlike settlement icons, an unknown line icon has no path element at all, and the match is
  // case-sensitive.
  EXPECT_EQ(line_icon("Sun", "#123456"), kIconHead + "</svg>");
  EXPECT_EQ(line_icon("", "#123456"), kIconHead + "</svg>");
  const auto& names = line_icon_names();
  ASSERT_EQ(names.size(), 16u);
  EXPECT_EQ(names.front(), "sun");
  EXPECT_EQ(names[5], "phone");
  // The last six are the research-link ids.
  const char* links[] = {"wikipedia", "zillow",       "landwatch",
                         "hipcamp",   "harvesthosts", "boondockers"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(names[10 + i], links[i]);
  for (auto n : names) EXPECT_NE(line_icon(n, "#123456"), kIconHead + "</svg>") << n;
}

// Each drawing is kept as a picture beside the tests (fixtures/icons/<name>.svg, drawn in
// #123456), so a changed drawing is a changed picture in review rather than a second copy of the
// code's table. TW_UPDATE_ICONS=1 writes the pictures anew from the code.
const fs::path kPictures = fs::path(TW_SOURCE_DIR) / "tw-guides/tests/fixtures/icons";

void expect_picture(const std::string& name, const std::string& svg) {
  const fs::path file = kPictures / (name + ".svg");
  // Any value turns on writing, even an empty one or 0, and nothing is compared in that mode.
  if (std::getenv("TW_UPDATE_ICONS") != nullptr) {
    fs::create_directories(kPictures);
    std::ofstream(file, std::ios::binary) << svg << '\n';
    return;
  }
  std::ifstream in(file, std::ios::binary);
  // A fatal assertion leaves only this helper, so the caller goes on to the remaining icons after
  // a missing picture.
  ASSERT_TRUE(in) << file;
  std::string want((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(svg + '\n', want) << name;
}

TEST(Icons, EveryIconIsItsPicture) {
  for (const char* kind : {"remote", "rural", "peri_urban", "suburban", "urban", "megacity"})
    expect_picture(std::string("settlement-") + kind, settlement_icon(kind, "#123456"));
  const char* lines[] = {"sun",       "thermo",  "thermoLow",    "snow",
                         "cloudSnow", "phone",   "drop",         "alert",
                         "shield",    "people",  "wikipedia",    "zillow",
                         "landwatch", "hipcamp", "harvesthosts", "boondockers"};
  // Equal lengths must hold before the loop indexes both lists in step.
  ASSERT_EQ(line_icon_names().size(), std::size(lines));
  for (size_t i = 0; i < std::size(lines); ++i) {
    EXPECT_EQ(line_icon_names()[i], lines[i]) << i;
    expect_picture(std::string("line-") + lines[i], line_icon(lines[i], "#123456"));
  }
}

}  // namespace
