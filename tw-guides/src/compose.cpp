// The guide composer: reads the open pack, draws the guide's maps, covers and icons, and builds
// the document data.json that the edition's template reads.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <unordered_map>

#include "tw/cover.hpp"
#include "tw/glossary.hpp"
#include "tw/guide.hpp"
#include "tw/guide_art.hpp"
#include "tw/icons.hpp"
#include "tw/json_read.hpp"
#include "tw/maps.hpp"
#include "tw/rows.hpp"
#include "tw/scores.hpp"
#include "tw/sqlite.hpp"

namespace tw::guide {

namespace {

using Row = Json;
using ColourMap = std::unordered_map<std::string, std::string>;

// The 14 columns of the country-wide medians, in document order.
constexpr std::string_view kMedianColumns[] = {
    "land_cost_per_acre", "rainfall_in",   "home_value",    "income_median", "disasters_10y",
    "pfas_sites",         "score_overall", "pop_density",   "temp_min_f",    "temp_max_f",
    "rent_median",        "temp_mean_f",   "freeze_months", "crime_violent"};

// Two-letter region codes that prefix source ids ("oh-epa"): provinces, states, DC, territories.
constexpr std::string_view kSourceRegions[] = {
    "bc", "ab", "sk", "mb", "on", "qc", "nb", "ns", "pe", "nl", "yt", "nt", "nu", "al",
    "ak", "az", "ar", "ca", "co", "ct", "de", "dc", "fl", "ga", "hi", "id", "il", "in",
    "ia", "ks", "ky", "la", "me", "md", "ma", "mi", "mn", "ms", "mo", "mt", "ne", "nv",
    "nh", "nj", "nm", "ny", "nc", "nd", "oh", "ok", "or", "pa", "ri", "sc", "sd", "tn",
    "tx", "ut", "vt", "va", "wa", "wv", "wi", "wy", "pr", "vi", "gu", "as", "mp"};

constexpr std::string_view kSettlementKinds[] = {"megacity",   "urban", "suburban",
                                                 "peri_urban", "rural", "remote"};
constexpr std::string_view kIconInk = "#4a5a4e";
constexpr std::string_view kIconLight = "#f6f3ea";

// Sizes of the drawings, in output units.
constexpr double kMiniSize = 28;
constexpr double kLocatorWidth = 220;
constexpr double kScoreMapWidth = 460;
constexpr double kMetricMapWidth = 220;
constexpr double kUsLocatorWidth = 160;
constexpr double kZoomWidth = 520, kZoomHeight = 330;
constexpr double kDetailWidth = 500;
constexpr double kCoverWidth = 504;
constexpr double kCountyMapWidth = 720;
constexpr std::size_t kCoverTowns = 12;

std::string text_of(const Row& row, const char* key) {
  const auto it = row.find(key);
  return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<double> number_of(const Row& row, const char* key) {
  const auto it = row.find(key);
  if (it == row.end() || !it->is_number()) return std::nullopt;
  return it->get<double>();
}

// Every row must carry the columns read by key; a pack without them is not a pack we can read.
Status require_columns(const Json& rows, std::string_view table,
                       std::initializer_list<const char*> keys) {
  for (const auto& row : rows) {
    for (const char* key : keys) {
      if (!row.contains(key))
        return Error("this pack's " + std::string(table) + " table has no column " +
                     std::string(key));
    }
  }
  return {};
}

std::string replace_all(std::string s, std::string_view from, std::string_view to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
    s.replace(at, from.size(), to);
  }
  return s;
}

std::string territory_prefix(std::string_view state) {
  static constexpr std::pair<std::string_view, std::string_view> kTerritories[] = {
      {"AS", "60"}, {"GU", "66"}, {"MP", "69"}, {"PR", "72"}, {"VI", "78"}};
  for (const auto& [code, fips] : kTerritories) {
    if (code == state) return std::string(fips);
  }
  return "";
}

// The pack's edition code; any failure means US.
std::string meta_country(sqlite3* db) {
  auto stmt = prepare(db, "SELECT value FROM meta WHERE key = 'country'");
  if (!stmt) return "US";
  if (sqlite3_step(stmt->get()) != SQLITE_ROW || sqlite3_column_type(stmt->get(), 0) != SQLITE_TEXT)
    return "US";
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt->get(), 0));
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt->get(), 0)));
}

