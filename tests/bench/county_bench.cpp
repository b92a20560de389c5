// County data queries over the free pack: each command's query against the same SQL stepped
// straight through the sqlite3 C API. Prints the ratio of the medians, command / SQL, per pair.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tw/county_data.hpp"
#include "tw/sqlite.hpp"
#include "tw/state.hpp"

namespace {

sqlite3* pack() {
  static tw::Db db = [] {
    auto image = tw::read_file(TW_FREE_PACK);
    if (!image) {
      std::fprintf(stderr, "free pack: %s\n", image.error().chain().c_str());
      std::exit(1);
    }
    auto conn = tw::connection_from_image(*image, true);
    if (!conn) std::exit(1);
    return std::move(*conn);
  }();
  return db.get();
}

// Steps one statement with text parameters, touching every column as its own type.
void raw(sqlite3* db, const char* sql, std::initializer_list<const char*> params) {
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  int i = 1;
  for (const char* p : params) sqlite3_bind_text(s, i++, p, -1, SQLITE_STATIC);
  int n = sqlite3_column_count(s);
  while (sqlite3_step(s) == SQLITE_ROW) {
    for (int c = 0; c < n; ++c) {
      switch (sqlite3_column_type(s, c)) {
        case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(s, c)); break;
        case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(s, c)); break;
        case SQLITE_TEXT: benchmark::DoNotOptimize(sqlite3_column_text(s, c)); break;
        default: break;
      }
    }
  }
  sqlite3_finalize(s);
}

void BM_CountyMetrics_Command(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(tw::county::metrics(pack(), "land_cost_per_acre").ok());
}
void BM_CountyMetrics_Sql(benchmark::State& st) {
  for (auto _ : st) {
    raw(pack(), tw::county::sql::kColumns, {});
    raw(pack(), "SELECT fips, \"land_cost_per_acre\" FROM counties", {});
  }
}

void BM_GetCounty_Command(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(tw::county::county_profile(pack(), "47155").ok());
}
void BM_GetCounty_Sql(benchmark::State& st) {
  for (auto _ : st) {
    using namespace tw::county::sql;
    raw(pack(), kCounty, {"47155"});
    raw(pack(), kCountyZoning, {"47155", "TN"});
    raw(pack(), kCountyCities, {"47155"});
    raw(pack(), kCountyPfas, {"47155"});
    raw(pack(), kCountyDisasters, {"47155"});
    raw(pack(), kCountyElections, {"47155"});
    raw(pack(), kCountyRank, {"47155", "TN"});
  }
}

void BM_Search_Command(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(tw::county::search(pack(), "sev").ok());
}
void BM_Search_Sql(benchmark::State& st) {
  for (auto _ : st) {
    raw(pack(), tw::county::sql::kSearch, {"%sev%", "sev%", "sev"});
  }
}

BENCHMARK(BM_CountyMetrics_Command)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CountyMetrics_Sql)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GetCounty_Command)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GetCounty_Sql)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Search_Command)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Search_Sql)->Repetitions(5)->ReportAggregatesOnly(true);

// Keeps the median time per iteration of each benchmark to print the ratios after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ns;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) {
      const std::string& name = r.run_name.function_name;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") ns[name] = r.GetAdjustedRealTime();
      else if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !ns.count(name)) ns[name] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* name : {"CountyMetrics", "GetCounty", "Search"}) {
    auto cmd = reporter.ns.find(std::string("BM_") + name + "_Command");
    auto sql = reporter.ns.find(std::string("BM_") + name + "_Sql");
    if (cmd == reporter.ns.end() || sql == reporter.ns.end() || sql->second <= 0) continue;
    std::printf("%-14s command / direct SQL = %.2f\n", name, cmd->second / sql->second);
  }
  benchmark::Shutdown();
  return 0;
}
