// The county data commands: read-only questions about the open pack, answered as JSON.
#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>

#include "tw/commands.hpp"
#include "tw/county_data.hpp"
#include "tw/json_read.hpp"
#include "tw/sqlite.hpp"
#include "tw/text.hpp"
#include "tw/wire.hpp"

namespace tw::county {

// The column names of `counties`; empty when the table is missing.
Result<std::vector<std::string>> county_columns(sqlite3* db) {
  auto stmt = prepare(db, sql::kColumns);
  if (!stmt) return stmt.error();
  std::vector<std::string> names;
  for (;;) {
    int rc = sqlite3_step(stmt->get());
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) return sqlite_error(db, rc);
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt->get(), 0));
    if (t != nullptr)
      names.emplace_back(t, static_cast<size_t>(sqlite3_column_bytes(stmt->get(), 0)));
  }
  return names;
}

namespace {

bool is_county_column(const std::vector<std::string>& columns, const std::string& name) {
  return std::find(columns.begin(), columns.end(), name) != columns.end();
}

const char* type_name(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "Integer";
    case SQLITE_FLOAT:
      return "Real";
    case SQLITE_TEXT:
      return "Text";
    case SQLITE_BLOB:
      return "Blob";
    default:
      return "Null";
  }
}

// Walks "SELECT fips, <expr> FROM counties", calling each(code, stmt) per row; a row whose code
// is not TEXT ends the walk with a type error.
template <class Each>
Status walk_counties(sqlite3* db, const std::string& expr, Each&& each) {
  auto stmt = prepare(db, "SELECT fips, " + expr + " FROM counties");
  if (!stmt) return stmt.error();
  sqlite3_stmt* s = stmt->get();
  for (;;) {
    int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) return {};
    if (rc != SQLITE_ROW) return sqlite_error(db, rc);
    int type = sqlite3_column_type(s, 0);
    if (type != SQLITE_TEXT) {
      return Error(std::string("Invalid column type ") + type_name(type) +
                   " at index: 0, name: fips");
    }
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    std::string code =
        utf8_lossy(std::string_view(t, static_cast<size_t>(sqlite3_column_bytes(s, 0))));
    each(std::move(code), s);
  }
}

// Sets values[code] = v, the later of two rows with one code winning. Codes mostly arrive in
// ascending order, so the end of the map is the insertion hint.
void put(Json::object_t& values, std::string code, Json v) {
  values.insert_or_assign(values.end(), std::move(code), std::move(v));
}

// Appends the JSON text of s exactly as the reply's serializer writes it. Codes and most texts
// are plain ASCII that needs no escape; anything else goes through the serializer itself.
void append_json_string(std::string& out, std::string_view s) {
  bool plain = std::all_of(s.begin(), s.end(), [](char ch) {
    auto c = static_cast<unsigned char>(ch);
    return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
  });
  if (!plain) {
    out += json_text(Json(std::string(s)));
    return;
  }
  out += '"';
  out += s;
  out += '"';
}

// Appends a finite number as the serializer writes it (shortest round-trip digits, ".0" when
// whole), with the serializer's own formatter so that the text matches byte for byte.
void append_number(std::string& out, double d) {
  char buf[64];
  char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, d);
  out.append(buf, end);
}

std::string column_text(sqlite3_stmt* s, int col) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  return utf8_lossy(
      std::string_view(t == nullptr ? "" : t, static_cast<size_t>(sqlite3_column_bytes(s, col))));
}

// The strings of a JSON list text, in order; anything that is not a list of strings gives
// what strings it has, and a text that is not JSON gives none.
Json string_list(const Json& parsed) {
  Json out = Json::array();
  if (!parsed.is_array()) return out;
  for (const auto& v : parsed)
    if (v.is_string()) out.push_back(v);
  return out;
}