// The state of a county guide, from the county's row.
Result<std::string> county_state(sqlite3* db, const std::string& code) {
  auto fail = [&] { return Error("county " + code + " is not in this pack"); };
  auto stmt = prepare(db, "SELECT state FROM counties WHERE fips = ?1");
  if (!stmt) return fail();
  sqlite3_bind_text(stmt->get(), 1, code.data(), static_cast<int>(code.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(stmt->get()) != SQLITE_ROW || sqlite3_column_type(stmt->get(), 0) != SQLITE_TEXT)
    return fail();
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt->get(), 0));
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt->get(), 0)));
}

// The upper median of one counties column over the whole pack; none for a missing column or no
// values.
Result<std::optional<double>> median(sqlite3* db, std::string_view column) {
  // The column is one of our constants, written bare: SQLite reads an unknown double-quoted name
  // as a text literal, while an unknown bare name fails to prepare, which means "no column".
  const std::string c(column);
  auto stmt = prepare(db, "SELECT " + c + " FROM counties WHERE " + c + " IS NOT NULL");
  if (!stmt) return std::optional<double>();
  std::vector<double> values;
  int rc;
  while ((rc = sqlite3_step(stmt->get())) == SQLITE_ROW) {
    const int type = sqlite3_column_type(stmt->get(), 0);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
      return Error("the counties column " + std::string(column) +
                   " holds a value that is not a number");
    values.push_back(sqlite3_column_double(stmt->get(), 0));
  }
  if (rc != SQLITE_DONE) return sqlite_error(db, rc);
  if (values.empty()) return std::optional<double>();
  std::sort(values.begin(), values.end());
  return std::optional<double>(values[values.size() / 2]);
}

Result<std::map<std::string, std::string>> meta_map(sqlite3* db) {
  auto rows = tw::rows(db, "SELECT key, value FROM meta");
  if (!rows) return rows.error();
  std::map<std::string, std::string> out;
  for (const auto& row : *rows) {
    const auto& k = row["key"];
    const auto& v = row["value"];
    if (!k.is_string() || !v.is_string())
      return Error("this pack's meta table holds a value that is not text");
    out[k.get<std::string>()] = v.get<std::string>();
  }
  return out;
}

std::optional<std::string> meta_value(const std::map<std::string, std::string>& meta,
                                      const std::string& key) {
  const auto it = meta.find(key);
  if (it == meta.end()) return std::nullopt;
  return it->second;
}

Result<std::int64_t> count_of(sqlite3* db, std::string_view sql,
                              const std::vector<std::string>& params = {}) {
  auto row = one(db, sql, params);
  if (!row) return row.error();
  const auto& v = row->begin().value();
  if (!v.is_number_integer()) return Error("a count of this pack is not a number");
  return v.get<std::int64_t>();
}

// Sources of the guide: ids with another state's region code dropped, and the satellite climate
// source only when a county of the guide uses it.
Json filter_sources(const Json& sources, const std::string& state, bool uses_nasa_power) {
  Json out = Json::array();
  for (const auto& row : sources) {
    const auto& id = row["id"];
    if (id.is_string()) {
      const std::string s = id.get<std::string>();
      if (s == "nasa-power" && !uses_nasa_power) continue;
      if (s.size() > 3 && s[2] == '-' && s[0] >= 'a' && s[0] <= 'z' && s[1] >= 'a' && s[1] <= 'z') {
        const std::string_view region(s.data(), 2);
        const bool listed = std::find(std::begin(kSourceRegions), std::end(kSourceRegions),
                                      region) != std::end(kSourceRegions);
        if (listed) {
          std::string lower = state;
          for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
          if (state.size() != 2 || lower != region) continue;
        }
      }
    }
    out.push_back(row);
  }
  return out;
}

// The state guide's profile: per position, the upper median of the counties' values, one decimal.
TenScores state_profile(const std::vector<TenScores>& all) {
  TenScores out;
  for (std::size_t i = 0; i < out.size(); ++i) {
    std::vector<double> v;
    for (const auto& t : all) {
      if (t[i]) v.push_back(*t[i]);
    }
    if (v.empty()) continue;
    std::sort(v.begin(), v.end());
    out[i] = std::round(10 * v[v.size() / 2]) / 10;
  }
  return out;
}

Json detail_json(const maps::DetailMap& d) {
  Json towns = Json::array();
  for (const auto& t : d.towns) {
    towns.push_back({{"name", t.name}, {"population", t.population}, {"x", t.fx}, {"y", t.fy}});
  }
  return {{"map", "maps/detail.svg"}, {"aspect", d.aspect}, {"towns", std::move(towns)}};
}

