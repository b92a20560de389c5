// The tables and columns a pack must hold before it is installed or swapped in: every table the
// county commands, the views and the guides read, each column they name in their statements or
// read by key, and what the values of a column may be. check_pack (pack_check.hpp) reads this
// table; test fixtures build their packs from it.
#pragma once

#include <span>
#include <string_view>

namespace tw {

// What every value of a column must be.
enum class ColumnRule {
  Any,         // anything; only the column must be there
  Number,      // an integer, a real or NULL (readers compute with it)
  Text,        // text in every row (readers match or print it)
  UniqueText,  // text in every row, no two rows alike (a code readers find rows by)
};

struct PackColumn {
  std::string_view name;
  ColumnRule rule = ColumnRule::Any;
  // A column that may be missing (readers take it from `SELECT *` and treat absence as no
  // value); when present its values follow the rule.
  bool optional = false;
};

struct RequiredTable {
  std::string_view name;
  // Whether the table must hold a row: a pack without a state or a county fails every guide.
  bool needs_rows = false;
  std::span<const PackColumn> columns;
};

namespace pack_tables {

using enum ColumnRule;
constexpr bool kOptional = true;

inline constexpr PackColumn kStates[] = {
    {"fips"},
    {"abbr", UniqueText},
    {"name", Text},
    {"solvane_score", Number},
    {"weighted_score", Number, kOptional},
    {"acs_population", Number, kOptional},
    {"acs_income_median", Number, kOptional},
    {"acs_home_value", Number, kOptional},
    {"acs_rent_median", Number, kOptional},
    {"acs_age_median", Number, kOptional},
    {"acs_year", Number, kOptional},
};

inline constexpr PackColumn kCounties[] = {
    {"fips", UniqueText},
    {"state", Text},
    {"name", Text},
    {"full_name"},
    {"score_overall", Number},
    {"population", Number},
    {"pop_density", Number},
    {"land_cost_per_acre", Number},
    {"rainfall_in", Number},
    {"temp_min_f", Number},
    {"temp_max_f", Number},
    {"disasters_10y", Number},
    {"pfas_sites", Number},
    {"min_sq_ft", Number},
    {"rucc", Number},
    {"lean"},
    {"thow_status"},
    {"composting_status"},
    {"settlement"},
    {"lat", Number, kOptional},
    {"lng", Number, kOptional},
    {"area_sq_mi", Number, kOptional},
    {"score_zoning", Number, kOptional},
    {"score_land", Number, kOptional},
    {"score_water", Number, kOptional},
    {"score_hazard", Number, kOptional},
    {"score_pollution", Number, kOptional},
    {"score_solar", Number, kOptional},
    {"score_tax", Number, kOptional},
    {"score_community", Number, kOptional},
    {"home_value", Number, kOptional},
    {"rent_median", Number, kOptional},
    {"income_median", Number, kOptional},
    {"property_tax_rate", Number, kOptional},
    {"poverty", Number, kOptional},
    {"unemployment", Number, kOptional},
    {"age_median", Number, kOptional},
    {"age_under18", Number, kOptional},
    {"age_18_64", Number, kOptional},
    {"age_65plus", Number, kOptional},
    {"race_hispanic", Number, kOptional},
    {"race_white", Number, kOptional},
    {"race_black", Number, kOptional},
    {"race_asian", Number, kOptional},
    {"race_native", Number, kOptional},
    {"race_pacific", Number, kOptional},
    {"race_other", Number, kOptional},
    {"demo_year", Number, kOptional},
    {"snowfall_in", Number, kOptional},
    {"temp_mean_f", Number, kOptional},
    {"freeze_months", Number, kOptional},
    {"solar_kwh_m2_day", Number, kOptional},
    {"slope_mean", Number, kOptional},
    {"wet_soil_pct", Number, kOptional},
    {"flood_soil_pct", Number, kOptional},
    {"pfas_tested", Number, kOptional},
    {"pfas_over_mcl", Number, kOptional},
    {"pfas_detected", Number, kOptional},
    {"fire_burned_pct", Number, kOptional},
    {"crime_violent", Number, kOptional},
    {"crime_violent_pctile", Number, kOptional},
    {"crime_violent_state", Number, kOptional},
    {"crime_violent_us", Number, kOptional},
    {"crime_homicide", Number, kOptional},
    {"crime_homicide_state", Number, kOptional},
    {"crime_homicide_us", Number, kOptional},
    {"pres_rep_pct", Number, kOptional},
    {"pres_dem_pct", Number, kOptional},
    {"pres_year", Number, kOptional},
    {"rent_m2", Number, kOptional},
};

inline constexpr PackColumn kCities[] = {
    {"name"},        {"state"},       {"county_fips"}, {"population", Number},
    {"lat", Number}, {"lng", Number}, {"thow_status"}, {"min_sq_ft", Number},
};

inline constexpr PackColumn kMeta[] = {{"key", Text}, {"value", Text}};

inline constexpr PackColumn kZoning[] = {
    {"jurisdiction"},
    {"topic"},
    {"status"},
    {"source_url"},
    {"value_num", Number, kOptional},
    {"confidence", Number, kOptional},
};

inline constexpr PackColumn kSources[] = {{"id"}, {"name"}};

inline constexpr PackColumn kStages[] = {
    {"stage", Number},
    {"cost_low", Number, kOptional},
    {"cost_high", Number, kOptional},
};

inline constexpr PackColumn kSystems[] = {{"name"}, {"category"}, {"price_usd", Number, kOptional}};

inline constexpr PackColumn kPfasSites[] = {
    {"name"}, {"kind"}, {"max_ppt", Number}, {"county_fips"}};

inline constexpr PackColumn kDisasters[] = {
    {"county_fips"}, {"year", Number}, {"kind"}, {"count", Number}};

inline constexpr PackColumn kElections[] = {
    {"county_fips"}, {"year", Number}, {"rep", Number, kOptional}, {"dem", Number, kOptional}};

}  // namespace pack_tables

// In the order they are checked: a pack missing one of the first three fails on the first it
// lacks, as it always has.
inline constexpr RequiredTable kRequiredTables[] = {
    {"states", true, pack_tables::kStates},         {"counties", true, pack_tables::kCounties},
    {"cities", false, pack_tables::kCities},        {"meta", false, pack_tables::kMeta},
    {"zoning", false, pack_tables::kZoning},        {"sources", false, pack_tables::kSources},
    {"kvth_stages", false, pack_tables::kStages},   {"systems", false, pack_tables::kSystems},
    {"pfas_sites", false, pack_tables::kPfasSites}, {"disasters", false, pack_tables::kDisasters},
    {"elections", false, pack_tables::kElections},
};

}  // namespace tw