// {column: [source id, ...]} from a JSON object text; entries of another shape are left out.
Json column_sources(const Json& parsed) {
  Json out = Json::object();
  if (!parsed.is_object()) return out;
  for (const auto& [column, ids] : parsed.items())
    if (ids.is_array()) out[column] = string_list(ids);
  return out;
}

}  // namespace

std::string trim(std::string_view q) { return std::string(trim_white_space(q)); }

std::string real_text(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
  // Shortest round-trip digits in scientific form ("-d.ddde±x"), then spelled out in full.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
  std::string sci(buf, res.ptr);
  bool neg = !sci.empty() && sci[0] == '-';
  if (neg) sci.erase(0, 1);
  size_t e = sci.find('e');
  std::string mant = sci.substr(0, e);
  int exp = std::atoi(sci.c_str() + e + 1);
  std::string digits;
  for (char c : mant)
    if (c != '.') digits += c;
  // Value = 0.digits × 10^(exp + 1).
  int point = exp + 1;
  std::string out;
  if (point <= 0) {
    out = "0." + std::string(static_cast<size_t>(-point), '0') + digits;
  } else if (static_cast<size_t>(point) >= digits.size()) {
    out = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
  } else {
    out = digits.substr(0, static_cast<size_t>(point)) + "." +
          digits.substr(static_cast<size_t>(point));
  }
  return neg ? "-" + out : out;
}

Result<Json> list_states(sqlite3* db) { return rows(db, sql::kListStates); }

Result<Json> list_systems(sqlite3* db) { return rows(db, sql::kListSystems); }

Result<Json> kvth_stages(sqlite3* db) { return rows(db, sql::kStages); }

namespace {

// One row of a metric: where its code and its value's JSON text sit in the shared buffer.
struct MetricCell {
  std::uint32_t code, code_len, value, value_len;
};

std::string_view slice(const std::string& buf, std::uint32_t at, std::uint32_t len) {
  return std::string_view(buf).substr(at, len);
}

}  // namespace

Result<std::string> metrics_text(sqlite3* db, const std::string& metric,
                                 const std::vector<std::string>& columns) {
  std::string expr;
  if (metric == "hazards_count") {
    expr = sql::kHazardsCount;
  } else {
    if (!is_county_column(columns, metric)) return Error("unknown metric " + metric);
    expr = quote_ident(metric);
  }
  double lo = DBL_MAX, hi = -DBL_MAX;
  // Codes and value texts go back to back into one buffer, one cell per row: no map, no tree
  // of values to build and tear down.
  std::string buf;
  std::vector<MetricCell> cells;
  auto walked = walk_counties(db, expr, [&](const std::string& code, sqlite3_stmt* s) {
    MetricCell cell{};
    cell.code = static_cast<std::uint32_t>(buf.size());
    buf += code;
    cell.code_len = static_cast<std::uint32_t>(code.size());
    cell.value = static_cast<std::uint32_t>(buf.size());
    switch (sqlite3_column_type(s, 1)) {
      case SQLITE_INTEGER: {
        double d = static_cast<double>(sqlite3_column_int64(s, 1));
        lo = std::min(lo, d);
        hi = std::max(hi, d);
        append_number(buf, d);
        break;
      }
      case SQLITE_FLOAT: {
        double d = sqlite3_column_double(s, 1);
        if (!std::isnan(d)) {
          lo = std::min(lo, d);
          hi = std::max(hi, d);
        }
        if (std::isfinite(d))
          append_number(buf, d);
        else
          buf += "null";
        break;
      }
      case SQLITE_TEXT:
        append_json_string(buf, column_text(s, 1));
        break;
      default:
        buf += "null";
        break;
    }
    cell.value_len = static_cast<std::uint32_t>(buf.size() - cell.value);
    cells.push_back(cell);
  });
  if (!walked) return walked.error();

  // The values come out keyed by code in byte order, the later of two rows with one code
  // winning. Codes mostly arrive in order already.
  auto code_of = [&](const MetricCell& c) { return slice(buf, c.code, c.code_len); };
  std::vector<std::uint32_t> order(cells.size());
  std::iota(order.begin(), order.end(), 0u);
  auto before = [&](std::uint32_t a, std::uint32_t b) {
    return code_of(cells[a]) < code_of(cells[b]);
  };
  if (!std::is_sorted(order.begin(), order.end(), before))
    std::stable_sort(order.begin(), order.end(), before);

  auto bound = [](std::string& out, double x, double start) {
    if (x == start || !std::isfinite(x))
      out += "null";
    else
      append_number(out, x);
  };
  std::string out;
  out.reserve(buf.size() + 6 * cells.size() + 64);
  out += "{\"max\":";
  bound(out, hi, -DBL_MAX);
  out += ",\"metric\":";
  append_json_string(out, metric);
  out += ",\"min\":";
  bound(out, lo, DBL_MAX);
  out += ",\"values\":{";
  bool first = true;
  for (size_t i = 0; i < order.size(); ++i) {
    const MetricCell& c = cells[order[i]];
    if (i + 1 < order.size() && code_of(cells[order[i + 1]]) == code_of(c)) continue;
    if (!first) out += ',';
    first = false;
    append_json_string(out, code_of(c));
    out += ':';
    out += slice(buf, c.value, c.value_len);
  }
  out += "}}";
  return out;
}

