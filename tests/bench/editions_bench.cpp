// The eleven other editions against the US template: per edition, the guide of the largest region
// of its sample pack (the most areas; ties by code), composed and typeset on a new warm helper, and
// its time per page against the US TN guide's time per page in the same run, with its drawings and
// with stand-in drawings (what the template costs without the atlas's outlines). An edition's label
// lookups, rule words and script reduction should add no cost per area: aim ratio <= 1.2.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tw/atlas.hpp"
#include "tw/guide.hpp"
#include "tw/typeset.hpp"
#include "typeset_setup.hpp"

namespace {

using tw::bench::Clock;
using tw::bench::fail;
using tw::bench::ms_since;

struct Run {
  std::uint32_t pages = 0;
  double ms = 0;
  double per_page() const { return pages == 0 ? 0 : ms / pages; }
};

struct Timed {
  std::string region;
  Run drawn;     // the guide as exported
  Run stand_in;  // the same guide with stand-in drawings
};

sqlite3* open_readonly(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    fail("cannot open " + path);
  return db;
}

// The region with the most areas (ties: first by code).
std::string largest_region(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  const char* sql =
      "SELECT state FROM counties GROUP BY state ORDER BY COUNT(*) DESC, state LIMIT 1";
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) fail(sqlite3_errmsg(db));
  std::string out;
  if (sqlite3_step(stmt) == SQLITE_ROW)
    out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  sqlite3_finalize(stmt);
  if (out.empty()) fail("a pack without areas");
  return out;
}

// A guide's files with every drawing replaced by a one-rectangle picture: the template's own cost.
std::vector<tw::VirtualFile> stand_in_drawings(std::vector<tw::VirtualFile> files) {
  for (auto& f : files)
    if (f.name.rfind("maps/", 0) == 0)
      f.bytes =
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="220" height="160"><rect width="220" height="160" fill="#9AA98A"/></svg>)";
  return files;
}

// One new document on a new helper warmed with a page of text (its fonts loaded): a helper keeps
// what it typeset before, so a second run of the same guide would measure its cache.
Run first_run(const tw::TypesetEngineConfig& cfg, const std::string& main,
              const std::vector<tw::VirtualFile>& files, const std::string& what) {
  tw::TypesetEngine engine(cfg);
  if (auto w =
          tw::typeset_with(engine, "#import \"atlas.typ\": *\n#set text(font: serif)\nWarm.", {});
      !w)
    fail("warm-up: " + w.error().message());
  const auto start = Clock::now();
  auto r = tw::typeset_with(engine, main, files);
  const double ms = ms_since(start);
  if (!r) fail(what + ": " + r.error().message());
  return {r->pages, ms};
}

Timed typeset_guide(const tw::TypesetEngineConfig& cfg, sqlite3* db, const std::string& region) {
  auto composed = tw::guide::compose(db, "guide:state:" + region, {});
  if (!composed) fail(region + ": " + composed.error().message());
  auto main = tw::guide::guide_template(*composed);
  if (!main) fail(region + ": " + main.error().message());
  return {region, first_run(cfg, *main, composed->files, region),
          first_run(cfg, *main, stand_in_drawings(composed->files), region)};
}

}  // namespace

int main() {
  const auto cfg = tw::bench::typeset_config(TW_RESOURCES_DIR);

  sqlite3* us = open_readonly(TW_RESOURCES_DIR "/free-2026.sqlite");
  const Timed tn = typeset_guide(cfg, us, "TN");
  sqlite3_close(us);
  std::printf("Each guide typeset once on a new warm helper; ratio = ms per page / TN's.\n");
  std::printf("%-4s %-6s %6s %10s %12s %8s   %s\n", "ed.", "region", "pages", "ms", "ms per page",
              "ratio", "with stand-in drawings: ms, ms per page, ratio");
  auto row = [&](const char* cc, const Timed& t) {
    std::printf("%-4s %-6s %6u %10.0f %12.1f %8.2f   %10.0f %8.1f %8.2f\n", cc, t.region.c_str(),
                t.drawn.pages, t.drawn.ms, t.drawn.per_page(),
                t.drawn.per_page() / tn.drawn.per_page(), t.stand_in.ms, t.stand_in.per_page(),
                t.stand_in.per_page() / tn.stand_in.per_page());
  };
  row("us", tn);

  std::vector<std::pair<std::string, Timed>> rows;
  for (const char* cc : {"ca", "au", "uk", "nz", "pt", "ie", "mx", "za", "it", "fr", "jp"}) {
    sqlite3* db = open_readonly(std::string(TW_BINARY_DIR "/editionpacks/") + cc + ".twpack");
    const Timed t = typeset_guide(cfg, db, largest_region(db));
    sqlite3_close(db);
    row(cc, t);
    rows.emplace_back(cc, t);
  }
  // The composer set the thread's country from each pack; leave it as it began.
  tw::set_country(tw::Country::US);

  // Lines for the closing table of `make bench`.
  for (const auto& [cc, t] : rows) {
    const double ratio = t.drawn.per_page() / tn.drawn.per_page();
    const std::string what = cc + " " + t.region + " guide: ms per page";
    std::printf("AIM\t%s\t%.3f\t%s\t%.3f\t%.3f\t<= %.2f\t%s\n", what.c_str(), t.drawn.per_page(),
                "US TN guide: ms per page", tn.drawn.per_page(), ratio, 1.2,
                ratio <= 1.2 ? "met" : "MISSED");
  }
  return 0;
}