// Everything one composition works with.
struct Work {
  Work(sqlite3* d, const ComposeOptions& o) : db(d), opt(o) {}
  sqlite3* db;
  const ComposeOptions& opt;
  Country edition = Country::US;
  Sku sku;
  std::string state;   // state code
  std::string prefix;  // the state's FIPS code: its atlas id
  std::string state_name;
  std::optional<std::string> focus;
  Json state_row;
  Json counties;        // rows, extended in place
  ZoningGroups zoning;  // rules by jurisdiction; a county's group moves into its row
  std::vector<VirtualFile> files;
  Json maps = Json::object();
  Json art = Json::object();
  ColourMap grades;
  std::unordered_map<std::string, std::optional<double>> scores;
  std::unordered_map<std::string, std::string> names;

  void add(std::string name, std::string bytes) {
    files.push_back({std::move(name), std::move(bytes)});
  }
  maps::FillFn fill(const ColourMap& colours) const {
    return [&colours](std::string_view id) {
      const auto it = colours.find(std::string(id));
      return it == colours.end() ? std::string(kNoValue) : it->second;
    };
  }
  cover::ScoreFn score_fn() const {
    return [this](std::string_view id) -> std::optional<double> {
      const auto it = scores.find(std::string(id));
      return it == scores.end() ? std::nullopt : it->second;
    };
  }
};

Result<std::vector<maps::CityPoint>> towns_of(sqlite3* db, std::string_view sql,
                                              const std::string& key) {
  auto rows = tw::rows(db, sql, {key});
  if (!rows) return rows.error();
  std::vector<maps::CityPoint> out;
  for (const auto& row : *rows) out.push_back(maps::city_point_from_row(row));
  return out;
}

// Thumbnail, the focus county's zoom figure and detail map, and the locator of one county.
Status county_maps(Work& w, Row& row, const std::string& code) {
  const auto grade = w.grades.find(code);
  std::string mini = maps::county_mini(
      code, grade == w.grades.end() ? kNoValue : std::string_view(grade->second), kMiniSize);
  if (!mini.empty()) {
    const std::string name = "maps/m-" + code + ".svg";
    w.add(name, std::move(mini));
    row["mini"] = name;
  }
  const bool is_focus = w.focus && *w.focus == code;
  if (is_focus) {
    auto towns = towns_of(
        w.db,
        "SELECT name, population, lat, lng FROM cities WHERE county_fips = ?1 AND lat IS NOT NULL "
        "ORDER BY population DESC LIMIT 10",
        code);
    if (!towns) return towns.error();
    const ColourMap colours = w.grades;  // the fill reads a copy of the grade colours
    const auto fill = w.fill(colours);
    if (auto zoom =
            maps::county_zoom_cover(w.prefix, code, fill, kZoomWidth, kZoomHeight, *towns)) {
      w.add("maps/cover-zoom.svg", std::move(*zoom));
      row["cover_zoom"] = "maps/cover-zoom.svg";
    }
    if (auto detail = maps::county_detail(code, fill, *towns, kDetailWidth, true)) {
      row["detail"] = detail_json(*detail);
      w.add("maps/detail.svg", std::move(detail->svg));
    }
  }
  // With some pages only, the locators of the counties whose pages are left out are not drawn.
  const bool page_shown =
      !w.opt.only || std::find(w.opt.only->counties.begin(), w.opt.only->counties.end(), code) !=
                         w.opt.only->counties.end();
  if ((w.sku.kind == Sku::Kind::State && page_shown) || is_focus) {
    // The county's own layers of the state's locator (the shared ones are in state_maps); without
    // a drawable state, the empty drawing alone.
    const std::string name = "maps/c-" + code + ".svg";
    if (auto own = maps::state_locator_own(w.prefix, code, kLocatorWidth)) {
      const std::string pin = "maps/p-" + code + ".svg";
      w.add(name, std::move(own->focus));
      w.add(pin, std::move(own->pin));
      row["pin"] = pin;
    } else {
      w.add(name, maps::state_locator(w.prefix, code, kLocatorWidth));
    }
    row["map"] = name;
  }
  return {};
}