Result<Json> categories(sqlite3* db, const std::string& field,
                        const std::vector<std::string>& columns) {
  std::string column = field == "politics" ? "lean" : field;
  if (!is_county_column(columns, column)) return Error("unknown field " + column);
  Json values = Json::object();
  auto& map = values.get_ref<Json::object_t&>();
  auto walked = walk_counties(db, quote_ident(column), [&](std::string code, sqlite3_stmt* s) {
    Json v;
    switch (sqlite3_column_type(s, 1)) {
      case SQLITE_TEXT:
        v = column_text(s, 1);
        break;
      case SQLITE_FLOAT:
        v = real_text(sqlite3_column_double(s, 1));
        break;
      case SQLITE_INTEGER:
        v = std::to_string(sqlite3_column_int64(s, 1));
        break;
      default:
        break;
    }
    put(map, std::move(code), std::move(v));
  });
  if (!walked) return walked.error();
  Json out = Json::object();
  out["field"] = column;
  out["values"] = std::move(values);
  return out;
}

Result<Json> county_profile(sqlite3* db, const std::string& fips) {
  auto county = one(db, sql::kCounty, {fips});
  if (!county) return county.error();
  Json& row = *county;
  std::string state;
  if (auto it = row.find("state"); it != row.end() && it->is_string())
    state = it->get<std::string>();

  struct Part {
    const char* key;
    const char* statement;
    bool with_state;
  } parts[] = {
      {"zoning", sql::kCountyZoning, true},        {"cities", sql::kCountyCities, false},
      {"pfas", sql::kCountyPfas, false},           {"disasters", sql::kCountyDisasters, false},
      {"elections", sql::kCountyElections, false},
  };
  for (const auto& p : parts) {
    auto list = p.with_state ? rows(db, p.statement, {fips, state}) : rows(db, p.statement, {fips});
    if (!list) return list.error();
    row[p.key] = std::move(*list);
  }

  // The rank is extra: any failure leaves it null rather than failing the profile.
  Json rank = nullptr;
  auto r = rows(db, sql::kCountyRank, {fips, state});
  if (r && !r->empty()) {
    const Json& v = (*r)[0]["r"];
    if (v.is_number_integer()) rank = v;
  }
  row["rank"] = std::move(rank);
  return county;
}

Result<Json> state_profile(sqlite3* db, const std::string& abbr) {
  auto state = one(db, sql::kState, {abbr});
  if (!state) return state.error();
  auto counties = rows(db, sql::kStateCounties, {abbr});
  if (!counties) return counties.error();
  auto zoning = rows(db, sql::kStateZoning, {abbr});
  if (!zoning) return zoning.error();
  (*state)["counties"] = std::move(*counties);
  (*state)["zoning"] = std::move(*zoning);
  return state;
}

