// Boundary atlases: decoding each embedded topology (what the first atlas() call of a country
// costs) and writing the SVG path data of every US county.
#include <benchmark/benchmark.h>

#include "tw/atlas.hpp"

namespace {

// Times two costs of the boundary atlases: BM_Decode decodes one country's embedded text afresh in
// each iteration, and BM_PathDAllUsCounties turns the county rings of the US atlas into path text.
// Both report a byte rate, taken from the input text in the first and from the SVG output in the
// second. The helper here sums ring sizes over nation, counties and states, which scales the
// decoded_bytes counter.
std::size_t point_count(const tw::geo::Atlas& a) {
  std::size_t n = 0;
  auto add = [&](const tw::geo::Rings& rings) {
    for (const auto& r : rings) n += r.size();
  };
  add(a.nation);
  for (const auto& [id, rings] : a.counties) add(rings);
  for (const auto& [id, rings] : a.states) add(rings);
  return n;
}

void BM_Decode(benchmark::State& state) {
  auto country = static_cast<tw::Country>(state.range(0));
  std::string_view text = tw::geo::embedded_topology(country);
  std::size_t points = 0;
  for (auto _ : state) {
    auto atlas = tw::geo::decode(text);
    // Counting sits inside the timed loop, but it adds up ring sizes without visiting the points.
    points = point_count(atlas);
    benchmark::DoNotOptimize(atlas);
  }
  state.SetLabel(std::string(tw::country_code(country)));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["text_bytes"] = static_cast<double>(text.size());
  state.counters["points"] = static_cast<double>(points);
  state.counters["decoded_bytes"] = static_cast<double>(points * sizeof(tw::geo::Point));
}
BENCHMARK(BM_Decode)
    ->DenseRange(0, static_cast<int>(tw::kCountryCount) - 1)
    ->Unit(benchmark::kMillisecond);

void BM_PathDAllUsCounties(benchmark::State& state) {
  const auto& atlas = tw::geo::atlas_of(tw::Country::US);
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Reset per pass, so that after the loop it holds one pass's output, which is then multiplied
    // by the iterations.
    bytes = 0;
    for (const auto& [id, rings] : atlas.counties) bytes += tw::geo::path_d(rings).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["counties"] = static_cast<double>(atlas.counties.size());
  state.counters["svg_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PathDAllUsCounties)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
