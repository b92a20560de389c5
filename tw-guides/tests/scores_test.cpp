/*
 * Checks how ten_scores turns one JSON row into ten optional scores. A stored score_ number is
 * taken as it is, while freezing months, temperature extremes and population density are converted
 * to a score held between 0 and 10 with one decimal. An input that is missing or unusable leaves
 * its entry empty, and ten_scores_json writes that entry as null in its place.
 */
#include "tw/scores.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

using nlohmann::json;
using tw::guide::ten_scores;

TEST(TenScores, EveryInputMissingGivesTenAbsentEntries) {
  for (const json& row : {json::object(), json(nullptr), json::array()}) {
    auto s = ten_scores(row);
    for (const auto& v : s) EXPECT_FALSE(v.has_value());
  }
}

TEST(TenScores, StoredScoresPassThroughUnchanged) {
  // Stored numbers are neither clamped nor rounded: 11.3 and -1 stay outside 0 to 10, and 6.04
  // keeps both decimals.
  json row = {{"score_zoning", 7.25}, {"score_land", 11.3},    {"score_water", "4"},
              {"score_hazard", -1},   {"score_pollution", 3u}, {"score_solar", 6.04},
              {"score_tax", nullptr}};
  auto s = ten_scores(row);
  EXPECT_EQ(s[0], 7.25);
  EXPECT_EQ(s[1], 11.3);
  EXPECT_FALSE(s[2].has_value());  // text, even a digit, does not count
  EXPECT_EQ(s[5], -1.0);
  EXPECT_EQ(s[6], 3.0);
  EXPECT_EQ(s[7], 6.04);
  EXPECT_FALSE(s[8].has_value());
}

TEST(TenScores, DerivedEntriesAreClampedAndRounded) {
  struct Case {
    json row;
    size_t index;
    std::optional<double> want;
  };
  // Density peaks at 30 and loses 6 points per factor of ten either way: 100 gives 10 - 6 *
  // log10(100 / 30) = 6.86, so 6.9. Zero and below have no logarithm, hence no score.
  const Case cases[] = {
      {{{"freeze_months", 0}}, 3, 10.0},
      {{{"freeze_months", 3}}, 3, 5.2},
      {{{"freeze_months", 7}}, 3, 0.0},
      {{{"freeze_months", -2}}, 3, 10.0},
      {{{"temp_max_f", 90}, {"temp_min_f", 20}}, 4, 4.6},
      {{{"temp_max_f", 95}, {"temp_min_f", 10}}, 4, 0.0},
      {{{"temp_max_f", 85}, {"temp_min_f", 32}}, 4, 10.0},
      {{{"temp_max_f", 85}}, 4, std::nullopt},
      {{{"temp_min_f", 20}}, 4, std::nullopt},
      {{{"pop_density", 30}}, 9, 10.0},
      {{{"pop_density", 300}}, 9, 4.0},
      {{{"pop_density", 3}}, 9, 4.0},
      {{{"pop_density", 100}}, 9, 6.9},
      {{{"pop_density", 0.2}}, 9, 0.0},
      {{{"pop_density", 0}}, 9, std::nullopt},
      {{{"pop_density", -5}}, 9, std::nullopt},
      // 10 - 1.6 * 0.15625 = 9.75 exactly: a half, rounded away from zero.
      {{{"freeze_months", 0.15625}}, 3, 9.8},
  };
  for (const auto& c : cases) {
    auto s = ten_scores(c.row);
    EXPECT_EQ(s[c.index], c.want) << c.row.dump();
  }
}

TEST(TenScores, JsonFormWritesNulls) {
  auto s = ten_scores(json{{"score_zoning", 5}, {"freeze_months", 3}});
  EXPECT_EQ(tw::guide::ten_scores_json(s).dump(),
            "[5.0,null,null,5.2,null,null,null,null,null,null]");
  EXPECT_EQ(tw::guide::kTenScoreHeadings[9], "Remote but reachable");
}

}  // namespace
