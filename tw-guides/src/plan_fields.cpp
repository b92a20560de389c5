// The plan document's fields: the kinds the template reads, the ranges it can print and the
// lengths that keep a page a page. Limits sit well above what the page ever writes (three
// shortlisted counties, about forty checklist items, a sixty-day launch list), so they only stop a
// hand-made or broken document.
#include "plan_fields.hpp"

namespace tw::plan {

namespace {

using Kind = FieldSpec::Kind;

// Characters of a text that are printed.
constexpr std::size_t kShortText = 120;  // titles, names, dates, labels
// Counted in UTF-8 characters, not bytes, by cut_text in plan.cpp, so accented letters use up no
// more of the limit than plain ones.
constexpr std::size_t kLineText = 400;   // one line of a list: a checklist item, a next step
constexpr std::size_t kLongText = 2000;  // a statement, a note, a detail
constexpr std::size_t kUrlText = 2000;
// Items a list may hold.
constexpr std::size_t kCounties = 10;
// Unlike a text, a list over its limit is not shortened: check_value refuses the whole plan, so
// 500 checklist items pass and 501 give an error.
constexpr std::size_t kChecklist = 500;
constexpr std::size_t kShortList = 50;
constexpr std::size_t kLongList = 500;
// Ranges of numbers.
constexpr double kMoney = 1e9;           // dollars
// Bounds figure() on both sides of zero, and also serves as the plain upper bound for the energy,
// water and heat numbers.
constexpr double kFigure = 1e9;          // a county's statistics
constexpr double kProgressItems = 1000;  // done and total of a section
constexpr double kPeople = 20;           // adults, children
constexpr double kMonths = 1200;         // a hundred years
constexpr double kLaunchDays = 1000;
constexpr double kWage = 10000;  // dollars an hour
constexpr double kAcres = 1e6;

// A text over the limit is cut, not refused. With 120, a text of 120 characters stays as it is,
// and one of 121 keeps its first 120 and gains "…".
FieldSpec text(std::size_t limit = kShortText) {
  FieldSpec s;
  s.kind = Kind::Text;
  s.limit = limit;
  return s;
}
// Both bounds are inclusive. Keep them whole: the range error prints them through grouped(), which
// rounds, so a bound of 0.5 would be reported as 1.
FieldSpec number(double min, double max) {
  FieldSpec s;
  s.kind = Kind::Number;
  s.min = min;
  s.max = max;
  return s;
}
// Takes its range from number() and then replaces the kind. check_value tests the value rather
// than its JSON type, so 3.0 passes as a whole number and 3.5 does not.
FieldSpec integer(double min, double max) {
  FieldSpec s = number(min, max);
  s.kind = Kind::Integer;
  return s;
}
FieldSpec flag() {
  FieldSpec s;
  s.kind = Kind::Flag;
  return s;
}
// Accepts a number of any size unchanged, or a string that is cut like a text.
FieldSpec scalar() {
  FieldSpec s;
  s.kind = Kind::Scalar;
  s.limit = kShortText;
  return s;
}
// The choices are views, not copies, so the characters behind them must outlive the spec; string
// literals do. Matching is exact, including case.
FieldSpec choice(std::vector<std::string_view> choices) {
  FieldSpec s;
  s.kind = Kind::Choice;
  s.choices = std::move(choices);
  return s;
}
// Fields are checked in the order given and the first failure ends the check. Keys that are not
// listed raise no error and stay in the document.
FieldSpec object(std::vector<FieldSpec> fields) {
  FieldSpec s;
  s.kind = Kind::Object;
  s.fields = std::move(fields);
  return s;
}
// `item` is a vector holding this one spec, and check_value applies its front to each element, so
// it must never be empty for a list. Here `limit` counts elements, not characters.
FieldSpec list(std::size_t limit, FieldSpec item) {
  FieldSpec s;
  s.kind = Kind::List;
  s.limit = limit;
  s.item.push_back(std::move(item));
  return s;
}
FieldSpec money() { return number(0, kMoney); }
// For amounts that may fall below zero: -250 passes here, while money() would refuse it.
FieldSpec signed_money() { return number(-kMoney, kMoney); }
// Null is already allowed, so adding needed() only demands that the key is there: a county's score
// may be null but not left out.
FieldSpec figure() { return number(-kFigure, kFigure).or_null(); }

// The Solvane Math statuses the need dots know.
FieldSpec need_status() { return choice({"pass", "warn", "fail", "na"}).needed(); }

// fill_progress supplies zeros only when a section's whole entry is absent. An entry with just
// `done` therefore fails with "plan.progress.how.total is missing". A `done` of 7 against a
// `total` of 5 passes here, and clamp_progress lowers it to 5 afterwards.
FieldSpec progress_entry() {
  return object({integer(0, kProgressItems).needed().named("done"),
                 integer(0, kProgressItems).needed().named("total")});
}

// `fips` is optional and checked only as text; add_maps applies the five-digit test and leaves a
// county without a map if it fails. A `map` key is not listed because add_maps erases it and sets
// its own.
FieldSpec county_entry() {
  return object({
      text().named("fips"),
      text().needed().named("name"),
      text().needed().named("state"),
      text().needed().named("state_name"),
      flag().needed().named("primary"),
      figure().needed().named("score"),
      integer(0, kFigure).or_null().named("rank"),
      figure().named("land_cost_per_acre"),
      figure().named("home_value"),
      figure().named("rent_median"),
      figure().named("income_median"),
      figure().named("population"),
      figure().named("rainfall_in"),
      figure().named("temp_min_f"),
      figure().named("temp_max_f"),
      figure().named("solar_kwh_m2_day"),
      text().or_null().named("settlement"),
      figure().named("disasters_10y"),
      figure().named("pfas_sites"),
      list(kShortList, object({text().needed().named("topic"), text().needed().named("label"),
                               text().needed().named("status"), text().named("status_label"),
                               text().or_null().named("level")}))
          .needed()
          .named("zoning"),
  });
}

// Runs against a document whose defaults are already filled in, so each default in plan.cpp must
// satisfy the spec of its field. A null default needs or_null() here, or every plan that leaves
// the key out would be refused.
FieldSpec build() {
  const FieldSpec why = object({
      list(kShortList, text()).named("motives"),
      text(kLongText).named("statement"),
      list(kShortList, object({text().needed().named("name"), text().named("dates"),
                               text(kLineText).named("role"), text(kLongText).named("idea"),
                               list(kShortList, text(kLineText)).named("works")}))
          .named("thinkers"),
  });
  // A null sent for one of these keys is kept by fill_defaults and then refused, since none of
  // them is nullable; only an absent key gets its default.
  const FieldSpec where = object({
      list(kShortList, object({text().needed().named("id"), text().needed().named("label")}))
          .named("must_haves"),
      flag().named("checked_rules"),
      list(kCounties, county_entry()).named("counties"),
  });
  // `energy`, `water` and `heat` are all or nothing: null passes, but an object must carry every
  // field listed, with a status from need_status().
  const FieldSpec what = object({
      text().or_null().named("dwelling"),
      flag().named("designed"),
      text().or_null().named("preset"),
      list(kLongList,
           object({text(kLineText).needed().named("name"), text().needed().named("category"),
                   figure().named("qty"), money().needed().named("price"),
                   money().or_null().named("price_high"), text().or_null().named("vendor")}))
          .named("items"),
      list(kLongList, text(kLineText)).named("owned"),
      list(kLongList,
           object({text(kLineText).needed().named("name"), money().needed().named("price"),
                   money().or_null().named("price_high"), text().or_null().named("system")}))
          .named("extras"),
      money().or_null().named("cost_low"),
      money().or_null().named("cost_high"),
      object({number(0, kFigure).needed().named("panel_w"),
              number(0, kFigure).needed().named("psh"), number(0, kFigure).needed().named("gen_wh"),
              number(0, kFigure).needed().named("load_wh"),
              number(0, kFigure).needed().named("storage_wh"), need_status().named("status")})
          .or_null()
          .named("energy"),
      object({number(0, kFigure).needed().named("storage_gal"),
              number(0, kFigure).needed().named("catch_gal_yr"),
              number(0, kFigure).needed().named("need_gal_yr"),
              number(0, kFigure).needed().named("storage_days"), flag().needed().named("source"),
              number(0, kFigure).needed().named("rainfall"), need_status().named("status")})
          .or_null()
          .named("water"),
      object({number(-kFigure, kFigure).needed().named("tmin"),
              number(0, kFigure).needed().named("need_btu"),
              number(0, kFigure).needed().named("have_btu"), need_status().named("status")})
          .or_null()
          .named("heat"),
      list(kShortList, object({text().needed().named("label"), need_status().named("status"),
                               text(kLongText).needed().named("detail")}))
          .named("checks"),
  });
  const FieldSpec who = object({
      text().or_null().named("household"),
      integer(0, kPeople).named("adults"),
      integer(0, kPeople).named("children"),
      list(kShortList, text()).named("skills"),
      object({text().needed().named("label"), text(kLineText).needed().named("sub")})
          .or_null()
          .named("community"),
      text(kLongText).named("note"),
  });
  // `land_acres` is a number rather than an integer, so a quarter acre (0.25) passes, while
  // `months_to_goal` must be whole or null.
  const FieldSpec how = object({
      object({text().needed().named("label")}).or_null().named("tier"),
      money().named("gear_low"),
      money().named("gear_high"),
      text().named("gear_source"),
      money().or_null().named("land"),
      number(0, kAcres).named("land_acres"),
      signed_money().named("savings"),
      signed_money().named("monthly"),
      integer(0, kMonths).or_null().named("months_to_goal"),
      text().or_null().named("target"),
      money().named("road_burn"),
      money().named("renter"),
      number(0, kWage).named("wage"),
      money().or_null().named("payoff"),
      list(kShortList, object({text().needed().named("name"), text().needed().named("when"),
                               list(kShortList, text(kLineText)).needed().named("items")}))
          .named("phases"),
      list(kLongList,
           object({integer(0, kLaunchDays).needed().named("day"),
                   text(kLineText).needed().named("text"), flag().needed().named("done")}))
          .named("launch"),
  });
  // At this level fill_defaults replaces null as well as absent keys, so a null title becomes the
  // default before the check. `ramp` and `site_url` are not listed because they are set after it.
  return object({
      text().named("title"),
      text().named("name"),
      text().named("date"),
      scalar().or_null().named("pack_year"),
      list(kShortList, text()).named("modelled"),
      object({progress_entry().named("why"), progress_entry().named("where"),
              progress_entry().named("what"), progress_entry().named("who"),
              progress_entry().named("how")})
          .named("progress"),
      why.named("why"),
      where.named("where"),
      what.named("what"),
      who.named("who"),
      how.named("how"),
      list(kChecklist,
           object({text().needed().named("section"), text(kLineText).needed().named("text"),
                   flag().needed().named("done")}))
          .named("checklist"),
      list(kShortList, text(kLineText)).named("next_steps"),
      list(kLongList,
           object({text(kLineText).needed().named("label"), text(kUrlText).needed().named("url"),
                   text(kLineText).needed().named("note")}))
          .named("resources"),
  });
}

}  // namespace

// The tree is built on the first call and shared by later ones. C++ makes that initialisation
// happen once even with concurrent callers, and the reference stays valid until the program's
// statics are destroyed.
const FieldSpec& plan_document_spec() {
  static const FieldSpec spec = build();
  return spec;
}

}  // namespace tw::plan
