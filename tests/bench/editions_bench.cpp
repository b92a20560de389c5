// The eleven other editions against the US template: per edition, the guide of the largest region
// of its sample pack (the most areas; ties by code), composed and typeset on one warm helper, and
// its time per page against the US TN guide's time per page in the same run. An edition's label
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

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string& what) {
  std::printf("FAILED: %s\n", what.c_str());
  std::exit(1);
}

double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

struct Timed {
  std::string region;
  std::uint32_t pages = 0;
  double ms = 0;  // the faster of two runs on the warm helper
  double per_page() const { return pages == 0 ? 0 : ms / pages; }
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

Timed typeset_guide(tw::TypesetEngine& engine, sqlite3* db, const std::string& region) {
  auto composed = tw::guide::compose(db, "guide:state:" + region, {});
  if (!composed) fail(region + ": " + composed.error().message());
  auto main = tw::guide::guide_template(*composed);
  if (!main) fail(region + ": " + main.error().message());
  Timed t{region, 0, 0};
  for (int run = 0; run < 2; ++run) {
    const auto start = Clock::now();
    auto r = tw::typeset_with(engine, *main, composed->files);
    const double ms = ms_since(start);
    if (!r) fail(region + ": " + r.error().message());
    t.pages = r->pages;
    t.ms = run == 0 ? ms : std::min(t.ms, ms);
  }
  return t;
}

}  // namespace

int main() {
  ::setenv("TARNWICK_RESOURCES", TW_RESOURCES_DIR, 0);
  ::unsetenv("TW_GUIDE_DUMP");
  auto cfg = tw::TypesetEngineConfig::from_resources();
  if (!cfg) fail(cfg.error().message());
  tw::TypesetEngine engine(*cfg);

  sqlite3* us = open_readonly(TW_RESOURCES_DIR "/free-2026.sqlite");
  const Timed tn = typeset_guide(engine, us, "TN");
  sqlite3_close(us);
  std::printf("%-4s %-6s %6s %10s %12s %8s\n", "ed.", "region", "pages", "ms", "ms per page",
              "ratio");
  std::printf("%-4s %-6s %6u %10.0f %12.1f %8s\n", "us", "TN", tn.pages, tn.ms, tn.per_page(),
              "1.00");

  std::vector<std::pair<std::string, Timed>> rows;
  for (const char* cc : {"ca", "au", "uk", "nz", "pt", "ie", "mx", "za", "it", "fr", "jp"}) {
    sqlite3* db = open_readonly(std::string(TW_BINARY_DIR "/editionpacks/") + cc + ".twpack");
    const Timed t = typeset_guide(engine, db, largest_region(db));
    sqlite3_close(db);
    std::printf("%-4s %-6s %6u %10.0f %12.1f %8.2f\n", cc, t.region.c_str(), t.pages, t.ms,
                t.per_page(), t.per_page() / tn.per_page());
    rows.emplace_back(cc, t);
  }
  // The composer set the thread's country from each pack; leave it as it began.
  tw::set_country(tw::Country::US);

  // Lines for the closing table of `make bench`.
  for (const auto& [cc, t] : rows) {
    const double ratio = t.per_page() / tn.per_page();
    const std::string what = cc + " " + t.region + " guide: ms per page";
    std::printf("AIM\t%s\t%.3f\t%s\t%.3f\t%.3f\t<= %.2f\t%s\n", what.c_str(), t.per_page(),
                "US TN guide: ms per page", tn.per_page(), ratio, 1.2,
                ratio <= 1.2 ? "met" : "MISSED");
  }
  return 0;
}
