// Typesetting benchmark: a synthetic 264-page guide-like document with 500 SVG files, typeset
// through the warm helper, through a cold helper, and through the native Typst build (npm
// @myriaddreamin/typst-ts-node-compiler, installed in tests/bench/typeset-native for this only).
// Prints the figures and their ratios.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "tw/typeset.hpp"
#include "tw/testing/capture.hpp"
#include "tw/testing/temp_dir.hpp"
#include "aim.hpp"

// Builds a document as text in memory and times it on engines whose helpers differ in age and in
// what they have typeset before. Variant 0 is the document that is repeated and later handed to
// the native build; variants 1 to 8 serve as documents an engine has not met. The timed jobs go
// through timed_run, which ends the program on a failure, so only finished jobs reach the medians.
// The native comparison comes last: it needs files dumped by an engine, and its ratios reuse the
// cold, warm and new-document figures gathered earlier.
extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kPages = 264;
constexpr int kSvgs = 500;

// Draws 24 wobbly closed outlines in a grid of six columns and four rows. All randomness comes
// from the caller's generator, so a picture depends on how many were drawn from it before.
std::string svg_map(int i, int variant, std::mt19937& rng) {
  std::uniform_real_distribution<double> jitter(-18, 18);
  std::string s =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"975\" height=\"610\" viewBox=\"0 0 975 "
      "610\">";
  s += "<rect width=\"975\" height=\"610\" fill=\"#EFE9DC\"/>";
  for (int shape = 0; shape < 24; ++shape) {
    // Centres run from 80 to 880 across and 90 to 510 down. With radii of at most 78 and 68 the
    // outlines stay inside the 975 by 610 canvas.
    double cx = 80 + (shape % 6) * 160, cy = 90 + (shape / 6) * 140;
    s += "<path fill=\"#" +
         std::string(shape % 3 == 0   ? "9AA98A"
                     : shape % 3 == 1 ? "D9C39A"
                                      : "6E9FB5") +
         "\" stroke=\"#1D2A22\" stroke-width=\"0.8\" d=\"M";
    for (int k = 0; k < 40; ++k) {
      double a = k * 6.2831853 / 40;
      char pt[64];
      // The first point follows the "M" already written and later ones bring their own " L". One
      // decimal keeps a point short: the longest, such as " L958.0 578.0", is far below the 64
      // bytes.
      std::snprintf(pt, sizeof pt, "%s%.1f %.1f", k ? " L" : "",
                    cx + std::cos(a) * (60 + jitter(rng)), cy + std::sin(a) * (50 + jitter(rng)));
      s += pt;
    }
    s += " Z\"/>";
  }
  s += "<text x=\"40\" y=\"590\" font-family=\"IBM Plex Sans\" font-stretch=\"condensed\" "
       "font-weight=\"700\" "
       "font-size=\"22\">Map " +
       std::to_string(variant) + "-" + std::to_string(i) + "</text></svg>";
  return s;
}