// The six state maps, the score focus map and the country locator.
void state_maps(Work& w) {
  for (auto& row : w.counties) row["pfas_map"] = pfas_value(row);
  for (const auto& m : guide_metrics(w.edition)) {
    ColourMap colours;
    if (m.key == "score") {
      colours = w.grades;
    } else {
      std::vector<Json> values;
      for (const auto& row : w.counties) {
        const auto it = row.find(std::string(m.column));
        values.push_back(it == row.end() ? Json() : *it);
      }
      const auto positions = metric_positions(values, m.higher_better);
      for (std::size_t i = 0; i < w.counties.size(); ++i) {
        colours[text_of(w.counties[i], "fips")] = metric_colour(positions[i]);
      }
    }
    const std::string name = "maps/state-" + std::string(m.key) + ".svg";
    const double width = m.key == "score" ? kScoreMapWidth : kMetricMapWidth;
    w.add(name, maps::state_map(w.prefix, w.fill(colours), std::nullopt, width, m.key == "score"));
    w.maps[std::string(m.key)] = name;
  }
  if (w.focus) {
    w.add("maps/state-score-focus.svg",
          maps::state_map(w.prefix, w.fill(w.grades), *w.focus, kScoreMapWidth, true));
    w.maps["score_focus"] = "maps/state-score-focus.svg";
  }
  // The layers of the county locators that are the same on every county's page.
  if (auto layers = maps::state_locator_layers(w.prefix, kLocatorWidth)) {
    w.add("maps/locator-under.svg", std::move(layers->under));
    w.add("maps/locator-over.svg", std::move(layers->over));
    w.maps["locator"] = {{"under", "maps/locator-under.svg"}, {"over", "maps/locator-over.svg"}};
  }
  w.add("maps/us.svg", maps::us_locator(w.prefix, kUsLocatorWidth));
  w.maps["us"] = "maps/us.svg";
}

constexpr std::string_view kTownsSql =
    "SELECT name, lat, lng, COALESCE(population, 0) AS population FROM cities WHERE ";

Result<std::vector<cover::Town>> cover_towns(sqlite3* db, std::string_view where,
                                             std::string_view limit, const std::string& key) {
  auto rows =
      tw::rows(db,
               std::string(kTownsSql) + std::string(where) +
                   " AND lat IS NOT NULL ORDER BY population DESC LIMIT " + std::string(limit),
               {key});
  if (!rows) return rows.error();
  std::vector<cover::Town> out;
  for (const auto& row : *rows) out.push_back(cover::town_from_row(row));
  return out;
}

std::optional<cover::Town> capital_town(sqlite3* db, const std::string& state) {
  const auto name = cover::capital_of(state);
  if (!name) return std::nullopt;
  auto row = one(db,
                 "SELECT name, lat, lng, COALESCE(population, 0) AS population FROM cities WHERE "
                 "state = ?1 AND "
                 "(name = ?2 OR name LIKE ?2 || '-%' OR name LIKE ?2 || ' %') AND lat IS NOT NULL "
                 "ORDER BY (name = ?2) DESC, population DESC LIMIT 1",
                 {state, std::string(*name)});
  if (!row) return std::nullopt;
  cover::Town t;
  t.name = std::string(*name);
  t.lat = number_of(*row, "lat").value_or(0);
  t.lng = number_of(*row, "lng").value_or(0);
  return t;
}

Json art_map(std::string_view file, std::string_view key, Json value) {
  return {{"map", file}, {std::string(key), std::move(value)}};
}

