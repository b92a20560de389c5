// The ten 0-to-10 figures a guide prints as "The ten things that matter", from one county record.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tw::guide {

// Ten entries in heading order; an entry is absent when its inputs are missing.
using TenScores = std::array<std::optional<double>, 10>;

// The headings printed beside the ten values, in the same order.
extern const std::array<std::string_view, 10> kTenScoreHeadings;

// One county row (keyed by column name) to its ten-score profile. Never fails: a column counts only
// when it holds a JSON number.
TenScores ten_scores(const nlohmann::json& county);

// The profile as a JSON array of ten numbers or nulls.
nlohmann::json ten_scores_json(const TenScores& scores);

}  // namespace tw::guide
