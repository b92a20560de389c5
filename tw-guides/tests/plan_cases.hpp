// Plan documents the page never sends, each to be answered before the typesetter sees it: a PDF,
// or our own message naming the field by its path. Shared by the plan tests (the answers) and the
// plan benchmark (the time and memory each takes).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tw::plan::fixtures {

// One case of the table: a label, an edit and the expected answer. The edit changes the document
// in place, so each case needs its own copy of the fixture. That fixture must have at least two
// counties and one entry each in the checks, launch days and checklist, since the edits index into
// them.
struct HostilePlan {
  const char* why;
  // Turns the three-county fixture into the case.
  std::function<void(nlohmann::json&)> change;
  const char* message;  // "" when the plan typesets
};

inline std::vector<HostilePlan> hostile_plans() {
  using Json = nlohmann::json;
  // 1,048,576 characters. The lambdas that use this text or the long checklist capture by copy,
  // because both locals are gone once the table is returned; a reference would dangle.
  const std::string huge(1 << 20, 'x');
  Json long_checklist = Json::array();
  // Every item is well formed, so only the count, 10,000 against a limit of 500, can cause the
  // refusal.
  for (int i = 0; i < 10000; ++i)
    long_checklist.push_back(
        {{"section", "WHY"}, {"text", "Item " + std::to_string(i)}, {"done", false}});
  // Expected messages give the full path of the field, with list indexes from 0. An erased key is
  // reported as missing, a wrong type by the type wanted. A null settlement, by contrast, is
  // accepted.
  return {
      {"a county without a settlement class, as the page sends it",
       [](Json& p) { p["where"]["counties"][0]["settlement"] = nullptr; }, ""},
      {"a total far past any section's items",
       [](Json& p) { p["progress"]["how"]["total"] = 1000000; },
       "plan.progress.how.total must be between 0 and 1,000"},
      {"a negative total", [](Json& p) { p["progress"]["how"]["total"] = -1; },
       "plan.progress.how.total must be between 0 and 1,000"},
      {"a fraction of an item", [](Json& p) { p["progress"]["why"]["done"] = 1.5; },
       "plan.progress.why.done must be a whole number"},
      {"more done than there are",
       [](Json& p) {
         // Both numbers are within 0 to 1,000, and they are not checked against each other, so 9
         // of 2 still typesets.
         p["progress"]["why"] = {{"done", 9}, {"total", 2}};
       },
       ""},
      {"ten thousand checklist items", [=](Json& p) { p["checklist"] = long_checklist; },
       "plan.checklist must be a list of at most 500 items"},
      {"megabyte texts are cut to what a page holds",
       [=](Json& p) {
         // Overlong text is shortened rather than refused, unlike an overlong list, so all four
         // fields together still give a PDF.
         p["title"] = huge;
         p["why"]["statement"] = huge;
         p["who"]["note"] = huge;
         p["checklist"][0]["text"] = huge;
       },
       ""},
      {"a title that is not text", [](Json& p) { p["title"] = 5; }, "plan.title must be text"},
      {"why: motives not a list", [](Json& p) { p["why"]["motives"] = "freedom"; },
       "plan.why.motives must be a list"},
      {"where: a score in words", [](Json& p) { p["where"]["counties"][0]["score"] = "high"; },
       "plan.where.counties[0].score must be a number"},
      {"where: a county without its rules",
       [](Json& p) { p["where"]["counties"][1].erase("zoning"); },
       "plan.where.counties[1].zoning is missing"},
      {"what: a need status the dots do not know",
       [](Json& p) { p["what"]["checks"][0]["status"] = "ok"; },
       "plan.what.checks[0].status must be one of pass, warn, fail, na"},
      {"what: energy as a list", [](Json& p) { p["what"]["energy"] = Json::array(); },
       "plan.what.energy must be an object"},
      {"who: adults in words", [](Json& p) { p["who"]["adults"] = "two"; },
       "plan.who.adults must be a whole number"},
      {"how: savings as a flag", [](Json& p) { p["how"]["savings"] = true; },
       "plan.how.savings must be a number"},
      {"how: a launch day without its tick", [](Json& p) { p["how"]["launch"][0].erase("done"); },
       "plan.how.launch[0].done is missing"},
      {"a checklist tick in words", [](Json& p) { p["checklist"][0]["done"] = "yes"; },
       "plan.checklist[0].done must be true or false"},
  };
}

}  // namespace tw::plan::fixtures
