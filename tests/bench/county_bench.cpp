// County data queries over the free pack: each command's query against the same SQL stepped
// straight through the sqlite3 C API. Prints the ratio of the medians, command / SQL, per pair,
// and county_metrics as the page gets it (table call and reply text) against the same SQL
// written to the same text.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "../../app/desktop/tests/fixture_pack.hpp"
#include "aim.hpp"
#include "tw/commands.hpp"
#include "tw/county_data.hpp"
#include "tw/sqlite.hpp"
#include "tw/state.hpp"
#include "tw/wire.hpp"

namespace {

const std::string& image() {
  static const std::string bytes = [] {
    auto image = tw::read_file(TW_FREE_PACK);
    if (!image) {
      std::fprintf(stderr, "free pack: %s\n", image.error().chain().c_str());
      std::exit(1);
    }
    return std::move(*image);
  }();
  return bytes;
}

sqlite3* pack() {
  static tw::Db db = [] {
    auto conn = tw::connection_from_image(image(), true);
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
        case SQLITE_INTEGER:
          benchmark::DoNotOptimize(sqlite3_column_int64(s, c));
          break;
        case SQLITE_FLOAT:
          benchmark::DoNotOptimize(sqlite3_column_double(s, c));
          break;
        case SQLITE_TEXT:
          benchmark::DoNotOptimize(sqlite3_column_text(s, c));
          break;
        default:
          break;
      }
    }
  }
  sqlite3_finalize(s);
}

// county_metrics as the page gets it: the table call on the command worker and the reply's
// JSON text. A fresh pack for every call, so nothing worked out by an earlier call is reused.
struct Served {
  tw::testing::TempDir dir;
  tw::AppState state{dir.path, std::nullopt};
  tw::CommandTable table{state, 1};
  Served() {
    tw::register_county_commands(table);
    // The hand-off alone: a command that answers a text already written.
    table.add("bench_handoff", tw::Runs::Dispatch, [this](tw::AppState&, const tw::Request&) {
      return tw::Response::success_text(handoff_text);
    });
  }
  std::shared_ptr<const std::string> handoff_text = std::make_shared<const std::string>("{}");
  void fresh_pack() {
    auto conn = tw::connection_from_image(image(), true);
    if (!conn) std::exit(1);
    std::lock_guard lock(state.pack_mutex);
    state.pack.reset();
    state.pack = tw::OpenPack{std::move(*conn), 2026, true};
  }
  std::string reply(const char* metric, const char* command = "county_metrics") {
    tw::Request req;
    req.name = command;
    req.args = {{"metric", metric}};
    std::promise<tw::Response> done;
    table.dispatch(req, [&](tw::Response r) { done.set_value(std::move(r)); });
    return tw::answer_of(done.get_future().get()).body;
  }
};

constexpr const char* kMetric = "land_cost_per_acre";

void BM_CountyMetrics_FirstCall(benchmark::State& st) {
  Served s;
  for (auto _ : st) {
    st.PauseTiming();
    s.fresh_pack();
    st.ResumeTiming();
    benchmark::DoNotOptimize(s.reply(kMetric).size());
  }
}
void BM_CountyMetrics_Again(benchmark::State& st) {
  Served s;
  s.fresh_pack();
  for (auto _ : st) benchmark::DoNotOptimize(s.reply(kMetric).size());
}
// Where a first call's time goes: the table's hand-off to the command worker and back with a
// ready text, and the work on the calling thread (the column list and the text, on a connection
// that has not read its schema yet).
void BM_CountyMetrics_Handoff(benchmark::State& st) {
  Served s;
  for (auto _ : st) {
    // The same pause as a first call's, so that the worker has gone idle in between.
    st.PauseTiming();
    s.fresh_pack();
    st.ResumeTiming();
    benchmark::DoNotOptimize(s.reply(kMetric, "bench_handoff").size());
  }
}
void BM_CountyMetrics_Work(benchmark::State& st) {
  for (auto _ : st) {
    st.PauseTiming();
    auto conn = tw::connection_from_image(image(), true);
    if (!conn) std::exit(1);
    st.ResumeTiming();
    auto columns = tw::county::county_columns(conn->get());
    if (!columns) std::exit(1);
    auto text = tw::county::metrics_text(conn->get(), kMetric, *columns);
    benchmark::DoNotOptimize(text ? text->size() : 0);
  }
}
// The floor: the same SQL stepped straight through and written to the same text, also on a
// connection that has not read its schema yet.
void BM_CountyMetrics_Sql(benchmark::State& st) {
  for (auto _ : st) {
    st.PauseTiming();
    auto conn = tw::connection_from_image(image(), true);
    if (!conn) std::exit(1);
    st.ResumeTiming();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(conn->get(), "SELECT fips, \"land_cost_per_acre\" FROM counties", -1, &s,
                       nullptr);
    std::string values;
    double lo = DBL_MAX, hi = -DBL_MAX;
    char buf[64];
    while (sqlite3_step(s) == SQLITE_ROW) {
      if (!values.empty()) values += ',';
      values += '"';
      values.append(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(s, 0)));
      values += "\":";
      if (sqlite3_column_type(s, 1) == SQLITE_NULL) {
        values += "null";
        continue;
      }
      double d = sqlite3_column_double(s, 1);
      lo = std::min(lo, d);
      hi = std::max(hi, d);
      values.append(buf, nlohmann::detail::to_chars(buf, buf + sizeof buf, d));
    }
    sqlite3_finalize(s);
    std::string out = "{\"max\":";
    out.append(buf, nlohmann::detail::to_chars(buf, buf + sizeof buf, hi));
    out += ",\"metric\":\"land_cost_per_acre\",\"min\":";
    out.append(buf, nlohmann::detail::to_chars(buf, buf + sizeof buf, lo));
    out += ",\"values\":{" + values + "}}";
    benchmark::DoNotOptimize(out.size());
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

BENCHMARK(BM_CountyMetrics_FirstCall)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CountyMetrics_Again)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CountyMetrics_Handoff)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CountyMetrics_Work)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CountyMetrics_Sql)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GetCounty_Command)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GetCounty_Sql)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Search_Command)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Search_Sql)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  tw::bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto ms = [&](const char* name) { return reporter.at(name); };
  double sql = ms("BM_CountyMetrics_Sql");
  tw::bench::print_aim("county_metrics reply, first call per pack",
                       ms("BM_CountyMetrics_FirstCall"), "the same SQL written to the same text",
                       sql, 1.2);
  std::printf("county_metrics first call: hand-off %.3f ms, work on the calling thread %.3f ms\n",
              ms("BM_CountyMetrics_Handoff"), ms("BM_CountyMetrics_Work"));
  tw::bench::print_aim("county_metrics work without the hand-off, first call per pack",
                       ms("BM_CountyMetrics_Work"), "the same SQL written to the same text", sql,
                       1.2);
  tw::bench::print_aim("county_metrics reply, asked again", ms("BM_CountyMetrics_Again"),
                       "the same SQL written to the same text", sql, 1.5);
  for (const char* name : {"GetCounty", "Search"}) {
    double cmd = ms((std::string("BM_") + name + "_Command").c_str());
    double direct = ms((std::string("BM_") + name + "_Sql").c_str());
    if (cmd <= 0 || direct <= 0) continue;
    std::printf("%-14s command / direct SQL = %.2f\n", name, cmd / direct);
  }
  benchmark::Shutdown();
  return 0;
}
