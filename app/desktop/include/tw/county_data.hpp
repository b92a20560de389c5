// Read-only queries over the open pack: states, systems, plan stages, one column for every
// county, county and state profiles, and search. Each takes the pack's connection; the commands
// call them while holding the pack lock.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tw/rows.hpp"

namespace tw::county {

// The statements, each ?n a bound text.
namespace sql {
inline constexpr const char* kListStates = "SELECT * FROM states WHERE fips != '' ORDER BY name";
inline constexpr const char* kListSystems = "SELECT * FROM systems ORDER BY category, name";
inline constexpr const char* kStages = "SELECT * FROM kvth_stages ORDER BY stage";
inline constexpr const char* kColumns = "SELECT name FROM pragma_table_info('counties')";
inline constexpr const char* kHazardsCount =
    "CASE WHEN hazards IS NULL OR hazards = '' THEN 0 ELSE length(hazards) - "
    "length(replace(hazards, ',', '')) + 1 END";
// get_county: ?1 the code, ?2 the county's state.
inline constexpr const char* kCounty = "SELECT * FROM counties WHERE fips = ?1";
inline constexpr const char* kCountyZoning =
    "SELECT * FROM zoning WHERE jurisdiction IN ('county:' || ?1, 'state:' || ?2) "
    "ORDER BY jurisdiction LIKE 'state:%', topic";
inline constexpr const char* kCountyCities =
    "SELECT * FROM cities WHERE county_fips = ?1 ORDER BY population DESC";
inline constexpr const char* kCountyPfas =
    "SELECT name, kind, max_ppt FROM pfas_sites WHERE county_fips = ?1 ORDER BY max_ppt DESC";
inline constexpr const char* kCountyDisasters =
    "SELECT year, kind, count FROM disasters WHERE county_fips = ?1 ORDER BY year DESC";
inline constexpr const char* kCountyElections =
    "SELECT * FROM elections WHERE county_fips = ?1 ORDER BY year DESC";
inline constexpr const char* kCountyRank =
    "SELECT r FROM (SELECT fips, RANK() OVER (ORDER BY score_overall DESC) r FROM counties "
    "WHERE state = ?2 AND score_overall IS NOT NULL) WHERE fips = ?1";
// get_state: ?1 the state code.
inline constexpr const char* kState = "SELECT * FROM states WHERE abbr = ?1";
inline constexpr const char* kStateCounties =
    "SELECT fips, name, full_name, population, pop_density, land_cost_per_acre, rainfall_in, "
    "temp_min_f, "
    "temp_max_f,\n"
    "disasters_10y, pfas_sites, lean, thow_status, composting_status, min_sq_ft, score_overall, "
    "settlement, "
    "rucc\n"
    "FROM counties WHERE state = ?1 ORDER BY score_overall IS NULL, score_overall DESC";
inline constexpr const char* kStateZoning =
    "SELECT * FROM zoning WHERE jurisdiction = 'state:' || ?1 ORDER BY topic";
// search: ?1 "%" + t + "%", ?2 t + "%", ?3 the trimmed query (t: the query without "%").
inline constexpr const char* kSearch =
    "SELECT * FROM (\n"
    "SELECT 'state' AS kind, abbr AS id, name AS label, 'State' AS sub, 0 AS w FROM states "
    "WHERE (name LIKE ?1 OR abbr = upper(?3)) AND fips != ''\n"
    "UNION ALL\n"
    "SELECT 'county', fips, full_name, state, CASE WHEN name LIKE ?2 THEN 1 ELSE 2 END "
    "FROM counties WHERE full_name LIKE ?1\n"
    "UNION ALL\n"
    "SELECT 'city', ci.county_fips, ci.name, co.name || ', ' || ci.state, 3 FROM cities ci "
    "JOIN counties co ON co.fips = ci.county_fips WHERE ci.name LIKE ?2\n"
    ") ORDER BY w, label LIMIT 20";
// pack_notes: which of the pack's tables exist, the meta values it reads, and the sources.
inline constexpr const char* kNoteTables =
    "SELECT name FROM sqlite_master WHERE type = 'table' AND name IN ('meta', 'sources')";
inline constexpr const char* kNoteMeta =
    "SELECT key, value FROM meta WHERE key IN ('column_sources', 'derived_from_modelled', "
    "'modelled_columns', 'score_method', 'score_neutral', 'score_weights')";
inline constexpr const char* kSources = "SELECT * FROM sources ORDER BY id";
}  // namespace sql

Result<Json> list_states(sqlite3* db);
Result<Json> list_systems(sqlite3* db);
Result<Json> kvth_stages(sqlite3* db);

// The column names of `counties`; empty when the table is missing.
Result<std::vector<std::string>> county_columns(sqlite3* db);

// The JSON text of {max, metric, min, values}: one number (or text) per county code, keys in
// byte order, written as the reply's serializer would write the same value. `columns` are
// county_columns(db); a metric must be one of them or "hazards_count".
Result<std::string> metrics_text(sqlite3* db, const std::string& metric,
                                 const std::vector<std::string>& columns);
// {field, values}: one text per county code; "politics" reads `lean`, which like any field must
// be one of `columns`.
Result<Json> categories(sqlite3* db, const std::string& field,
                        const std::vector<std::string>& columns);

// The county's row with its rules, cities, PFAS sites, disasters, elections and rank in state.
Result<Json> county_profile(sqlite3* db, const std::string& fips);
// The state's row with its counties (best first) and its statewide rules.
Result<Json> state_profile(sqlite3* db, const std::string& abbr);

// What the pack says about its own figures: {columns: {column: [source id, ...]}, derived:
// [column, ...], modelled: [column, ...], sources: [source rows], score: {method: text or null,
// weights: {column: weight}, neutral: [column, ...]}, filled: {column: count}}. `columns`,
// `derived`, `modelled`, `score.weights` and `score.neutral` come from JSON texts in `meta`; a key
// that is missing, or whose text is not JSON of the right shape, answers an empty object or list,
// as does a pack without `meta` or `sources`. `filled` counts, per column of `counties` (and for
// "hazards_count"), the counties that hold a figure; it is empty without that table. Other
// database failures fail.
Result<Json> pack_notes(sqlite3* db);

// Up to 20 hits for an already trimmed, non-empty query.
Result<Json> search(sqlite3* db, const std::string& trimmed);

// q without Unicode white space at either end.
std::string trim(std::string_view q);

// The shortest decimal text that reads back as d, without exponent and without a fraction when
// whole: 2.5 → "2.5", 3.0 → "3", 1e20 → "100000000000000000000", NaN → "NaN", ∞ → "inf".
std::string real_text(double d);

}  // namespace tw::county