namespace {

// The number of counties whose value in a column counts as a figure: not NULL and, for a text,
// neither empty nor "unknown" (the pack's word for a rule not yet researched).
std::string known_count(const std::string& quoted) {
  return "sum(" + quoted + " IS NOT NULL AND (typeof(" + quoted + ") != 'text' OR (" + quoted +
         " != '' AND lower(" + quoted + ") != 'unknown')))";
}

// {column: count of counties with a figure} over every column of `counties`, in one pass, and
// "hazards_count" (the metric read from `hazards`); empty when the table is missing.
Result<Json> filled_counts(sqlite3* db) {
  auto columns = county_columns(db);
  if (!columns) return columns.error();
  Json out = Json::object();
  if (columns->empty()) return out;
  std::string select = "SELECT ";
  for (size_t i = 0; i < columns->size(); ++i)
    select += (i ? ", " : "") + known_count(quote_ident((*columns)[i]));
  // Read by position: the row's names would be the expressions.
  auto stmt = prepare(db, select + " FROM counties");
  if (!stmt) return stmt.error();
  int rc = sqlite3_step(stmt->get());
  if (rc != SQLITE_ROW) return sqlite_error(db, rc);
  for (size_t i = 0; i < columns->size(); ++i)
    out[(*columns)[i]] = sqlite3_column_int64(stmt->get(), static_cast<int>(i));
  if (out.contains("hazards")) out["hazards_count"] = out["hazards"];
  return out;
}

// {weight, neutral, method} of the blend, from the meta values; each part missing or of another
// shape reads as empty (no weights, no neutral part, no method text).
Json score_notes(const Json& weights, const Json& neutral, const Json& method) {
  Json w = Json::object();
  if (weights.is_object())
    for (const auto& [column, v] : weights.items())
      if (v.is_number()) w[column] = v;
  Json out = Json::object();
  out["method"] = method.is_string() ? method : Json();
  out["neutral"] = string_list(neutral);
  out["weights"] = std::move(w);
  return out;
}

}  // namespace

Result<Json> pack_notes(sqlite3* db) {
  auto tables = rows(db, sql::kNoteTables);
  if (!tables) return tables.error();
  bool has_meta = false, has_sources = false;
  for (const auto& t : *tables) {
    has_meta = has_meta || t["name"] == "meta";
    has_sources = has_sources || t["name"] == "sources";
  }

  // Each meta text read by the bounded reader: a text it refuses reads as "discarded". The
  // method is prose and kept as written.
  Json meta = Json::object();
  Json method;
  if (has_meta) {
    auto found = rows(db, sql::kNoteMeta);
    if (!found) return found.error();
    for (const auto& row : *found) {
      if (!row["key"].is_string() || !row["value"].is_string()) continue;
      if (row["key"] == "score_method") {
        method = row["value"];
        continue;
      }
      auto value = read_json(row["value"].get<std::string>(), kRecordJsonLimits, "The value");
      meta[row["key"].get<std::string>()] =
          value ? std::move(*value) : Json(Json::value_t::discarded);
    }
  }
  auto parsed = [&](const char* key) { return meta.contains(key) ? meta[key] : Json(); };

  Json sources = Json::array();
  if (has_sources) {
    auto found = rows(db, sql::kSources);
    if (!found) return found.error();
    sources = std::move(*found);
  }

  Json out = Json::object();
  out["columns"] = column_sources(parsed("column_sources"));
  out["derived"] = string_list(parsed("derived_from_modelled"));
  out["modelled"] = string_list(parsed("modelled_columns"));
  out["sources"] = std::move(sources);
  out["score"] = score_notes(parsed("score_weights"), parsed("score_neutral"), method);
  auto filled = filled_counts(db);
  if (!filled) return filled.error();
  out["filled"] = std::move(*filled);
  return out;
}