// The cover, the "from above" art and, for a state, the full-page county map.
Status covers(Work& w) {
  std::vector<std::pair<double, std::string>> scored;
  for (const auto& [id, s] : w.scores) {
    if (s) scored.emplace_back(*s, id);
  }
  std::sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  std::vector<std::string> ranked;
  ranked.reserve(scored.size());
  for (auto& [s, id] : scored) ranked.push_back(std::move(id));
  const auto score = w.score_fn();

  if (w.focus) {
    const std::string& c = *w.focus;
    const auto aerial = satellite("c-" + c);
    auto towns = cover_towns(w.db, "county_fips = ?1", "30", c);
    if (!towns) return towns.error();
    const std::vector<cover::Town> first(
        towns->begin(),
        towns->begin() + static_cast<std::ptrdiff_t>(std::min(kCoverTowns, towns->size())));
    if (auto svg = cover::county_cover(w.prefix, c, score, kCoverWidth, first, aerial)) {
      w.add("maps/cover-art.svg", std::move(*svg));
      w.art["cover"] = art_map("maps/cover-art.svg", "aspect", 298.0 / 348.0);
    }
    if (auto svg = cover::from_above(w.prefix, std::string_view(c), score, kCoverWidth, *towns,
                                     ranked, aerial)) {
      w.add("maps/above.svg", std::move(*svg));
      w.art["above"] = art_map("maps/above.svg", "aspect", 235.0 / 348.0);
    }
    w.art["satellite"] = aerial.has_value();
    return {};
  }

  const auto aerial = satellite("s-" + w.state);
  auto towns = cover_towns(w.db, "state = ?1", "40", w.state);
  if (!towns) return towns.error();
  const auto capital = capital_town(w.db, w.state);
  if (auto sc = cover::state_cover(w.prefix, score, kCoverWidth, capital)) {
    w.add("maps/cover-art.svg", std::move(sc->svg));
    w.art["cover"] = art_map("maps/cover-art.svg", "aspect", sc->aspect);
    // The caption names the capital's star only where one is drawn.
    w.art["cover"]["capital"] = capital.has_value();
  }
  if (auto svg =
          cover::from_above(w.prefix, std::nullopt, score, kCoverWidth, *towns, ranked, aerial)) {
    w.add("maps/above.svg", std::move(*svg));
    w.art["above"] = art_map("maps/above.svg", "aspect", 215.0 / 348.0);
  }
  std::vector<std::string> codes;
  for (const auto& row : w.counties) codes.push_back(text_of(row, "fips"));
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  const auto& atlas = geo::atlas();
  const auto found = std::count_if(codes.begin(), codes.end(), [&](const std::string& c) {
    return atlas.find_county(c) != nullptr;
  });
  if (2 * static_cast<std::size_t>(found) >= codes.size()) {
    const cover::LabelFn label = [&w](std::string_view id) -> std::optional<std::string> {
      const auto it = w.names.find(std::string(id));
      if (it == w.names.end()) return std::nullopt;
      return it->second;
    };
    if (auto cm = cover::county_map(w.prefix, score, label, kCountyMapWidth)) {
      w.add("maps/county-map.svg", std::move(cm->svg));
      w.art["county_map"] = art_map("maps/county-map.svg", "landscape", cm->landscape);
    }
  }
  w.art["satellite"] = aerial.has_value();
  return {};
}

void icons(Work& w) {
  for (const auto kind : kSettlementKinds) {
    w.add("icons/" + std::string(kind) + ".svg", maps::settlement_icon(kind, kIconInk));
    w.add("icons/" + std::string(kind) + "-light.svg", maps::settlement_icon(kind, kIconLight));
  }
  for (const auto name : maps::line_icon_names()) {
    w.add("icons/" + std::string(name) + ".svg", maps::line_icon(name, kIconInk));
  }
}

Json ramp_json() {
  Json out = Json::array();
  for (int i = 0; i <= 10; ++i) out.push_back(maps::ramp(i / 10.0));
  return out;
}

Json modelled_columns(const std::optional<std::string>& text) {
  if (!text) return Json::array();
  auto v = read_json(*text, kRecordJsonLimits, "The value");
  return v && v->is_array() ? *v : Json::array();
}

// The steps of compose(), in the order it runs them. Each reads what the ones before it put in
// `w` and adds its own part.

// The guide's code: its state and, for a county guide, the focus county.
Status read_code(Work& w, std::string_view code) {
  auto sku = parse_sku(code);
  if (!sku) return sku.error();
  w.sku = *sku;
  if (w.sku.kind == Sku::Kind::County) {
    auto st = county_state(w.db, w.sku.code);
    if (!st) return st.error();
    w.state = *st;
    w.focus = w.sku.code;
  } else {
    w.state = w.sku.code;
  }
  return {};
}

// The state's row, its FIPS prefix (a territory's when the pack has none) and its name.
Status read_state(Work& w) {
  auto states = tw::rows(w.db, "SELECT * FROM states WHERE abbr = ?1", {w.state});
  if (!states) return states.error();
  if (states->empty()) return Error("state " + w.state + " is not in this pack");
  if (auto st = require_columns(*states, "states", {"fips", "name"}); !st) return st.error();
  w.state_row = (*states)[0];
  w.prefix = text_of(w.state_row, "fips");
  if (w.prefix.empty() && w.state.size() == 2) w.prefix = territory_prefix(w.state);
  w.state_name = text_of(w.state_row, "name");
  return {};
}

