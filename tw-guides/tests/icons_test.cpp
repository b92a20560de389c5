#include "tw/icons.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

using namespace tw::maps;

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
  EXPECT_EQ(settlement_icon("peri-urban", "#123456"), kIconHead + "<path d=\"\"/></svg>");
  EXPECT_NE(settlement_icon("peri_urban", "#123456"), kIconHead + "<path d=\"\"/></svg>");
  for (const char* kind : {"rural", "suburban", "urban", "megacity"})
    EXPECT_GT(settlement_icon(kind, "#123456").size(), kIconHead.size() + 30) << kind;
}

TEST(Icons, LineIconsByExactName) {
  EXPECT_EQ(line_icon("people", "#123456"), kIconHead +
                                                "<circle cx=\"9\" cy=\"8\" r=\"3\"/><path d=\"M3.5 "
                                                "19c.6-3 2.8-4.8 5.5-4.8s4.9 1.8 5.5 4.8\"/>"
                                                "<circle cx=\"17\" cy=\"9\" r=\"2.3\"/><path "
                                                "d=\"M15.8 14.4c2.3.1 4 1.6 4.7 4.1\"/></svg>");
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

TEST(Icons, EveryBodyIsVerbatim) {
  struct Case {
    const char* name;
    const char* body;
  };
  const Case settlements[] = {
      {"remote",
       "<path d=\"M2 21h20M3 21l6-11 4 6 2-3 6 8M17 21v-3M15 18l2-5 2 5zM6 21l3-4 3 4\"/>"},
      {"rural",
       "<path d=\"M2 21h20M4 21v-8l5-4 5 4v8M7 21v-4h4v4M7 13h4M17 21V8a2 2 0 0 1 4 0v13M17 "
       "11h4\"/>"},
      {"peri_urban",
       "<path d=\"M2 21h20M4 21v-6l4-4 4 4v6M7 21v-3h2v3M14 16h7M14 18.5h7M15 14v7M18 14v7\"/>"},
      {"suburban",
       "<path d=\"M2 21h20M3 21v-6l4-4 4 4v6M13 21v-6l4-4 4 4v6M6 21v-3h2v3M16 21v-3h2v3\"/>"},
      {"urban",
       "<path d=\"M3 21V10h6v11M9 21V6h7v15M16 21v-8h5v8M2 21h20M11.5 9h2M11.5 13h2M11.5 17h2M5 "
       "13h2M5 17h2\"/>"},
      {"megacity",
       "<path d=\"M3 21V9h3V5h3v16M9 21V3h4v18M13 21V8h4v13M17 21v-9h4v9M2 21h20M5 12h1M5 15h1M11 "
       "7h0.01M11 11h0.01M15 12h0.01M15 16h0.01\"/>"},
  };
  for (const auto& c : settlements)
    EXPECT_EQ(settlement_icon(c.name, "#123456"), kIconHead + c.body + "</svg>") << c.name;
  const Case lines[] = {
      {"sun",
       "<circle cx=\"12\" cy=\"12\" r=\"4\"/><path d=\"M12 2.5v2M12 19.5v2M2.5 12h2M19.5 12h2M5.3 "
       "5.3l1.4 1.4M17.3 17.3l1.4 1.4M5.3 18.7l1.4-1.4M17.3 6.7l1.4-1.4\"/>"},
      {"thermo",
       "<path d=\"M10 13.8V5a2 2 0 0 1 4 0v8.8a4 4 0 1 1-4 0Z\"/><path d=\"M12 16.5V9\"/>"},
      {"thermoLow",
       "<path d=\"M10 13.8V5a2 2 0 0 1 4 0v8.8a4 4 0 1 1-4 0Z\"/><path d=\"M12 16.5v-2.5M17.5 "
       "5h3.5M17.5 8.5h2\"/>"},
      {"snow",
       "<path d=\"M12 3v18M4.2 7.5l15.6 9M4.2 16.5l15.6-9\"/><path d=\"m9.5 4.3 2.5 2 2.5-2M9.5 "
       "19.7l2.5-2 2.5 2\"/>"},
      {"cloudSnow",
       "<path d=\"M7 14.5a3.8 3.8 0 0 1-.4-7.6 5.5 5.5 0 0 1 10.6 1.4 3.2 3.2 0 0 1-.2 "
       "6.2Z\"/><path d=\"M8.5 18.5v.01M12 20.5v.01M15.5 18.5v.01\"/>"},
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
       "<path d=\"M3.5 11 12 4l8.5 7\"/><path d=\"M5.5 9.5V20h13V9.5\"/><path d=\"M10 "
       "20v-5h4v5\"/>"},
      {"landwatch",
       "<path d=\"M2.5 19c3-1.8 6.2-1.8 9.5 0s6.5 1.8 9.5 0\"/><path d=\"M4 16V9.5M8 16V9.5M2.5 "
       "11.5h7M2.5 14h7\"/><path d=\"M16.5 16v-3M16.5 13a3 3 0 1 0 0-6 3 3 0 0 0 0 6Z\"/>"},
      {"hipcamp", "<path d=\"M2.5 20 12 4.5 21.5 20Z\"/><path d=\"M9 20l3-5.5 3 5.5\"/>"},
      {"harvesthosts",
       "<path d=\"M4 20V10.5l8-6 8 6V20Z\"/><path d=\"M9 20v-5.5h6V20M9 14.5l6 5.5M15 14.5 9 "
       "20M10.5 10h3\"/>"},
      {"boondockers",
       "<path d=\"M3 16.5v-9A1.5 1.5 0 0 1 4.5 6H15l5.5 5.5v5Z\"/><path d=\"M3 11.5h17.5M6.5 "
       "8.8h3\"/><circle cx=\"7.5\" cy=\"17.5\" r=\"1.8\"/><circle cx=\"16.5\" cy=\"17.5\" "
       "r=\"1.8\"/>"},
  };
  ASSERT_EQ(line_icon_names().size(), std::size(lines));
  for (size_t i = 0; i < std::size(lines); ++i) {
    EXPECT_EQ(line_icon_names()[i], lines[i].name) << i;
    EXPECT_EQ(line_icon(lines[i].name, "#123456"), kIconHead + lines[i].body + "</svg>")
        << lines[i].name;
  }
}

}  // namespace
