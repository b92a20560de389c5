// The master plan renderer: the page's plan document in, a typeset PDF out.
//
// complete_plan_document() checks the document and fills what the template reads: defaults of
// every section, progress entries, the county locator maps, the line icons, the score colour
// ramp and the product's web address; it answers the files of the run, `data.json` last.
// render_plan() completes and typesets `plan.typ`.
//
// How it fails: "the plan must be a JSON object" for any other JSON value; "plan.<section> must
// be an object" for a section of another kind (null reads as {}); the typesetter's error, on one
// line, for a value of the wrong shape that the template reads. Nothing is kept after a failure.
// No data pack is read and no lock is taken: several plans may render at once. Maps are always
// drawn from the United States atlas, whatever edition the calling thread was last set to.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tw/error.hpp"
#include "tw/typeset.hpp"

namespace tw::plan {

using Json = nlohmann::json;

// The main template of a plan run.
inline constexpr const char* kPlanTemplate = "plan.typ";
// Width of a county's locator map, in map units.
inline constexpr double kLocatorWidth = 220;
// Stroke colour of the line icons.
inline constexpr const char* kIconColour = "#2f6b45";

struct PlanOptions {
  // The product's web address, printed in the footer and on the closing line.
  std::string site_url = "https://tarnwick.app";
};

struct CompletedPlan {
  Json document;                   // the completed document, as data.json holds it
  std::vector<VirtualFile> files;  // maps/c-<fips>.svg …, the sixteen icons/<name>.svg, data.json
};

// The most text a plan's completed document (data.json) may hold: a plan the page writes holds a
// few tens of KiB. Typesetting time grows with the text and a guide export waits for a plan
// already being typeset, so the cap bounds that wait: a plan at the cap typesets in about 5 s
// (12 pages), where one of 384 KiB took 23 s to 35 s.
inline constexpr std::size_t kPlanPrintCap = std::size_t{128} << 10;
inline constexpr const char* kPlanTooLongText =
    "The plan is too long to print (more than 128 KiB of text).";

// Pure: the same document and options always give the same files. A document over kPlanPrintCap
// fails with kPlanTooLongText.
Result<CompletedPlan> complete_plan_document(const Json& plan, const PlanOptions& options = {});

// complete_plan_document() then typeset(); a typesetting error comes back on one line.
Result<Rendered> render_plan(const Json& plan, const PlanOptions& options = {});

}  // namespace tw::plan