// The state's counties, best first.
Status read_counties(Work& w) {
  auto counties = tw::rows(
      w.db,
      "SELECT * FROM counties WHERE state = ?1 ORDER BY score_overall IS NULL, score_overall "
      "DESC, name",
      {w.state});
  if (!counties) return counties.error();
  if (auto st = require_columns(*counties, "counties", {"fips", "name", "full_name"}); !st)
    return st.error();
  w.counties = std::move(*counties);
  return {};
}

// A zoning row made readable: its source as a readable link, its summary without dashes.
void tidy_zoning_row(const Work& w, Row& row, const std::string& jurisdiction,
                     const std::unordered_map<std::string, std::string>& full_names) {
  const std::string url = text_of(row, "source_url");
  if (!url.empty()) {
    std::optional<std::string> county;
    std::optional<std::string_view> county_name;
    if (jurisdiction.starts_with("county:")) {
      county = jurisdiction.substr(7);
      if (const auto it = full_names.find(*county); it != full_names.end())
        county_name = it->second;
    }
    row["source_url"] = links::readable_source(url, county, w.state, county_name, w.opt.hosts);
  }
  if (row.contains("summary") && row["summary"].is_string()) {
    row["summary"] = replace_all(replace_all(row["summary"].get<std::string>(), " \u2014 ", ", "),
                                 " \u2013 ", ", ");
  }
}

// The zoning rules of the state and its counties, grouped by jurisdiction.
Status read_zoning(Work& w) {
  auto zoning = tw::rows(
      w.db,
      "SELECT * FROM zoning WHERE jurisdiction = 'state:' || ?2 OR (?1 != '' AND jurisdiction "
      "LIKE 'county:' || ?1 || '%') ORDER BY topic",
      {w.prefix, w.state});
  if (!zoning) return zoning.error();
  if (auto st = require_columns(*zoning, "zoning", {"jurisdiction"}); !st) return st.error();
  std::unordered_map<std::string, std::string> full_names;
  for (const auto& row : w.counties) full_names[text_of(row, "fips")] = text_of(row, "full_name");
  for (auto& row : *zoning) {
    const std::string j = text_of(row, "jurisdiction");
    tidy_zoning_row(w, row, j, full_names);
    w.zoning[j].push_back(std::move(row));
  }
  return {};
}

// Each county's grade colour, score and name, by its code.
void index_counties(Work& w) {
  for (const auto& row : w.counties) {
    const std::string c = text_of(row, "fips");
    const auto s = number_of(row, "score_overall");
    w.grades[c] = std::string(cover::grade_colour(s));
    w.scores[c] = s;
    w.names[c] = text_of(row, "name");
  }
}

// One county's row completed: its links, rank, rules, largest places and maps.
Status complete_county(Work& w, std::size_t index) {
  Row& row = w.counties[index];
  const std::string c = text_of(row, "fips");
  links::CountyLinkInput in;
  in.lat = number_of(row, "lat");
  in.lng = number_of(row, "lng");
  in.code = c;
  in.name = text_of(row, "name");
  in.full_name = text_of(row, "full_name");
  in.state_code = w.state;
  in.state_name = w.state_name;
  row["links"] = links::to_json(links::county_links(in, w.opt.hosts));
  row["rank"] = index + 1;
  row["of"] = w.counties.size();
  const auto group = w.zoning.find("county:" + c);
  if (group == w.zoning.end()) {
    row["zoning"] = Json::array();
  } else {
    row["zoning"] = Json(std::move(group->second));
    w.zoning.erase(group);
  }
  auto cities =
      tw::rows(w.db,
               "SELECT name, population, thow_status, min_sq_ft FROM cities WHERE county_fips = ?1 "
               "ORDER BY population DESC LIMIT 6",
               {c});
  if (!cities) return cities.error();
  row["cities"] = std::move(*cities);
  return county_maps(w, row, c);
}

Status complete_counties(Work& w) {
  const std::size_t total = w.counties.size();
  for (std::size_t i = 0; i < total; ++i) {
    if (auto st = complete_county(w, i); !st) return st;
    if (w.opt.progress) w.opt.progress(i + 1, total);
  }
  return {};
}

// The ten-score profile: the focus county's, or the state's drawn from all its counties.
Json ten_score_profile(const Work& w) {
  TenScores ten;
  if (w.focus) {
    for (const auto& row : w.counties) {
      if (text_of(row, "fips") == *w.focus) ten = ten_scores(row);
    }
  } else {
    std::vector<TenScores> all;
    for (const auto& row : w.counties) all.push_back(ten_scores(row));
    ten = state_profile(all);
  }
  Json out = Json::array();
  for (std::size_t i = 0; i < ten.size(); ++i)
    out.push_back({{"name", kTenScoreHeadings[i]}, {"value", ten[i] ? Json(*ten[i]) : Json()}});
  return out;
}

