// One line per aim that `make bench` gathers into its closing table: the figure, its peer
// measured in the same run, their ratio and the ratio aimed for.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace tw::bench {

// Console output as usual, and each benchmark's median real time per iteration in
// milliseconds (the one run's time when it has no repetitions), by function name.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ms;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) {
      const std::string& name = r.run_name.function_name;
      double t = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e3;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        ms[name] = t;
      else if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !ms.count(name))
        ms[name] = t;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double at(const std::string& name) const {
    auto it = ms.find(name);
    return it == ms.end() ? 0.0 : it->second;
  }
};

// Prints "AIM\t<what>\t<ms>\t<peer>\t<peer ms>\t<ratio>\t<= <aim>". A ratio above the aim is
// reported, not failed: the machine may be busy; the table says so plainly.
inline void print_aim(const char* what, double ms, const char* peer, double peer_ms, double aim) {
  double ratio = peer_ms > 0 ? ms / peer_ms : 0;
  std::printf("AIM\t%s\t%.3f\t%s\t%.3f\t%.2f\t<= %.2f\t%s\n", what, ms, peer, peer_ms, ratio, aim,
              ratio <= aim ? "met" : "MISSED");
  std::fflush(stdout);
}

}  // namespace tw::bench
