// The master plan renderer: defaults, progress, maps, icons and ramp, then data.json and the
// typesetter.
#include "tw/plan.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "plan_fields.hpp"
#include "tw/atlas.hpp"
#include "tw/guide.hpp"
#include "tw/icons.hpp"
#include "tw/maps.hpp"

namespace tw::plan {

namespace {

constexpr std::array<const char*, 5> kSections = {"why", "where", "what", "who", "how"};
// Colours of the score ramp, at 0, 0.1, …, 1.
constexpr int kRampSteps = 10;
constexpr std::size_t kFipsLength = 5;
constexpr std::size_t kStateDigits = 2;

// Defaults of the top level, in the order they are filled. `progress` is completed per section
// afterwards, `pack_year` and `modelled` are the page's honesty keys, `ramp` and `site_url` are
// always set by the renderer.
const std::vector<std::pair<const char*, Json>>& top_defaults() {
  static const std::vector<std::pair<const char*, Json>> d = {
      {"title", "My Solvane Plan"},
      {"name", ""},
      {"date", ""},
      {"why", Json::object()},
      {"where", Json::object()},
      {"what", Json::object()},
      {"who", Json::object()},
      {"how", Json::object()},
      {"progress", Json::object()},
      {"checklist", Json::array()},
      {"next_steps", Json::array()},
      {"resources", Json::array()},
      {"pack_year", nullptr},
      {"modelled", Json::array()},
  };
  return d;
}

// Each section's defaults, inserted only where the key is absent (a present null is kept).
const std::vector<std::pair<const char*, Json>>& section_defaults(std::string_view section) {
  static const std::vector<std::pair<const char*, Json>> why = {
      {"motives", Json::array()}, {"statement", ""}, {"thinkers", Json::array()}};
  static const std::vector<std::pair<const char*, Json>> where = {
      {"must_haves", Json::array()}, {"checked_rules", false}, {"counties", Json::array()}};
  static const std::vector<std::pair<const char*, Json>> what = {
      {"dwelling", nullptr},    {"designed", false},      {"preset", nullptr},
      {"items", Json::array()}, {"owned", Json::array()}, {"extras", Json::array()},
      {"cost_low", nullptr},    {"cost_high", nullptr},   {"energy", nullptr},
      {"water", nullptr},       {"heat", nullptr},        {"checks", Json::array()}};
  static const std::vector<std::pair<const char*, Json>> who = {
      {"household", nullptr},    {"adults", 1},          {"children", 0},
      {"skills", Json::array()}, {"community", nullptr}, {"note", ""}};
  static const std::vector<std::pair<const char*, Json>> how = {{"tier", nullptr},
                                                                {"gear_low", 0},
                                                                {"gear_high", 0},
                                                                {"gear_source", "none"},
                                                                {"land", nullptr},
                                                                {"land_acres", 1},
                                                                {"savings", 0},
                                                                {"monthly", 0},
                                                                {"months_to_goal", nullptr},
                                                                {"target", nullptr},
                                                                {"road_burn", 957},
                                                                {"renter", 3800},
                                                                {"wage", 20},
                                                                {"payoff", nullptr},
                                                                {"phases", Json::array()},
                                                                {"launch", Json::array()}};
  if (section == "why") return why;
  if (section == "where") return where;
  if (section == "what") return what;
  if (section == "who") return who;
  return how;
}

bool is_fips(const Json& v) {
  if (!v.is_string()) return false;
  const auto& s = v.get_ref<const std::string&>();
  if (s.size() != kFipsLength) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

Status fill_defaults(Json& doc) {
  for (const auto& [key, value] : top_defaults()) {
    if (!doc.contains(key) || doc[key].is_null()) doc[key] = value;
  }
  for (const char* section : kSections) {
    Json& s = doc[section];
    if (!s.is_object()) return Error(std::string("plan.") + section + " must be an object");
    for (const auto& [key, value] : section_defaults(section)) {
      if (!s.contains(key)) s[key] = value;
    }
  }
  return {};
}

void fill_progress(Json& doc) {
  Json& progress = doc["progress"];
  // The page always sends an object; anything else is read as none sent.
  if (!progress.is_object()) progress = Json::object();
  for (const char* section : kSections) {
    if (!progress.contains(section)) progress[section] = {{"done", 0}, {"total", 0}};
  }
}

// A whole number with its thousands grouped: 1000000 → "1,000,000".
std::string grouped(double value) {
  const auto n = static_cast<long long>(std::llround(std::fabs(value)));
  std::string digits = std::to_string(n);
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return (value < 0 ? "-" : "") + digits;
}

// The first `limit` characters of a UTF-8 text, with "…" where it was cut.
std::string cut_text(const std::string& s, std::size_t limit) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto byte = static_cast<unsigned char>(s[i]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
    if (chars++ == limit) return s.substr(0, i) + "\u2026";
  }
  return s;
}

std::string join_words(const std::vector<std::string_view>& words) {
  std::string out;
  for (const auto w : words) out += (out.empty() ? "" : ", ") + std::string(w);
  return out;
}

// Checks one value against its spec, cutting long texts in place. The message names the value by
// its path in the document ("plan.progress.how.total") and says what it must be.
Status check_value(Json& v, const FieldSpec& spec, const std::string& path) {
  using Kind = FieldSpec::Kind;
  if (v.is_null() && (spec.nullable || spec.kind == Kind::Any)) return {};
  auto must = [&](const std::string& what) { return Error(path + " must be " + what); };
  auto in_range = [&](double x) -> Status {
    if (x < spec.min || x > spec.max)
      return must("between " + grouped(spec.min) + " and " + grouped(spec.max));
    return {};
  };
  switch (spec.kind) {
    case Kind::Any:
      return {};
    case Kind::Text:
      if (!v.is_string()) return must("text");
      v = cut_text(v.get<std::string>(), spec.limit);
      return {};
    case Kind::Scalar:
      if (v.is_number()) return {};
      if (!v.is_string()) return must("text or a number");
      v = cut_text(v.get<std::string>(), spec.limit);
      return {};
    case Kind::Flag:
      if (!v.is_boolean()) return must("true or false");
      return {};
    case Kind::Number:
      if (!v.is_number()) return must("a number");
      return in_range(v.get<double>());
    case Kind::Integer: {
      if (!v.is_number()) return must("a whole number");
      const double x = v.get<double>();
      if (std::floor(x) != x) return must("a whole number");
      return in_range(x);
    }
    case Kind::Choice:
      if (!v.is_string() || std::find(spec.choices.begin(), spec.choices.end(),
                                      v.get_ref<const std::string&>()) == spec.choices.end())
        return must("one of " + join_words(spec.choices));
      return {};
    case Kind::Object:
      if (!v.is_object()) return must("an object");
      for (const auto& field : spec.fields) {
        const std::string key(field.key);
        std::string at = path;
        at += ".";
        at += key;
        if (!v.contains(key)) {
          if (field.required) return Error(at + " is missing");
          continue;
        }
        if (auto st = check_value(v[key], field, at); !st) return st;
      }
      return {};
    case Kind::List:
      if (!v.is_array()) return must("a list");
      if (v.size() > spec.limit)
        return must("a list of at most " + grouped(double(spec.limit)) + " items");
      for (std::size_t i = 0; i < v.size(); ++i) {
        std::string at = path;
        at += "[" + std::to_string(i) + "]";
        if (auto st = check_value(v[i], spec.item.front(), at); !st) return st;
      }
      return {};
  }
  return {};
}

// A section's done count never exceeds its total (the page counts both over the same items).
void clamp_progress(Json& doc) {
  for (auto& [section, entry] : doc["progress"].items()) {
    if (entry.is_object() && entry["done"].is_number() && entry["total"].is_number() &&
        entry["done"].get<double>() > entry["total"].get<double>())
      entry["done"] = entry["total"];
  }
}

// One locator per county the United States atlas knows, in the order of the list. A `map` the
// document brought is dropped: only the renderer's own drawings are files of the run.
void add_maps(Json& doc, std::vector<VirtualFile>& files) {
  Json& counties = doc["where"]["counties"];
  if (!counties.is_array()) return;
  const geo::Atlas& us = geo::atlas_of(Country::US);
  for (Json& entry : counties) {
    if (entry.is_object()) entry.erase("map");
    if (!entry.is_object() || !entry.contains("fips") || !is_fips(entry["fips"])) continue;
    const std::string fips = entry["fips"].get<std::string>();
    if (us.find_county(fips) == nullptr) continue;
    std::string name = "maps/c-" + fips + ".svg";
    files.push_back(
        {name, maps::state_locator(us, fips.substr(0, kStateDigits), fips, kLocatorWidth)});
    entry["map"] = std::move(name);
  }
}

void add_icons(std::vector<VirtualFile>& files) {
  for (std::string_view name : maps::line_icon_names()) {
    files.push_back({"icons/" + std::string(name) + ".svg", maps::line_icon(name, kIconColour)});
  }
}

Json ramp_colours() {
  Json out = Json::array();
  for (int i = 0; i <= kRampSteps; ++i) out.push_back(maps::ramp(double(i) / kRampSteps));
  return out;
}

// The first line of a message: the typesetter answers its first error with its place first.
std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

Result<CompletedPlan> complete_plan_document(const Json& plan, const PlanOptions& options) {
  if (!plan.is_object()) return Error("the plan must be a JSON object");
  CompletedPlan out{plan, {}};
  Json& doc = out.document;
  if (auto st = fill_defaults(doc); !st) return st.error();
  fill_progress(doc);
  if (auto st = check_value(doc, plan_document_spec(), "plan"); !st) return st.error();
  clamp_progress(doc);
  add_maps(doc, out.files);
  add_icons(out.files);
  doc["ramp"] = ramp_colours();
  doc["site_url"] = options.site_url;
  std::string data = guide::document_text(doc);
  // Checked before the typesetter starts: the pages, and the time and memory they take, grow
  // with the text.
  if (data.size() > kPlanPrintCap) return Error(kPlanTooLongText);
  out.files.push_back({"data.json", std::move(data)});
  return out;
}

Result<Rendered> render_plan(const Json& plan, const PlanOptions& options) {
  auto completed = complete_plan_document(plan, options);
  if (!completed) return completed.error();
  auto main = load_template(kPlanTemplate);
  if (!main) return main.error();
  // A plan gives way to a guide waiting for the typesetter.
  auto rendered = typeset(*main, completed->files, TypesetPriority::Later);
  if (!rendered) return Error(first_line(rendered.error().message()));
  return rendered;
}

}  // namespace tw::plan
