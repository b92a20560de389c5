// Read-only queries over the open pack: states, systems, plan stages, one column for every
// county, county and state profiles, and search. Each takes the pack's connection; the commands
// call them while holding the pack lock.
#pragma once

#include <string>
#include <string_view>

#include "tw/rows.hpp"

namespace tw::county {

Result<Json> list_states(sqlite3* db);
Result<Json> list_systems(sqlite3* db);
Result<Json> kvth_stages(sqlite3* db);

// {max, metric, min, values}: one number (or text) per county code.
Result<Json> metrics(sqlite3* db, const std::string& metric);
// {field, values}: one text per county code; "politics" reads `lean`.
Result<Json> categories(sqlite3* db, const std::string& field);

// The county's row with its rules, cities, PFAS sites, disasters, elections and rank in state.
Result<Json> county_profile(sqlite3* db, const std::string& fips);
// The state's row with its counties (best first) and its statewide rules.
Result<Json> state_profile(sqlite3* db, const std::string& abbr);

// Up to 20 hits for an already trimmed, non-empty query.
Result<Json> search(sqlite3* db, const std::string& trimmed);

// q without Unicode white space at either end.
std::string trim(std::string_view q);

// The shortest decimal text that reads back as d, without exponent and without a fraction when
// whole: 2.5 → "2.5", 3.0 → "3", 1e20 → "100000000000000000000", NaN → "NaN", ∞ → "inf".
std::string real_text(double d);

}  // namespace tw::county
