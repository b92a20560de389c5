// The US guide template on the free pack: TN and TX state guides and one county guide, composed
// and typeset cold (a new helper) and warm; where the template's time goes (a fixed part and a part
// per county, from guides of the same state cut to fewer counties); the synthetic 264-page document
// of typeset_bench in the same run for the per-page ratio; the helper's peak memory; and, when the
// native Typst build is installed in tests/bench/typeset-native, the same files through it.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tw/testing/capture.hpp"
#include "tw/testing/temp_dir.hpp"
#include "tw/guide.hpp"
#include "tw/typeset.hpp"
#include "typeset_setup.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using tw::bench::Clock;
using tw::bench::fail;
using tw::bench::ms_since;

namespace {

// Peak resident memory of a process in MiB, from /proc; 0 when it cannot be read.
double peak_mib(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

struct Run {
  double ms = 0;
  std::uint32_t pages = 0;
};

// Samples the helper's peak memory while a job runs: a helper past its memory limit retires as
// the job ends, and its figures go with it.
class PeakWatch {
 public:
  explicit PeakWatch(tw::TypesetEngine& engine)
      : thread_([this, &engine] {
          while (!done_) {
            int pid = engine.pid();
            if (pid > 0) peak_ = std::max(peak_.load(), peak_mib(pid));
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
          }
        }) {}
  double stop() {
    done_ = true;
    thread_.join();
    return peak_;
  }

 private:
  std::atomic<bool> done_{false};
  std::atomic<double> peak_{0};
  std::thread thread_;
};

Run typeset_on(tw::TypesetEngine& engine, const std::string& main,
               const std::vector<tw::VirtualFile>& files, double* peak = nullptr) {
  PeakWatch watch(engine);
  auto t = Clock::now();
  auto r = tw::typeset_with(engine, main, files);
  double ms = ms_since(t);
  double p = watch.stop();
  if (peak != nullptr) *peak = std::max(*peak, p);
  if (!r) fail(r.error().message());
  return {ms, r->pages};
}

// A copy of a composed guide whose data.json keeps only the first `n` counties.
std::vector<tw::VirtualFile> with_counties(std::vector<tw::VirtualFile> files, std::size_t n) {
  auto& data = files.back();
  json doc = json::parse(data.bytes);
  auto& counties = doc["counties"];
  if (counties.size() > n) counties.erase(counties.begin() + std::ptrdiff_t(n), counties.end());
  data.bytes = doc.dump();
  return files;
}

// Writes the files into a folder for the native build; answers its milliseconds, or -1.
double native_ms(const std::string& main, const std::vector<tw::VirtualFile>& files,
                 const fs::path& dir) {
  fs::path script = fs::path(TW_SOURCE_DIR) / "tests/bench/typeset-native/native.mjs";
  if (!fs::exists(script.parent_path() / "node_modules")) return -1;
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path templates = fs::path(TW_RESOURCES_DIR) / "templates";
  fs::copy(templates, dir, fs::copy_options::recursive);
  std::ofstream(dir / "main.typ") << main;
  for (const auto& f : files) {
    fs::create_directories((dir / f.name).parent_path());
    std::ofstream(dir / f.name, std::ios::binary) << f.bytes;
  }
  std::string out =
      tw::testing::capture({"node", script.string(), dir.string(),
                            (fs::path(TW_RESOURCES_DIR) / "typeset/fonts").string(), "2"});
  std::smatch m;
  static const std::regex re(R"(native_ms=(\d+))");
  double best = -1;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), re); it != std::sregex_iterator();
       ++it) {
    double v = std::stod((*it)[1]);
    best = best < 0 ? v : std::min(best, v);
  }
  if (best < 0) std::printf("  native build failed: %s\n", out.substr(0, 400).c_str());
  return best;
}

// The synthetic document of typeset_bench, read back from its dump.
std::pair<std::string, std::vector<tw::VirtualFile>> synthetic(const fs::path& dir) {
  fs::remove_all(dir);
  std::string out = tw::testing::capture(
      {(fs::path(TW_BINARY_DIR) / "bench/typeset_bench").string(), "--dump", dir.string()});
  std::string main;
  std::vector<tw::VirtualFile> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::string name = fs::relative(e.path(), dir).generic_string();
    std::ifstream in(e.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (name == "main.typ")
      main = bytes;
    else if (name.rfind("maps/", 0) == 0 || name == "data.json")
      files.push_back({name, bytes});
  }
  if (main.empty()) fail("no synthetic document: " + out);
  return {main, files};
}

struct Guide {
  const char* code = "";
  std::string main;
  std::vector<tw::VirtualFile> files;
  double compose_ms = 0;
  Run cold, warm;
  double peak = 0;
  bool replaced = false;  // the helper retired after the cold run, so "warm" started a new one
};

}  // namespace

