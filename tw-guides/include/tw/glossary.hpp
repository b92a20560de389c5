// The "Words and abbreviations" list of a guide: which legal and agency abbreviations occur in the
// zoning texts it prints, with their meanings.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tw::guide {

struct GlossaryEntry {
  std::string term;
  std::string meaning;
  bool operator==(const GlossaryEntry&) const = default;
};

// Zoning rule objects grouped by jurisdiction; only "summary" and "citation" are read.
using ZoningGroups = std::map<std::string, std::vector<nlohmann::json>>;

// Entries in table order for the abbreviations found as whole words (no letter or digit right
// before or after) in the rules' summaries and citations; "{state}" in a meaning becomes
// `state_name`. Rows that share a meaning appear once.
std::vector<GlossaryEntry> glossary(const ZoningGroups& zoning, std::string_view state_name);

// The list as a JSON array of {"term", "meaning"} objects.
nlohmann::json glossary_json(const std::vector<GlossaryEntry>& entries);

}  // namespace tw::guide
