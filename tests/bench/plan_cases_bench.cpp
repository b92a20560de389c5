// The plan documents the page never sends (tw-guides/tests/plan_cases.hpp), each on a warm helper
// of its own: how long the plan takes to answer (a PDF or our error) and the most memory the answer
// added, this process's growth plus the helper's growth over its size at rest (each peak set back
// to the size at rest first). Prints a line per case and the aims: every case within 2 s and
// 300 MiB.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "plan_cases.hpp"
#include "tw/plan.hpp"
#include "tw/typeset.hpp"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr double kAimMs = 2000;
constexpr double kAimMiB = 300;

// A line of /proc/<pid>/status in MiB ("VmHWM", "VmRSS"); 0 when it cannot be read.
double status_mib(const std::string& pid, const char* key) {
  std::ifstream in("/proc/" + pid + "/status");
  const std::string prefix = std::string(key) + ":";
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size())) / 1024.0;
  return 0;
}

// Sets a process's peak resident size back to its size now (Linux: "5" to clear_refs).
bool reset_peak(const std::string& pid) {
  std::ofstream out("/proc/" + pid + "/clear_refs");
  out << "5";
  return bool(out.flush());
}

Json fixture() {
  std::ifstream in(fs::path(TW_SOURCE_DIR) / "tw-guides/tests/fixtures/plan_three_counties.json");
  return Json::parse(in);
}

}  // namespace

int main() {
  setenv("TARNWICK_RESOURCES", TW_RESOURCES_DIR, 1);
  unsetenv("TW_GUIDE_DUMP");
  auto config = tw::TypesetEngineConfig::from_resources();
  if (!config) {
    std::fprintf(stderr, "no typesetter: %s\n", config.error().message().c_str());
    return 1;
  }
  // Each case on a fresh helper, started and warmed (as the app keeps its own) before the clock,
  // so that its peak is the case's own and the warm-up's.
  auto main_typ = tw::load_template(tw::plan::kPlanTemplate);
  if (!main_typ) return 1;
  double worst_ms = 0, worst_mib = 0, worst_total = 0;
  for (const auto& c : tw::plan::fixtures::hostile_plans()) {
    Json plan = fixture();
    c.change(plan);
    tw::TypesetEngine engine(*config);
    if (!engine.warm()) return 1;
    const std::string helper = std::to_string(engine.pid());
    if (!reset_peak("self") || !reset_peak(helper)) return 1;
    const double rss_before = status_mib("self", "VmRSS");
    const double helper_before = status_mib(helper, "VmRSS");
    const auto t = Clock::now();
    std::string answer = "PDF";
    auto completed = tw::plan::complete_plan_document(plan);
    if (completed) {
      auto pdf = tw::typeset_with(engine, *main_typ, completed->files, tw::TypesetPriority::Later);
      if (!pdf) answer = pdf.error().message();
    } else {
      answer = completed.error().message();
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t).count();
    const double own_mib = status_mib("self", "VmHWM") - rss_before;
    const double helper_peak = status_mib(helper, "VmHWM");
    const double mib = own_mib + std::max(0.0, helper_peak - helper_before);
    if ((*c.message == '\0') != (answer == "PDF")) {
      std::fprintf(stderr, "%s: answered \"%s\"\n", c.why, answer.c_str());
      return 1;
    }
    std::printf(
        "%-62s %7.0f ms %6.0f MiB added (this process +%.0f; helper %.0f at rest, peak %.0f)\n",
        c.why, ms, mib, own_mib, helper_before, helper_peak);
    worst_total = std::max(worst_total, own_mib + helper_peak);
    worst_ms = std::max(worst_ms, ms);
    worst_mib = std::max(worst_mib, mib);
  }
  std::printf(
      "AIM\tslowest hostile plan document, answered (ms)\t%.3f\tthe %.0f ms bound\t%.3f\t%.2f"
      "\t<= 1.00\t%s\n",
      worst_ms, kAimMs, kAimMs, worst_ms / kAimMs, worst_ms <= kAimMs ? "met" : "MISSED");
  std::printf("the most memory in use during a case: %.0f MiB (the warm helper's own included)\n",
              worst_total);
  std::printf(
      "AIM\tmost memory a hostile plan document added (MiB)\t%.3f\tthe %.0f MiB bound\t%.3f"
      "\t%.2f\t<= 1.00\t%s\n",
      worst_mib, kAimMiB, kAimMiB, worst_mib / kAimMiB, worst_mib <= kAimMiB ? "met" : "MISSED");
  return 0;
}
