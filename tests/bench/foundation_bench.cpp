// Opening pack images and serving assets.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstring>
#include <string>

#include "../../app/desktop/tests/fixture_pack.hpp"
#include "tw/context.hpp"
#include "tw/sqlite.hpp"
#include "aim.hpp"

namespace {

// A ~50 MB database image: a counties-like table with wide text rows.
const std::string& big_image() {
  // Built once, on the first call; both benchmarks call this before their loops, so building is
  // not timed. hex() doubles the 240 random bytes to 480 characters, and 100,000 such rows give 48
  // MB before the other columns.
  static const std::string image = tw::testing::image_from_sql(
      "CREATE TABLE states(a); CREATE TABLE cities(a); "
      "CREATE TABLE counties(fips TEXT, name TEXT, blob TEXT, score REAL);"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
      "INSERT INTO counties SELECT printf('%05d', i), 'County ' || i, hex(randomblob(240)), i / "
      "7.0 FROM n;");
  return image;
}

void BM_ConnectionFromImage(benchmark::State& st) {
  const auto& image = big_image();
  for (auto _ : st) {
    // The result goes out of scope within the iteration, so its destruction is timed, as
    // sqlite3_close is in the plain version.
    auto db = tw::connection_from_image(image, true);
    benchmark::DoNotOptimize(db.ok());
  }
  st.counters["MB"] = static_cast<double>(image.size()) / 1e6;
}
BENCHMARK(BM_ConnectionFromImage)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The floor: a bare open + copy + sqlite3_deserialize of the same bytes.
void BM_PlainDeserialize(benchmark::State& st) {
  const auto& image = big_image();
  for (auto _ : st) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    // SQLITE_DESERIALIZE_FREEONCLOSE hands the buffer to SQLite, which frees it with sqlite3_free.
    // It must therefore come from SQLite's allocator, be copied anew for each connection and not
    // be freed here.
    auto* buf = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
    std::memcpy(buf, image.data(), image.size());
    sqlite3_deserialize(db, "main", buf, static_cast<sqlite3_int64>(image.size()),
                        static_cast<sqlite3_int64>(image.size()),
                        SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
    sqlite3_close(db);
  }
}
BENCHMARK(BM_PlainDeserialize)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

const tw::AssetRecord* largest() {
  const tw::AssetRecord* best = nullptr;
  // The strict comparison keeps the first record when sizes tie.
  for (const auto& r : tw::AssetTable::embedded().records())
    if (best == nullptr || r.raw_size > best->raw_size) best = &r;
  return best;
}

void BM_ServeLargestAsset(benchmark::State& st) {
  // The library may call this function several times while settling on an iteration count; the
  // static keeps one context across those calls.
  static tw::AppContext ctx = tw::generate_context();
  const auto* rec = largest();
  for (auto _ : st) {
    auto a = tw::serve_asset(ctx, rec->path);
    benchmark::DoNotOptimize(a->body->size());
  }
  st.SetLabel(std::string(rec->path) + " " + std::to_string(rec->raw_size) + " bytes");
}
BENCHMARK(BM_ServeLargestAsset)->Unit(benchmark::kMicrosecond);

// Decompression alone, as the first request of an entry pays it.
void BM_DecompressLargestAsset(benchmark::State& st) {
  const auto* rec = largest();
  for (auto _ : st) {
    // Goes to the table directly, without a context, so each iteration decompresses the record
    // again.
    auto bytes = tw::AssetTable::embedded().decompress(*rec);
    benchmark::DoNotOptimize(bytes.size());
  }
  st.SetLabel(std::string(rec->path));
}
BENCHMARK(BM_DecompressLargestAsset)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has removed the flags it knows; anything left over ends the program before a
  // benchmark runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tw::bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The medians exist only after the run above, and the names must match the benchmark functions:
  // one that did not run reads as 0.0. For example, 11 ms against 10 ms gives 1.10 and is met, 13
  // ms gives 1.30 and is missed.
  tw::bench::print_aim("pack open: a ~50 MB image into a connection",
                       reporter.at("BM_ConnectionFromImage"), "plain copy + sqlite3_deserialize",
                       reporter.at("BM_PlainDeserialize"), 1.2);
  benchmark::Shutdown();
  return 0;
}