int main() {
  const auto cfg = tw::bench::typeset_config(TW_RESOURCES_DIR);

  sqlite3* db = nullptr;
  if (sqlite3_open_v2(TW_RESOURCES_DIR "/free-2026.sqlite", &db, SQLITE_OPEN_READONLY, nullptr) !=
      SQLITE_OK)
    fail("cannot open the free pack");

  std::vector<Guide> guides(3);
  guides[0].code = "guide:state:TN";
  guides[1].code = "guide:state:TX";
  guides[2].code = "guide:county:47155";
  for (auto& g : guides) {
    auto t = Clock::now();
    auto composed = tw::guide::compose(db, g.code, {});
    if (!composed) fail(composed.error().message());
    g.compose_ms = ms_since(t);
    auto main = tw::guide::guide_template(*composed);
    if (!main) fail(main.error().message());
    g.main = *main;
    g.files = std::move(composed->files);
    tw::TypesetEngine engine(cfg);
    g.cold = typeset_on(engine, g.main, g.files, &g.peak);
    int first = engine.pid();
    g.warm = typeset_on(engine, g.main, g.files, &g.peak);
    g.replaced = first != engine.pid() || first < 0;
  }
  sqlite3_close(db);

  std::printf("%-20s %6s %10s %10s %10s %12s\n", "guide", "pages", "compose ms", "cold ms",
              "repeat ms", "helper MiB");
  for (const auto& g : guides)
    std::printf("%-20s %6u %10.0f %10.0f %10.0f %12.0f%s\n", g.code, g.warm.pages, g.compose_ms,
                g.cold.ms, g.warm.ms, g.peak,
                g.replaced ? "  (helper retired after the first run)" : "");

  // Where the time goes: the TN guide cut to 0, a quarter, half and all of its counties.
  const Guide& tn = guides[0];
  const Guide& tx = guides[1];
  std::size_t all = json::parse(tn.files.back().bytes)["counties"].size();
  std::printf("\nTN template time by number of counties (warm helper):\n");
  tw::TypesetEngine engine(cfg);
  typeset_on(engine, tn.main, tn.files);  // warm up
  for (std::size_t n : {std::size_t(0), all / 4, all / 2, all}) {
    Run r = typeset_on(engine, tn.main, with_counties(tn.files, n));
    std::printf("  %3zu counties: %4u pages %8.0f ms\n", n, r.pages, r.ms);
  }

  // The same TN guide with every drawing replaced by a one-rectangle picture: what the drawings
  // cost.
  auto plain = tn.files;
  for (auto& f : plain)
    if (f.name.rfind("maps/", 0) == 0)
      f.bytes =
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="220" height="160"><rect width="220" height="160" fill="#9AA98A"/></svg>)";
  Run plain_run = typeset_on(engine, tn.main, plain);
  std::printf("  all counties, stand-in drawings: %u pages %8.0f ms\n", plain_run.pages,
              plain_run.ms);

  // A new document on a warm helper, as each cut of TN above was.
  const tw::testing::TempDir temp("guide-template-bench");
  auto [syn_main, syn_files] = synthetic(temp.path / "synthetic");
  Run syn = typeset_on(engine, syn_main, syn_files);
  Run tn_new = typeset_on(engine, tn.main, with_counties(tn.files, all - 1));
  double tn_page = tn_new.ms / tn_new.pages, syn_page = syn.ms / syn.pages;
  double page_ratio = double(tx.warm.pages) / tn.warm.pages;
  std::printf(
      "\nnew documents on the warm helper: synthetic %u pages %.0f ms; TN %u pages %.0f ms\n",
      syn.pages, syn.ms, tn_new.pages, tn_new.ms);
  std::printf("%-52s %10s %10s %8s %8s\n", "aim", "value", "peer", "ratio", "target");
  std::printf("%-52s %10.1f %10.1f %8.2f %8s\n", "TN ms per page / synthetic ms per page", tn_page,
              syn_page, tn_page / syn_page, "<= 1.5");
  std::printf("%-52s %10.0f %10.0f %8.2f %8.2f\n",
              "TX warm ms / TN warm ms (target 1.2 x page ratio)", tx.warm.ms, tn.warm.ms,
              tx.warm.ms / tn.warm.ms, 1.2 * page_ratio);

  const fs::path native_dir = temp.path / "native";
  for (const auto& g : guides) {
    double n = native_ms(g.main, g.files, native_dir);
    if (n < 0) {
      std::printf("%-52s %10s\n", (std::string(g.code) + ": native build").c_str(), "n/a");
      continue;
    }
    std::printf("%-52s %10.0f %10.0f %8.2f\n",
                (std::string(g.code) + ": warm helper ms / native ms").c_str(), g.warm.ms, n,
                g.warm.ms / n);
  }
  return 0;
}
