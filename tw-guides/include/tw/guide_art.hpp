// What the composer computes for the guide's drawings: metric and grade colours, the PFAS value,
// the aerial image of the imagery folder and the fixed art of the document.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tw/atlas.hpp"
#include "tw/cover.hpp"

namespace tw::guide {

// One of the six state maps of an edition: file and document key, the county column it colours
// by (the PFAS value for "pfas") and whether a higher value is better.
struct GuideMapMetric {
  std::string_view key;
  std::string_view column;
  bool higher_better;
};

// The six metrics of an edition in map order; "score" first (coloured by grade).
std::vector<GuideMapMetric> guide_metrics(Country edition);

// Colour of a county without a value on a metric map, and of a county unknown to a colour map.
inline constexpr std::string_view kNoValue = "#efe9dc";

// Ramp positions of a metric over a state's counties, one per value in order: none for a value
// that is not a number; t = k / (n - 1) with k the count of numbers strictly below it (reversed
// when lower is better); 0.6 when fewer than two numbers.
std::vector<std::optional<double>> metric_positions(const std::vector<nlohmann::json>& values,
                                                    bool higher_better);

// ramp(t), or kNoValue without a position.
std::string metric_colour(std::optional<double> t);

// A county's PFAS value: its `pfas_over_mcl` as it is when `pfas_tested` is a number above 0,
// else null (a county where nothing was tested is blank, not zero).
nlohmann::json pfas_value(const nlohmann::json& county);

// The picture of "s-" + state code or "c-" + county code from the imagery folder ($TW_IMAGERY,
// else "data/build/imagery"): index.json maps a key to {box, file}. Every problem gives none; a
// file name that is absolute or has a ".." part gives none.
std::optional<cover::AerialImage> satellite(std::string_view key);

// The grade bands F, D, C, B, A as [{from, to, grade, colour}].
nlohmann::json bands_json();
// Grade letter -> text colour of the templates.
nlohmann::json grade_ink_json();
// The attribution line of the aerial imagery.
inline constexpr std::string_view kImageryAttribution =
    "Imagery: Sentinel-2 cloudless 2016 by EOX (CC BY 4.0), modified Copernicus Sentinel data.";

}  // namespace tw::guide
