// Guide export: the task command `export_guide` {sku, path} → {path, pages}, and the exports in
// progress that `guide_progress` reports.
//
// The pack lock is held only while the guide is composed (every query and drawing); the typesetter
// runs after it is released, so the page's pack commands answer while a big guide typesets. The PDF
// goes only where save_bytes may write (a path chosen in a save dialog this run or inside the
// export folder; never over a link, FIFO or device) and reaches it through a temporary file in the
// same folder that is renamed over it, so a failed export leaves an existing file as it was and no
// folder is created.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "tw/commands.hpp"

namespace tw {

// The exports running now, for the guides view's progress line.
class GuideExports {
 public:
  using Clock = std::chrono::steady_clock;
  explicit GuideExports(std::function<Clock::time_point()> now = Clock::now)
      : now_(std::move(now)) {}

  // Registers an export in the stage "waiting" and answers its handle.
  std::uint64_t begin(std::string sku);
  // Stage "waiting", "composing" (done counties of total), "typesetting" or "writing".
  void update(std::uint64_t id, const char* stage, std::size_t done, std::size_t total);
  void end(std::uint64_t id);

  // [{"done", "elapsed_ms", "sku", "stage", "total"}] in the order the exports began; [] when none.
  Json snapshot() const;

 private:
  struct Entry {
    std::string sku;
    Clock::time_point started;
    const char* stage;
    std::size_t done = 0, total = 0;
  };
  std::function<Clock::time_point()> now_;
  mutable std::mutex mu_;
  std::map<std::uint64_t, Entry> live_;
  std::uint64_t next_ = 0;
};

// Runs one export: checks the code and the path, composes under the pack lock, typesets, writes.
// Answers {"pages", "path"} with the path as given.
Result<Json> export_guide(AppState& state, GuideExports& exports, const std::string& sku,
                          const std::string& path);

// Registers `export_guide` (a task) and `guide_progress` (in the dispatch, no pack lock).
void register_guide_commands(CommandTable& table);

}  // namespace tw