// The art beside the drawings: the profile, the imagery's credit, the grade bands and inks.
void fixed_art(Work& w) {
  w.art["ten"] = ten_score_profile(w);
  w.art["attribution"] = kImageryAttribution;
  w.art["bands"] = bands_json();
  w.art["grade_ink"] = grade_ink_json();
}

// The country-wide medians: the caller's, or read from the pack.
Result<Json> medians_for(const Work& w) {
  if (w.opt.medians != nullptr) return *w.opt.medians;
  return country_medians(w.db);
}

// The state's rank among the scored states, or null.
Json state_rank_of(const Work& w) {
  if (auto r = one(w.db,
                   "SELECT r FROM (SELECT abbr, RANK() OVER (ORDER BY solvane_score DESC) r FROM "
                   "states WHERE "
                   "solvane_score IS NOT NULL) WHERE abbr = ?1",
                   {w.state});
      r && (*r)["r"].is_number_integer()) {
    return (*r)["r"];
  }
  return Json();
}

// The score weights the pack's meta names, or an empty object.
Json score_weights(const std::map<std::string, std::string>& meta) {
  if (auto text = meta_value(meta, "score_weights")) {
    if (auto parsed = read_json(*text, kRecordJsonLimits, "The value")) return std::move(*parsed);
  }
  return Json::object();
}

// The score's parts that count a neutral 5 without a figure, as the pack's meta names them; an
// empty list when it names none or the value is not a list of names.
Json score_neutral(const std::map<std::string, std::string>& meta) {
  Json out = Json::array();
  if (auto text = meta_value(meta, "score_neutral")) {
    if (auto parsed = read_json(*text, kRecordJsonLimits, "The value");
        parsed && parsed->is_array()) {
      for (const auto& part : *parsed)
        if (part.is_string()) out.push_back(part);
    }
  }
  return out;
}

// How many distinct sources back the state's and its counties' known rules.
Result<std::int64_t> rule_source_count(const Work& w) {
  return count_of(w.db,
                  "SELECT COUNT(DISTINCT source_url) FROM zoning WHERE COALESCE(source_url, '') "
                  "!= '' "
                  "AND status != 'unknown'\n"
                  "AND ((?1 != '' AND jurisdiction LIKE 'county:' || ?1 || '%') OR jurisdiction = "
                  "'state:' || ?2)",
                  {w.prefix, w.state});
}

// The names of the states without a score.
Result<Json> unranked_states(sqlite3* db) {
  auto unranked = tw::rows(db, "SELECT name FROM states WHERE solvane_score IS NULL ORDER BY name");
  if (!unranked) return unranked.error();
  Json names = Json::array();
  for (const auto& row : *unranked) {
    if (!row["name"].is_string())
      return Error("this pack's states table holds a name that is not text");
    names.push_back(row["name"]);
  }
  return names;
}

// The sources the guide cites: those of this state, and NASA POWER's when a county uses it.
Result<Json> guide_sources(const Work& w) {
  auto sources = tw::rows(w.db, "SELECT * FROM sources ORDER BY name");
  if (!sources) return sources.error();
  if (auto st = require_columns(*sources, "sources", {"id"}); !st) return st.error();
  const bool nasa = std::any_of(w.counties.begin(), w.counties.end(), [](const Row& row) {
    return text_of(row, "climate_source") == "nasa-power";
  });
  return filter_sources(*sources, w.state, nasa);
}

// An edition's code as the templates name it: "us", "ca", ... (edition_<code>.typ).
std::string edition_code(Country c) {
  std::string cc(country_code(c));
  for (char& ch : cc) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return cc;
}

// What the guide says of its own kind and pack: kind, edition, focus, year, when built, state
// and rank.
void document_head(const Work& w, const std::map<std::string, std::string>& meta, Json& doc) {
  doc["kind"] = w.focus ? "county" : "state";
  doc["edition"] = edition_code(w.edition);
  doc["focus"] = w.focus ? Json(*w.focus) : Json();
  doc["year"] = meta_value(meta, "year").value_or("2026");
  doc["built_at"] = meta_value(meta, "built_at").value_or("");
  doc["state"] = w.state_row;
  doc["state_rank"] = state_rank_of(w);
}

