// The guide export command and the progress of the exports that run.
#include <memory>

#include "tw/export_files.hpp"
#include "tw/guide.hpp"
#include "tw/guide_export.hpp"
#include "tw/service_client.hpp"

namespace tw {

std::uint64_t GuideExports::begin(std::string sku) {
  std::lock_guard lock(mu_);
  const std::uint64_t id = next_++;
  live_.emplace(id, Entry{std::move(sku), now_(), "waiting"});
  return id;
}

void GuideExports::update(std::uint64_t id, const char* stage, std::size_t done,
                          std::size_t total) {
  std::lock_guard lock(mu_);
  const auto it = live_.find(id);
  // An id that has already ended is ignored, so a late update cannot bring its entry back.
  if (it == live_.end()) return;
  it->second.stage = stage;
  it->second.done = done;
  it->second.total = total;
}

void GuideExports::end(std::uint64_t id) {
  std::lock_guard lock(mu_);
  live_.erase(id);
}

Json GuideExports::snapshot() const {
  std::lock_guard lock(mu_);
  // One reading of the clock serves all entries, so their elapsed times refer to the same moment.
  const auto now = now_();
  Json out = Json::array();
  for (const auto& [id, e] : live_) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - e.started).count();
    out.push_back({{"done", e.done},
                   {"elapsed_ms", ms},
                   {"sku", e.sku},
                   {"stage", e.stage},
                   {"total", e.total}});
  }
  return out;
}

namespace {

// Ends the registry entry of one export on every path out of it.
struct ExportEntry {
  GuideExports& exports;
  std::uint64_t id;
  ~ExportEntry() { exports.end(id); }
};

}  // namespace

Result<Json> export_guide(AppState& state, GuideExports& exports, const std::string& sku,
                          const std::string& path) {
  // Only the check matters here: the parsed value is dropped and compose gets the text as given.
  if (auto parsed = guide::parse_sku(sku); !parsed) return parsed.error();
  // The save_bytes rule: a path chosen in a save dialog this run or inside the export folder, and
  // no link, FIFO or device there.
  auto target = save_target(state, path);
  if (!target) return target.error();
  if (auto st = check_regular_target(*target); !st) return st.error();
  // Begun only after the sku and path checks, so a request refused by them never shows in a
  // snapshot.
  const ExportEntry entry{exports, exports.begin(sku)};

  // The last total that compose reported, reused as both done and total of the later stages: after
  // a total of 12 they show 12 of 12. It stays 0 if no progress came.
  std::size_t counties = 0;
  guide::ComposeOptions options;
  options.hosts = state.link_hosts;
  options.progress = [&](std::size_t done, std::size_t total) {
    counties = total;
    exports.update(entry.id, "composing", done, total);
  };
  // Composing reads the pack; typesetting needs only the composed files, so the lock goes first.
  auto composed = with_open_pack(state, [&](OpenPack& pack) -> Result<guide::Composed> {
    exports.update(entry.id, "composing", 0, 0);
    // The first export from a pack works out the medians and keeps them on the pack; later ones
    // reuse them. A failure stores nothing, so the next export tries again.
    if (!pack.guide_medians) {
      auto medians = guide::country_medians(pack.conn.get());
      if (!medians) return medians.error();
      pack.guide_medians = std::move(*medians);
    }
    // Points into the pack, so it is meant for use inside this callback, where compose runs.
    options.medians = &*pack.guide_medians;
    return guide::compose(pack.conn.get(), sku, options);
  });
  if (!composed) return composed.error();

  exports.update(entry.id, "typesetting", counties, counties);
  auto main = guide::guide_template(*composed);
  if (!main) return main.error();
  auto rendered = typeset(*main, composed->files);
  if (!rendered) return rendered.error();
  // Typesetting was the last use of the composed files, so they are dropped before the PDF is
  // written.
  composed->files.clear();

  exports.update(entry.id, "writing", counties, counties);
  if (auto st = write_file_replacing(*target, rendered->pdf); !st) return st.error();
  return Json{{"pages", rendered->pages}, {"path", path}};
}

void register_guide_commands(CommandTable& table) {
  // Both handlers share this registry and keep it alive; its mutex lets guide_progress take a
  // snapshot while an export updates it.
  auto exports = std::make_shared<GuideExports>();
  table.add("export_guide", Runs::Task, [exports](AppState& state, const Request& req) {
    auto sku = arg_text(req, "sku");
    if (!sku) return Response::from(sku.error());
    auto path = arg_text(req, "path");
    if (!path) return Response::from(path.error());
    return Response::from(export_guide(state, *exports, *sku, *path));
  });
  table.add("guide_progress", Runs::Dispatch, [exports](AppState&, const Request&) {
    return Response::success(exports->snapshot());
  });
}

}  // namespace tw