// Writes the Typst source. The variant only shifts the paragraph numbers: page 0 of variant 1
// calls para with 2 and 3, just as page 1 of variant 0 does, so variants share much of their text.
std::string synthetic_main(int variant) {
  std::string m = R"(#import "atlas.typ": *
#show: guide-doc.with(title: "Benchmark Solvane Guide 2026", running: "Benchmark", year: "2026")
#let d = json("data.json")
#let para(n) = [County #n sits in rolling farmland with #num(n * 1234.5, digits: 1) acres of pasture, a median home value of #money(n * 1711) and #pct(n / 7) of land sloping. Rules change: confirm before you buy. ]
)";
  int svg = 0;
  for (int p = 0; p < kPages; ++p) {
    if (p > 0) m += "#pagebreak()\n";
    m += "#chapter(\"" + std::to_string(p / 20 + 1) + "\", \"Section " +
         std::to_string(p / 20 + 1) + "\", \"Synthetic\")\n";
    // The score cycles through 0 to 9.9, inside the bands of data.json, which cover 0 to 10. Page
    // 142 gives 42 / 10.0 = 4.2, in the band from 3.5 to 4.5.
    m += "== County " + std::to_string(p) + "\n";
    m += "#kicker[The ten things that matter] #score-badge(" + std::to_string((p % 100) / 10.0) +
         ", bands: d.bands, size: 30pt)\n";
    m += "#para(" + std::to_string(p + 1 + variant) + ") #para(" + std::to_string(p + 2 + variant) +
         ")\n";
    // Pages divisible by 9 take one picture and the others two. That is 30 + 234 * 2 = 498 over
    // 264 pages, so 496 are used before the last page, which then takes the remaining 4.
    int here = (p % 9 == 0) ? 1 : 2;
    if (svg + here > kSvgs) here = std::max(0, kSvgs - svg);
    // Spread the last pages' pictures so that exactly kSvgs are used.
    if (p == kPages - 1) here = kSvgs - svg;
    m += "#grid(columns: (1fr,) * 2, gutter: 8pt,\n";
    // The picture number runs on across pages, so no file is placed twice.
    for (int k = 0; k < here; ++k)
      m += "  image(\"maps/m" + std::to_string(svg++) + ".svg\", height: 1.2in),\n";
    m += ")\n";
    // The dollar sign reaches Typst with a backslash before it, because a bare one would open
    // maths.
    m += "#table(columns: 4, [Rank], [Land], [Rain], [Score], [" + std::to_string(p) + "], [" +
         "\\$" + std::to_string(1000 + p) + "], [" + std::to_string(30 + p % 20) + " in], [" +
         std::to_string(p % 10) + ".0])\n";
  }
  return m;
}

// Seeding from the variant makes a repeated call give the same pictures, so separate engines can
// be given identical documents. Between variants the file names and data.json stay the same while
// the drawings change.
std::vector<tw::VirtualFile> synthetic_files(int variant) {
  std::mt19937 rng(2026 + variant);
  std::vector<tw::VirtualFile> files;
  for (int i = 0; i < kSvgs; ++i)
    files.push_back({"maps/m" + std::to_string(i) + ".svg", svg_map(i, variant, rng)});
  files.push_back(
      {"data.json", R"({"bands": [{"from": 0, "to": 3.5, "grade": "F", "colour": "#C8553D"},
    {"from": 3.5, "to": 4.5, "grade": "D", "colour": "#D9A441"}, {"from": 4.5, "to": 5.5, "grade": "C", "colour": "#D9C39A"},
    {"from": 5.5, "to": 6.5, "grade": "B", "colour": "#9AA98A"}, {"from": 6.5, "to": 10, "grade": "A", "colour": "#2F5D3A"}]})"});
  return files;
}