// The counts the text quotes: scored states, rule sources, the unranked states' names.
Status document_counts(const Work& w, Json& doc) {
  auto state_count = count_of(w.db, "SELECT COUNT(*) FROM states WHERE solvane_score IS NOT NULL");
  if (!state_count) return state_count.error();
  doc["state_count"] = *state_count;
  auto rule_sources = rule_source_count(w);
  if (!rule_sources) return rule_sources.error();
  doc["rule_sources"] = *rule_sources;
  auto unranked = unranked_states(w.db);
  if (!unranked) return unranked.error();
  doc["unranked"] = std::move(*unranked);
  return {};
}

// The state's own rules, with the glossary of the words they use.
void document_state_rules(Work& w, Json& doc) {
  doc["state_glossary"] = glossary_json(glossary(w.zoning, w.state_name));
  const auto own = w.zoning.find("state:" + w.state);
  doc["state_zoning"] = own == w.zoning.end() ? Json::array() : Json(std::move(own->second));
}

// How the pack scores and which of its columns are modelled.
void document_method(const std::map<std::string, std::string>& meta, Json& doc) {
  doc["weights"] = score_weights(meta);
  doc["neutral"] = score_neutral(meta);
  doc["modelled"] = modelled_columns(meta_value(meta, "modelled_columns"));
  doc["score_method"] =
      meta_value(meta, "score_method") ? Json(*meta_value(meta, "score_method")) : Json();
}

// The document data.json: everything the template reads. Moves the art, maps and counties out of
// `w`.
Result<Json> document(Work& w, Json us) {
  auto meta = meta_map(w.db);
  if (!meta) return meta.error();
  Json doc = Json::object();
  document_head(w, *meta, doc);
  if (auto st = document_counts(w, doc); !st) return st.error();
  document_method(*meta, doc);
  document_state_rules(w, doc);
  const char* tight = std::getenv("TW_TIGHT");
  doc["tight"] = tight != nullptr && *tight != '\0';
  if (w.opt.only) doc["only"] = {{"parts", w.opt.only->parts}, {"counties", w.opt.only->counties}};
  auto sources = guide_sources(w);
  if (!sources) return sources.error();
  doc["sources"] = std::move(*sources);
  auto stages = tw::rows(w.db, "SELECT * FROM kvth_stages ORDER BY stage");
  if (!stages) return stages.error();
  doc["stages"] = std::move(*stages);
  doc["us"] = std::move(us);
  doc["ramp"] = ramp_json();
  doc["art"] = std::move(w.art);
  doc["maps"] = std::move(w.maps);
  doc["counties"] = std::move(w.counties);
  return doc;
}

}  // namespace

std::string template_for_country(std::string_view meta) {
  const Country c = country_from_code(meta);
  if (c == Country::US) return "guide.typ";
  return "guide_" + edition_code(c) + ".typ";
}

Result<Json> country_medians(sqlite3* db) {
  Json out = Json::object();
  for (const auto column : kMedianColumns) {
    auto m = median(db, column);
    if (!m) return m.error();
    out[std::string(column)] = *m ? Json(**m) : Json();
  }
  return out;
}

Result<Composed> compose(sqlite3* db, std::string_view code, const ComposeOptions& opt) {
  Work w(db, opt);
  const std::string country = meta_country(db);
  set_country(country);
  w.edition = current_country();
  if (auto st = read_code(w, code); !st) return st.error();
  for (auto* step : {&read_state, &read_counties, &read_zoning}) {
    if (auto st = step(w); !st) return st.error();
  }
  index_counties(w);
  if (auto st = complete_counties(w); !st) return st.error();
  state_maps(w);
  if (auto st = covers(w); !st) return st.error();
  fixed_art(w);
  icons(w);
  auto us = medians_for(w);
  if (!us) return us.error();
  auto doc = document(w, std::move(*us));
  if (!doc) return doc.error();
  // The document goes last, after every file it names.
  w.files.push_back({"data.json", document_text(*doc)});
  return Composed{template_for_country(country), std::move(w.files)};
}

Result<std::string> guide_template(const Composed& composed) {
  return load_template(composed.template_name);
}

Result<Rendered> render(sqlite3* db, std::string_view code, const ComposeOptions& options) {
  auto composed = compose(db, code, options);
  if (!composed) return composed.error();
  auto main = guide_template(*composed);
  if (!main) return main.error();
  return typeset(*main, composed->files);
}

}  // namespace tw::guide
