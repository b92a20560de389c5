// Master plan export: `export_plan` of a full three-county plan against typeset() alone on the
// files the renderer made of it (same engine, same run), and the same files through the native
// Typst build of the typesetting benchmark. Prints the figures and their aims.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tw/commands.hpp"
#include "tw/plan.hpp"
#include "tw/service_client.hpp"
#include "tw/typeset.hpp"
#include "tw/testing/capture.hpp"
#include "tw/testing/temp_dir.hpp"
#include "aim.hpp"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
// An odd count makes each median a sample that was really measured: with five runs it is the third
// of the sorted times.
constexpr int kRuns = 5;

double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Takes its samples by value, so the sort leaves the caller's order alone. An even count gives the
// upper of the two middle values (of 4, 6, 8 and 10 it answers 8), and no samples give 0.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Binary mode keeps PDF bytes exact. A file that cannot be opened comes back as an empty string,
// not as an error.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main() {
  setenv("TARNWICK_RESOURCES", TW_RESOURCES_DIR, 1);
  // A value inherited from the shell would make the timed runs dump their files too; the variable
  // is set again below for one untimed typeset.
  unsetenv("TW_GUIDE_DUMP");
  const tw::testing::TempDir temp("plan-bench");
  const fs::path& dir = temp.path;
  setenv("XDG_DOCUMENTS_DIR", (dir / "docs").c_str(), 1);
  const std::string plan_json =
      slurp(fs::path(TW_SOURCE_DIR) / "tw-guides/tests/fixtures/plan_three_counties.json");

  tw::AppState state(dir / "data", std::nullopt);
  tw::CommandTable table(state);
  tw::register_commands(table);
  fs::create_directories(dir / "docs" / "Guides");
  const std::string out = (dir / "docs" / "Guides" / "plan.pdf").string();
  // The request is built before the clock starts, but the plan travels as text, so whatever the
  // command does to parse it counts towards the export. A failed export ends the whole program, so
  // no caller has to check the pair of milliseconds and pages.
  auto export_once = [&] {
    tw::Request req;
    req.name = "export_plan";
    req.args = tw::Json{{"path", out}, {"planJson", plan_json}};
    const auto t = Clock::now();
    tw::Response r = table.call(std::move(req));
    if (!r.ok) {
      std::fprintf(stderr, "export_plan: %s\n", r.error.c_str());
      std::exit(1);
    }
    return std::pair{ms_since(t), r.value["pages"].get<int>()};
  };

  // The first export starts the helper; it is not counted.
  const int pages = export_once().second;
  std::vector<double> exports;

  // Completed once, outside the timed loop, so that the typeset() figure holds typesetting alone.
  // The same files later feed the native build.
  auto completed = tw::plan::complete_plan_document(tw::Json::parse(plan_json));
  auto main_typ = tw::load_template(tw::plan::kPlanTemplate);
  if (!completed || !main_typ) {
    std::fprintf(stderr, "plan renderer unavailable\n");
    return 1;
  }
  // Interleaved, so that a busy moment of the machine falls on both.
  std::vector<double> typesets, renders;
  for (int i = 0; i < kRuns; ++i) {
    auto t = Clock::now();
    if (!tw::typeset(*main_typ, completed->files)) return 1;
    typesets.push_back(ms_since(t));
    t = Clock::now();
    // Parsing the JSON text is inside this timing, as it is in the timing of
    // complete_plan_document below.
    if (!tw::plan::render_plan(tw::Json::parse(plan_json))) return 1;
    renders.push_back(ms_since(t));
    exports.push_back(export_once().first);
  }
  std::vector<double> completes;
  for (int i = 0; i < kRuns; ++i) {
    const auto t = Clock::now();
    if (!tw::plan::complete_plan_document(tw::Json::parse(plan_json))) return 1;
    completes.push_back(ms_since(t));
  }
  std::vector<double> writes;
  // Reads back what the last timed export left at this path, so the write is timed on a PDF of
  // real size.
  const std::string pdf = slurp(out);
  for (int i = 0; i < kRuns; ++i) {
    const auto t = Clock::now();
    // The first pass creates copy.pdf and the later ones replace it, so the median is that of a
    // replacement.
    if (!tw::write_file_replacing(dir / "docs" / "Guides" / "copy.pdf", pdf)) return 1;
    writes.push_back(ms_since(t));
  }
  std::printf("plan: %d pages, %zu files, %zu PDF bytes\n", pages, completed->files.size(),
              pdf.size());
  std::printf("the PDF written through a synced temporary file, median of %d: %7.1f ms\n", kRuns,
              median(writes));
  std::printf("complete_plan_document (maps, icons, data.json), median of %d: %7.1f ms\n", kRuns,
              median(completes));
  std::printf("export_plan (render, write, remember), median of %d:  %7.1f ms\n", kRuns,
              median(exports));
  std::printf("typeset() alone on the same files, median of %d:     %7.1f ms\n", kRuns,
              median(typesets));
  std::printf("render_plan (complete and typeset), median of %d:      %7.1f ms\n", kRuns,
              median(renders));
  tw::bench::print_aim("export_plan of a three-county plan", median(exports),
                       "typeset() alone on its files", median(typesets), 1.1);

  // The same files through the native build (installed by the typesetting benchmark's folder).
  const fs::path native_dir = fs::path(TW_SOURCE_DIR) / "tests" / "bench" / "typeset-native";
  // The check is for the one package's folder, so an installed copy is used as it is. The output
  // of npm is not looked at here: a failed install shows up further down as too few native
  // timings.
  if (!fs::exists(native_dir / "node_modules" / "@myriaddreamin" / "typst-ts-node-compiler")) {
    std::printf("installing the native comparison build (npm ci in tests/bench/typeset-native)\n");
    tw::testing::capture({"npm", "ci", "--no-audit", "--no-fund"}, native_dir);
  }
  const fs::path dump = dir / "dump";
  // While this is set, typeset() leaves its input files in the folder, which native.mjs then
  // reads. It comes after all the timed loops, so none of them pays for the dump.
  setenv("TW_GUIDE_DUMP", dump.c_str(), 1);
  const bool dumped = tw::typeset(*main_typ, completed->files).ok();
  unsetenv("TW_GUIDE_DUMP");
  // Without a dump the output stays empty, no timing matches, and the run ends in the "not
  // measured" branch.
  const std::string native_out =
      dumped
          ? tw::testing::capture({"node", (native_dir / "native.mjs").string(), dump.string(),
                                  (fs::path(TW_RESOURCES_DIR) / "typeset" / "fonts").string(), "4"},
                                 native_dir)
          : std::string();
  std::vector<double> native;
  static const std::regex re(R"(native_ms=(\d+))");
  // Matches are kept in printed order, which the code below relies on to tell the first run from
  // the repeats.
  for (std::sregex_iterator it(native_out.begin(), native_out.end(), re), end; it != end; ++it)
    native.push_back(std::stod((*it)[1]));
  // Two timings are the least that work: one for the first run and one for the repeats. With a
  // single one the repeats' median would be 0, and the last ratio would divide by it.
  if (native.size() < 2) {
    std::printf("native build: not measured\n%s\n", native_out.c_str());
    return 1;
  }
  // Leaves out the first run, which carries the start-up cost of the process. Timings of 900, 300,
  // 320 and 310 would give 310.
  const double native_again = median(std::vector<double>(native.begin() + 1, native.end()));
  std::printf("native build, fresh process, first run:                %7.0f ms\n", native.front());
  std::printf("native build, same process, the same plan again:       %7.0f ms\n", native_again);
  tw::bench::print_aim("export_plan of a three-county plan (warm helper)", median(exports),
                       "native build, same process, again", native_again, 1.5);
  return 0;
}