double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The resident memory of a process in MiB (0 when it cannot be read).
double resident_mib(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  // The number after the label is in kB: atof skips the blanks before it and stops at the unit, so
  // 524288 kB gives 512 MiB.
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

// Sorts its own copy, so the caller's order survives. The list must not be empty. With an even
// count it takes the upper middle value: 900 and 1100 give 1100.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

struct Timed {
  double ms = 0;
  bool fresh = false;  // the job started a new helper
};

// Runs one job and stores its page count in `pages`, overwriting the previous one. The time
// includes starting a helper when none is running.
Timed timed_run(tw::TypesetEngine& engine, const std::string& main,
                const std::vector<tw::VirtualFile>& files, std::uint32_t& pages) {
  // Must be read before the job, since afterwards a helper started by it would already have a pid.
  bool fresh = engine.pid() < 0;
  auto t = Clock::now();
  auto r = tw::typeset_with(engine, main, files);
  Timed out{ms_since(t), fresh};
  if (!r) {
    std::printf("%s\n", r.error().message().c_str());
    std::exit(1);
  }
  pages = r->pages;
  return out;
}

// `typeset_bench --dump <dir>` only writes the synthetic document's files into <dir>.
int main(int argc, char** argv) {
  if (std::getenv("TARNWICK_RESOURCES") == nullptr)
    ::setenv("TARNWICK_RESOURCES", TW_RESOURCES_DIR, 1);
  ::unsetenv("TW_GUIDE_DUMP");
  const std::string main = synthetic_main(0);
  const auto files = synthetic_files(0);
  // Any other argument list falls through to the full benchmark.
  if (argc == 3 && std::string(argv[1]) == "--dump") {
    ::setenv("TW_GUIDE_DUMP", argv[2], 1);
    auto r = tw::typeset(main, files);
    if (!r) std::printf("%s\n", r.error().message().c_str());
    return r ? 0 : 1;
  }
  std::printf(
      "synthetic document: %d pages, %d SVG files, %zu bytes of source "
      "(run under `taskset -c 0` for one core)\n",
      kPages, kSvgs, main.size());

  auto cfg = tw::TypesetEngineConfig::from_resources();
  if (!cfg) {
    std::printf("typesetting unavailable: %s\n", cfg.error().message().c_str());
    return 1;
  }
  std::uint32_t pages = 0;
  std::vector<double> cold;
  // The engine is built inside the loop, so each round begins without a helper left by the round
  // before.
  for (int i = 0; i < 2; ++i) {
    tw::TypesetEngine engine(*cfg);
    cold.push_back(timed_run(engine, main, files, pages).ms);
  }
  std::printf("pages typeset: %u\n", pages);
  std::printf("cold helper (start + first job), median of %zu:          %7.0f ms\n", cold.size(),
              median(cold));

  // The same document again on a helper that is kept however large it grows.
  auto lasting = *cfg;
  // 1 << 20 MiB is 1 TiB, a size no helper is expected to reach. The change is made on a copy, so
  // `cfg` keeps the default for the app's engine below.
  lasting.recycle_mib = 1u << 20;
  tw::TypesetEngine engine(lasting);
  // This job's time is dropped: it pays for the helper's start and the first sight of the
  // document, which the warm figure must not contain.
  timed_run(engine, main, files, pages);
  std::vector<double> warm;
  for (int i = 0; i < 3; ++i) warm.push_back(timed_run(engine, main, files, pages).ms);
  std::printf(
      "warm helper, the same document again, median of %zu:    %7.0f ms   (aim: under 4000 ms)\n",
      warm.size(), median(warm));

  // What a helper's memory does over new documents when it is never recycled: the figures the
  // recycling point is chosen from.
  {
    // The block ends this engine before the app's engine is measured.
    tw::TypesetEngine growing(lasting);
    std::printf("helper memory over new documents, never recycled (resident, MiB):\n");
    for (int v = 1; v <= 6; ++v) {
      // The document is generated while the arguments are evaluated, before timed_run starts its
      // clock, so generation is not counted.
      auto t = timed_run(growing, synthetic_main(v), synthetic_files(v), pages);
      std::printf("  document %d: %7.0f ms, %6.0f MiB\n", v, t.ms, resident_mib(growing.pid()));
    }
  }

  // New documents one after another, as the app meets them: its engine stays ready (a helper
  // started at launch, a replacement right after one retires) and recycles at the default size.
  tw::TypesetEngine app_engine(*cfg);
  app_engine.stay_ready();
  if (!app_engine.warm()) return 1;  // the app's launch: the helper is ready before the first guide
  std::printf("new documents in turn (the app's engine, recycling at %u MiB):\n", cfg->recycle_mib);
  std::vector<double> fresh_docs;
  for (int v = 1; v <= 6; ++v) {
    // These are the same six documents the growing helper received, so the two lists can be
    // compared line by line.
    auto t = timed_run(app_engine, synthetic_main(v), synthetic_files(v), pages);
    fresh_docs.push_back(t.ms);
    std::printf("  document %d: %7.0f ms%s\n", v, t.ms, t.fresh ? "  (new helper)" : "");
  }
  std::printf("cold / warm same document: %.2f\n", median(cold) / median(warm));

  // One new document (new to each helper) on a helper started ahead without the warm-up
  // compile, on one started ahead with it (the app's), and on a helper that has typeset another
  // document already.
  auto first_job = [&](bool warm_up, int before) {
    auto c = *cfg;
    c.warm_up = warm_up;
    tw::TypesetEngine e(c);
    // Starting the helper here keeps its start out of the time returned.
    if (!e.warm()) std::exit(1);
    if (before > 0) timed_run(e, synthetic_main(before), synthetic_files(before), pages);
    return timed_run(e, synthetic_main(7), synthetic_files(7), pages).ms;
  };
  double bare_start = first_job(false, 0);
  double warmed_start = first_job(true, 0);
  double warm_helper = first_job(true, 8);
  std::printf("a new document on a helper started ahead, no warm-up compile: %7.0f ms\n",
              bare_start);
  std::printf("the same on a helper started ahead with its warm-up compile:  %7.0f ms\n",
              warmed_start);
  std::printf("the same on a helper that typeset another document first:     %7.0f ms\n",
              warm_helper);
  tw::bench::print_aim("a new 264-page document, first job of a warmed-up helper", warmed_start,
                       "the same on a helper that typeset another first", warm_helper, 1.2);

  // The same document through the native build, for the ratio.
  fs::path native_dir = fs::path(TW_SOURCE_DIR) / "tests" / "bench" / "typeset-native";
  if (!fs::exists(native_dir / "node_modules" / "@myriaddreamin" / "typst-ts-node-compiler")) {
    std::printf("installing the native comparison build (npm ci in tests/bench/typeset-native)\n");
    // Pushes the notice out before the install, which can take long and whose standard output is
    // captured rather than shown.
    std::fflush(stdout);
    tw::testing::capture({"npm", "ci", "--no-audit", "--no-fund"}, native_dir);
  }
  // Lives until main returns, so the dumped files are still there while the native build reads
  // them.
  const tw::testing::TempDir temp("typeset-bench");
  const fs::path& work = temp.path;
  ::setenv("TW_GUIDE_DUMP", work.c_str(), 1);
  // An untimed job, run to write variant 0's files into `work`; only its success matters.
  auto dumped = tw::typeset_with(app_engine, main, files);
  ::unsetenv("TW_GUIDE_DUMP");
  if (!dumped) return 1;
  std::string out =
      tw::testing::capture({"node", (native_dir / "native.mjs").string(), work.string(),
                            (fs::path(TW_RESOURCES_DIR) / "typeset" / "fonts").string(), "3"},
                           native_dir);
  std::vector<double> native;
  // Takes whole milliseconds only. The figures keep the order in which the script printed them,
  // which the split into first and later runs relies on.
  static const std::regex re(R"(native_ms=(\d+))");
  for (std::sregex_iterator it(out.begin(), out.end(), re), end; it != end; ++it)
    native.push_back(std::stod((*it)[1]));
  // Without native figures the bench still succeeds, as its own results are already printed. The
  // captured text is shown to give the reason, including the exit-failure mark that capture adds.
  if (native.empty()) {
    std::printf("native build: not measured\n%s\n", out.c_str());
    return 0;
  }
  // Leaves out the first run: figures of 900, 400 and 410 give 900 as the first run and 410 as the
  // median of the rest.
  std::vector<double> native_warm(native.begin() + 1, native.end());
  std::printf("native build, fresh process, first run:                  %7.0f ms\n",
              native.front());
  std::printf("native build, same process, the same document again:     %7.0f ms\n",
              median(native_warm));
  // Like is set against like, first run with first run and repeat with repeat. A ratio of 2.00
  // means the helper took twice as long.
  std::printf("cold helper / native first run: %.2f\n", median(cold) / native.front());
  std::printf("warm helper / native again:     %.2f\n", median(warm) / median(native_warm));
  // Takes the worst of the six, so a job that had to start a new helper counts in full instead of
  // vanishing in a median.
  tw::bench::print_aim("a new 264-page document, the slowest of 6 in turn",
                       *std::max_element(fresh_docs.begin(), fresh_docs.end()),
                       "native build, fresh process, first run", native.front(), 1.5);
  return 0;
}
