// Guide export over the free pack's largest state (TX, 254 counties): how long the pack lock is
// held against the whole export, a pack command answered while the export typesets against the
// same command idle, and the composer's time with and without the country medians kept per pack.
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "tw/commands.hpp"
#include "tw/export_files.hpp"
#include "tw/guide.hpp"
#include "tw/testing/temp_dir.hpp"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

tw::Response call(tw::CommandTable& table, const char* name, tw::Json args = tw::Json::object()) {
  tw::Request req;
  req.name = name;
  req.args = std::move(args);
  return table.call(std::move(req));
}

double timed_get_state(tw::CommandTable& table) {
  const auto t = Clock::now();
  auto r = call(table, "get_state", tw::Json{{"abbr", "OK"}});
  if (!r.ok) std::fprintf(stderr, "get_state: %s\n", r.error.c_str());
  return ms_since(t);
}

std::string stage_of(tw::CommandTable& table) {
  auto p = call(table, "guide_progress").value;
  return p.empty() ? "" : p[0]["stage"].get<std::string>();
}

}  // namespace

int main() {
  setenv("TARNWICK_RESOURCES", TW_RESOURCES_DIR, 1);
  setenv("TW_IMAGERY", "/nonexistent-imagery", 1);
  const tw::testing::TempDir temp("guide-bench");
  const fs::path& dir = temp.path;
  tw::AppState state(dir / "data", fs::path(TW_RESOURCES_DIR) / "free-2026.sqlite");
  if (auto st = tw::open_free(state); !st) {
    std::fprintf(stderr, "free pack: %s\n", st.error().chain().c_str());
    return 1;
  }
  tw::CommandTable table(state);
  tw::register_commands(table);

  // Warm the typesetting helper and the atlas with a small state first.
  // The benchmark's own paths count as chosen in a save dialog.
  for (const char* name : {"de.pdf", "tx.pdf"})
    tw::remember_saved_path(state, (dir / name).string());
  if (auto r = call(table, "export_guide",
                    {{"sku", "guide:state:DE"}, {"path", (dir / "de.pdf").string()}});
      !r.ok) {
    std::fprintf(stderr, "warm-up export: %s\n", r.error.c_str());
    return 1;
  }

  std::vector<double> idle;
  for (int i = 0; i < 15; ++i) idle.push_back(timed_get_state(table));

  // The TX export. The lock is held exactly while it composes: from the stage "composing" to the
  // stage "typesetting", timed by polling the progress every 2 ms. get_state is timed every 20 ms
  // while the export typesets.
  std::atomic<bool> done{false};
  const auto t0 = Clock::now();
  auto result = std::async(std::launch::async, [&] {
    auto r = call(table, "export_guide",
                  {{"sku", "guide:state:TX"}, {"path", (dir / "tx.pdf").string()}});
    done = true;
    return r;
  });
  std::vector<double> busy;
  double composing_at = -1, typesetting_at = -1;
  while (!done) {
    const std::string stage = stage_of(table);
    if (stage == "composing" && composing_at < 0) composing_at = ms_since(t0);
    if (stage == "typesetting") {
      if (typesetting_at < 0) typesetting_at = ms_since(t0);
      const double t = timed_get_state(table);
      if (stage_of(table) == "typesetting") busy.push_back(t);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  const double whole = ms_since(t0);
  auto r = result.get();
  if (!r.ok) {
    std::fprintf(stderr, "TX export: %s\n", r.error.c_str());
    return 1;
  }

  // The composer alone, with the medians computed each time and kept from before.
  std::vector<double> fresh, kept;
  tw::Json medians;
  (void)tw::with_pack(state, [&](sqlite3* db) -> tw::Status {
    medians = *tw::guide::country_medians(db);
    for (int i = 0; i < 3; ++i) {
      tw::guide::ComposeOptions opt;
      auto t = Clock::now();
      if (!tw::guide::compose(db, "guide:state:TX", opt)) return tw::Error("compose");
      fresh.push_back(ms_since(t));
      opt.medians = &medians;
      t = Clock::now();
      if (!tw::guide::compose(db, "guide:state:TX", opt)) return tw::Error("compose");
      kept.push_back(ms_since(t));
    }
    return {};
  });

  const double held = typesetting_at - std::max(composing_at, 0.0);
  const double held_fraction = held / whole;
  std::printf("guide export TX: %u pages in %.0f ms\n", r.value["pages"].get<unsigned>(), whole);
  std::printf("  pack lock held / whole export: %.3f (aim <= 0.1; %.0f ms of %.0f ms)\n",
              held_fraction, held, whole);
  std::printf(
      "  get_state while typesetting / idle: %.2f (aim <= 2; %.2f ms vs %.2f ms, %zu calls)\n",
      median(busy) / median(idle), median(busy), median(idle), busy.size());
  std::printf(
      "  compose TX: %.0f ms with medians computed, %.0f ms with medians kept per pack (%.2fx)\n",
      median(fresh), median(kept), median(fresh) / median(kept));
  // Lines for the closing table of `make bench`.
  auto aim = [](const char* what, double ms, const char* peer, double peer_ms, double target) {
    const double ratio = ms / peer_ms;
    std::printf("AIM\t%s\t%.3f\t%s\t%.3f\t%.3f\t<= %.2f\t%s\n", what, ms, peer, peer_ms, ratio,
                target, ratio <= target ? "met" : "MISSED");
  };
  aim("TX guide export: pack lock held", held, "the whole TX export", whole, 0.1);
  aim("get_state while a TX guide typesets, median", median(busy), "get_state idle, median",
      median(idle), 2.0);
  return 0;
}
