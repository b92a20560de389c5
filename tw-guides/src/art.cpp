// Colours, the PFAS value, the aerial image and the fixed art of a guide document.
#include "tw/guide_art.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tw/icons.hpp"

namespace tw::guide {

namespace fs = std::filesystem;
using nlohmann::json;

// Each entry is a fixed key, the county column that feeds it and whether a higher value is better.
// state_maps builds file names and map keys from the key, so only the column varies by country;
// the fifth slot alone changes key.
std::vector<GuideMapMetric> guide_metrics(Country c) {
  using C = Country;
  std::string_view land = "land_cost_per_acre";
  if (c == C::UK || c == C::MX || c == C::IT) land = "home_value";
  if (c == C::NZ || c == C::IE || c == C::JP) land = "rent_median";
  if (c == C::PT || c == C::FR) land = "rent_m2";
  std::string_view hazard = "pop_density";
  if (c == C::US || c == C::AU) hazard = "disasters_10y";
  if (c == C::CA) hazard = "fire_burned_pct";
  std::vector<GuideMapMetric> m = {
      {"score", "score_overall", true},
      {"land", land, false},
      {"rain", "rainfall_in", true},
      {"hazard", hazard, false},
  };
  // pfas_map is filled by state_maps, which stores pfas_value in each county row before it reads
  // the metrics.
  if (c == C::US)
    m.push_back({"pfas", "pfas_map", false});
  else
    m.push_back({"sun", "solar_kwh_m2_day", true});
  m.push_back({"winter", "temp_min_f", true});
  return m;
}

// Ranks values rather than scaling them, so one extreme county can't flatten the rest. The result
// has one entry per input in the same order, because state_maps pairs positions with counties by
// index; a non-number gives an empty entry and doesn't count in the ranking.
std::vector<std::optional<double>> metric_positions(const std::vector<json>& values,
                                                    bool higher_better) {
  std::vector<double> sorted;
  for (const auto& v : values) {
    if (v.is_number()) sorted.push_back(v.get<double>());
  }
  std::sort(sorted.begin(), sorted.end());
  const std::size_t n = sorted.size();
  std::vector<std::optional<double>> out;
  out.reserve(values.size());
  for (const auto& v : values) {
    if (!v.is_number()) {
      out.emplace_back();
      continue;
    }
    // A lone number has no rank, and n - 1 would be a zero divisor, so it gets a fixed position
    // whichever direction is better.
    if (n < 2) {
      out.emplace_back(0.6);
      continue;
    }
    // Equal values share the lowest rank among them: for 10, 20, 20, 40 both 20s get k = 1 and t =
    // 1/3, or 2/3 when lower is better.
    const auto k = std::lower_bound(sorted.begin(), sorted.end(), v.get<double>()) - sorted.begin();
    const double t = static_cast<double>(k) / static_cast<double>(n - 1);
    out.emplace_back(higher_better ? t : 1 - t);
  }
  return out;
}

std::string metric_colour(std::optional<double> t) {
  return t ? maps::ramp(*t) : std::string(kNoValue);
}

// Null unless some testing is recorded, so an untested county takes the no-value colour instead of
// ranking as a zero.
json pfas_value(const json& county) {
  const auto tested = county.find("pfas_tested");
  if (tested == county.end() || !tested->is_number() || !(tested->get<double>() > 0))
    return nullptr;
  const auto over = county.find("pfas_over_mcl");
  return over == county.end() ? json(nullptr) : *over;
}

namespace {

std::optional<std::string> read_all(const fs::path& p) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(ss).str();
}

// A file name inside the folder: relative, without a ".." part.
bool inside_folder(const fs::path& name) {
  if (name.empty() || name.is_absolute() || name.has_root_name()) return false;
  return std::none_of(name.begin(), name.end(), [](const fs::path& part) { return part == ".."; });
}

}  // namespace

// Looks up "c-" plus a county code or "s-" plus a state code in index.json. Every failed check
// gives nullopt, and covers then draws without an image.
std::optional<cover::AerialImage> satellite(std::string_view key) {
  const char* env = std::getenv("TW_IMAGERY");
  const fs::path dir = env != nullptr ? fs::path(env) : fs::path("data/build/imagery");
  const auto index_text = read_all(dir / "index.json");
  if (!index_text) return std::nullopt;
  // With exceptions off, malformed text yields a discarded value, which the object check below
  // turns away.
  const json index = json::parse(*index_text, nullptr, false);
  if (!index.is_object()) return std::nullopt;
  const auto entry = index.find(std::string(key));
  if (entry == index.end() || !entry->is_object()) return std::nullopt;
  const auto box = entry->find("box");
  const auto file = entry->find("file");
  if (box == entry->end() || !box->is_array() || file == entry->end() || !file->is_string())
    return std::nullopt;
  std::vector<double> numbers;
  for (const auto& v : *box) {
    if (v.is_number()) numbers.push_back(v.get<double>());
  }
  if (numbers.size() < 4) return std::nullopt;
  const fs::path name(file->get<std::string>());
  // Must precede the join: an absolute right-hand path would replace dir altogether.
  if (!inside_folder(name)) return std::nullopt;
  auto bytes = read_all(dir / name);
  if (!bytes) return std::nullopt;
  return cover::AerialImage{std::move(*bytes), numbers[0], numbers[1], numbers[2], numbers[3]};
}

json bands_json() {
  json out = json::array();
  for (const auto& b : cover::kGradeBands) {
    out.push_back({{"from", b.from}, {"to", b.to}, {"grade", b.grade}, {"colour", b.colour}});
  }
  return out;
}

// These inks are separate literals, so a change to cover::kGradeBands doesn't reach them.
json grade_ink_json() {
  return {{"A", "#2F7A45"}, {"B", "#6E9E52"}, {"C", "#C99A2E"}, {"D", "#E07A3F"}, {"F", "#C8553D"}};
}

}  // namespace tw::guide