Result<Json> search(sqlite3* db, const std::string& trimmed) {
  std::string t;
  for (char c : trimmed)
    if (c != '%') t += c;
  return rows(db, sql::kSearch, {"%" + t + "%", t + "%", trimmed});
}

}  // namespace tw::county

namespace tw {

namespace {

// A pack command with no arguments.
Handler plain(Result<Json> (*query)(sqlite3*)) {
  return [query](AppState& state, const Request&) {
    return Response::from(with_pack(state, [&](sqlite3* db) { return query(db); }));
  };
}

// The column names of `counties` in the open pack, read once per pack.
Result<const std::vector<std::string>*> columns_of(OpenPack& pack) {
  if (!pack.county_columns) {
    auto cols = county::county_columns(pack.conn.get());
    if (!cols) return cols.error();
    pack.county_columns = std::move(*cols);
  }
  return &*pack.county_columns;
}

// county_metrics: the answer's text is written once per pack and metric and then shared.
Response metrics_reply(AppState& state, const Request& req) {
  auto metric = arg_text(req, "metric");
  if (!metric) return Response::from(metric.error());
  auto text =
      with_open_pack(state, [&](OpenPack& pack) -> Result<std::shared_ptr<const std::string>> {
        if (auto hit = pack.metric_texts.find(*metric); hit != pack.metric_texts.end())
          return hit->second;
        // The hazard count is worked out from one known column and needs no column list.
        static const std::vector<std::string> kNoColumns;
        auto columns = *metric == "hazards_count" ? &kNoColumns : columns_of(pack);
        if (!columns) return columns.error();
        auto made = county::metrics_text(pack.conn.get(), *metric, **columns);
        if (!made) return made.error();
        auto shared = std::make_shared<const std::string>(std::move(*made));
        pack.metric_texts.emplace(*metric, shared);
        return shared;
      });
  if (!text) return Response::from(text.error());
  return Response::success_text(std::move(*text));
}

// A pack command with one text argument.
Handler with_text(const char* key, Result<Json> (*query)(sqlite3*, const std::string&)) {
  return [key, query](AppState& state, const Request& req) {
    auto arg = arg_text(req, key);
    if (!arg) return Response::from(arg.error());
    return Response::from(with_pack(state, [&](sqlite3* db) { return query(db, *arg); }));
  };
}

}  // namespace

void register_county_commands(CommandTable& table) {
  table.add("list_states", Runs::Dispatch, plain(county::list_states));
  table.add("list_systems", Runs::Dispatch, plain(county::list_systems));
  table.add("kvth_stages", Runs::Dispatch, plain(county::kvth_stages));
  table.add("county_metrics", Runs::Dispatch, metrics_reply);
  table.add("county_categories", Runs::Dispatch, [](AppState& state, const Request& req) {
    auto field = arg_text(req, "field");
    if (!field) return Response::from(field.error());
    return Response::from(with_open_pack(state, [&](OpenPack& pack) -> Result<Json> {
      auto columns = columns_of(pack);
      if (!columns) return columns.error();
      return county::categories(pack.conn.get(), *field, **columns);
    }));
  });
  table.add("get_county", Runs::Dispatch, with_text("fips", county::county_profile));
  table.add("get_state", Runs::Dispatch, with_text("abbr", county::state_profile));
  table.add("pack_notes", Runs::Dispatch, plain(county::pack_notes));
  table.add("search", Runs::Dispatch, [](AppState& state, const Request& req) {
    auto q = arg_text(req, "q");
    if (!q) return Response::from(q.error());
    // A blank query needs no pack and takes no lock.
    std::string trimmed = county::trim(*q);
    if (trimmed.empty()) return Response::success(Json::array());
    return Response::from(
        with_pack(state, [&](sqlite3* db) { return county::search(db, trimmed); }));
  });
}

}  // namespace tw
