/*
 * Builds the ten scores of a place from its JSON row and writes them back out as a JSON array.
 * Most slots copy a ready score as it is, while slots 3, 4 and 9 are derived from raw climate and
 * density figures and limited to 0..10. A missing or non-numeric input leaves its slot empty,
 * which becomes null in the array.
 */
#include "tw/scores.hpp"

#include <algorithm>
#include <cmath>

namespace tw::guide {

// The order must match the slot numbers that ten_scores() fills.
const std::array<std::string_view, 10> kTenScoreHeadings = {
    "Building rules",
    "Land cost",
    "Water",
    "Soil and growing season",
    "Weather",
    "Natural disasters",
    "Pollution",
    "Solar power",
    "Cost of living and taxes",
    "Remote but reachable",
};

namespace {

std::optional<double> number(const nlohmann::json& row, const char* key) {
  if (!row.is_object()) return std::nullopt;
  auto it = row.find(key);
  if (it == row.end() || !it->is_number()) return std::nullopt;
  return it->get<double>();
}

// Limits a derived figure to 0..10 and keeps one decimal, halves rounded away from zero.
double clamp_round(double v) {
  v = std::clamp(v, 0.0, 10.0);
  return std::round(v * 10.0) / 10.0;
}

}  // namespace

TenScores ten_scores(const nlohmann::json& c) {
  TenScores s;
  s[0] = number(c, "score_zoning");
  s[1] = number(c, "score_land");
  s[2] = number(c, "score_water");
  if (auto fm = number(c, "freeze_months")) s[3] = clamp_round(10.0 - 1.6 * *fm);
  auto hi = number(c, "temp_max_f");
  auto lo = number(c, "temp_min_f");
  if (hi && lo) {
    // Below 15 F both cold terms apply, costing 0.4 a degree. A high of 90 and a low of 10 give 10
    // - 3 - 4.4 - 1 = 1.6.
    s[4] = clamp_round(10.0 - 0.6 * std::max(*hi - 85.0, 0.0) - 0.2 * std::max(32.0 - *lo, 0.0) -
                       0.2 * std::max(15.0 - *lo, 0.0));
  }
  s[5] = number(c, "score_hazard");
  s[6] = number(c, "score_pollution");
  s[7] = number(c, "score_solar");
  s[8] = number(c, "score_tax");
  if (auto pd = number(c, "pop_density"); pd && *pd > 0) {
    // The score peaks at 30 and loses 6 for each factor of ten either way, so 3 and 300 both give
    // 4.0.
    s[9] = clamp_round(10.0 - 6.0 * std::abs(std::log10(std::max(*pd, 0.5)) - std::log10(30.0)));
  }
  return s;
}

nlohmann::json ten_scores_json(const TenScores& scores) {
  nlohmann::json a = nlohmann::json::array();
  for (const auto& v : scores) a.push_back(v ? nlohmann::json(*v) : nlohmann::json(nullptr));
  return a;
}

}  // namespace tw::guide
