// The guide composer: a guide code names the guide of one state or one county; compose() reads the
// open pack, draws every map, cover and icon the guide shows and builds the document `data.json`;
// render() typesets the edition's template with them.
//
// How it fails: a code that is not a guide code, a county or state the pack lacks, a query that
// fails (the database's own message), a pack whose rows lack a column read by key, a median column
// holding text, or the typesetter's error. Nothing is kept after a failure: the files and the
// document are dropped. What a drawing cannot draw is left out and its document key unset.
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tw/error.hpp"
#include "tw/links.hpp"
#include "tw/typeset.hpp"

namespace tw::guide {

using Json = nlohmann::json;

// A parsed guide code.
struct Sku {
  enum class Kind { State, County };
  Kind kind = Kind::State;
  std::string code;  // state code with a-z upper-cased, or the county code as written
  bool operator==(const Sku&) const = default;
};

// "guide:state:" + 2 or 3 bytes (a-z upper-cased), or "guide:county:" + 4 or 5 digits or one of
// E, N, S, W and 8 digits. Anything else fails with "unknown guide sku " + the text. Pure.
Result<Sku> parse_sku(std::string_view text);

// The 14 country-wide medians of the `us` key, keyed by column (number or null each). They do not
// depend on the guide, so a caller may keep them per open pack.
Result<Json> country_medians(sqlite3* db);

// Progress of one composition: `done` counties drawn of `total`.
using ProgressFn = std::function<void(std::size_t done, std::size_t total)>;

// Some pages of a guide instead of all of them, for a developer or a layout test that reads only
// those pages: the parts by name ("cover", "above", "county-map", "how-to-use", "glance", "maps",
// "ranking", "fit", "counties", "plan", "sources", "index") and the counties whose pages are
// typeset (by code). Each selected part starts on a page of its own.
struct PageSelection {
  std::vector<std::string> parts;
  std::vector<std::string> counties;
};

struct ComposeOptions {
  links::LinkHosts hosts;             // the sites of the research links and readable sources
  const Json* medians = nullptr;      // country_medians() of this pack, when the caller keeps them
  ProgressFn progress;                // called once per county drawn (may be empty)
  std::optional<PageSelection> only;  // none: the whole guide
};

struct Composed {
  std::string template_name;       // "guide.typ", "guide_ca.typ", ...
  std::vector<VirtualFile> files;  // maps, covers, icons, then data.json last
};

// Reads the pack and draws the guide of `code`. Sets the calling thread's country to the pack's
// edition (the drawings read it).
Result<Composed> compose(sqlite3* db, std::string_view code, const ComposeOptions& options);

// Reads the composed guide's template from the resources; a missing one is an error naming it.
Result<std::string> guide_template(const Composed& composed);

// compose() then typeset().
Result<Rendered> render(sqlite3* db, std::string_view code, const ComposeOptions& options);

// The guide template of an edition code as the pack's meta holds it: exactly one of the eleven
// other editions gives "guide_<cc>.typ" (lower case), anything else "guide.typ".
std::string template_for_country(std::string_view meta_country);

// Compact JSON with object keys byte-sorted at every level, integers without a fraction, floats in
// their shortest round-trip form and always with a point or an exponent (4.0, never 4).
std::string document_text(const Json& doc);

}  // namespace tw::guide
