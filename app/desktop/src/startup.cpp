/*
 * Brings the application up from its context. The data directory is resolved and created, a free
 * pack is looked for among the resources, and the state built from both then opens its first pack.
 * Trouble with the updater or a pack is only printed to err_out, while an unusable data directory
 * comes back as the error.
 */
#include "tw/startup.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace tw {

namespace fs = std::filesystem;

Result<fs::path> app_data_dir(const std::string& identifier) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative and empty values are passed over. "/data" with identifier "app" gives "/data/app",
  // and HOME "/home/u" gives "/home/u/.local/share/app".
  if (xdg != nullptr && *xdg == '/') return fs::path(xdg) / identifier;
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home != '/') return Error("unknown path: the home directory is not set");
  return fs::path(home) / ".local" / "share" / identifier;
}

bool has_update_key(const AppContext& ctx) {
  // A key made up of white space counts as no key.
  return ctx.updater.pubkey.find_first_not_of(" \t\r\n\f\v") != std::string::npos;
}

namespace {

Result<std::unique_ptr<AppState>> setup_steps(const AppContext& ctx, std::FILE* err_out,
                                              const std::function<Status()>& add_updater) {
  if (has_update_key(ctx) && add_updater) {
    auto st = add_updater();
    if (!st) std::fprintf(err_out, "updater unavailable: %s\n", err(st.error()).c_str());
  }
  auto dir = app_data_dir(ctx.identifier);
  if (!dir) return dir.error();
  std::error_code ec;
  fs::create_directories(*dir, ec);
  if (ec) return os_error(ec);

  std::optional<fs::path> free_pack;
  fs::path candidate = resource_dir() / "free-2026.sqlite";
  auto st = fs::status(candidate, ec);
  if (!ec && fs::exists(st)) {
    free_pack = fs::weakly_canonical(candidate, ec);
    // A pack whose path cannot be resolved is treated as absent, so start-up goes on without it.
    if (ec) free_pack.reset();
  }

  auto state = std::make_unique<AppState>(*dir, free_pack);
  state->link_hosts = ctx.link_hosts;
  state->site_url = ctx.site_url;
  open_first_pack(*state, err_out);
  return state;
}

}  // namespace

Result<std::unique_ptr<AppState>> setup(const AppContext& ctx, std::FILE* err_out,
                                        const std::function<Status()>& add_updater) {
  // Start-up reads files it does not control: whatever goes wrong on the way is the start-up's
  // error, never an exception that ends the process with nothing said.
  try {
    return setup_steps(ctx, err_out, add_updater);
  } catch (const std::bad_alloc&) {
    return Error("out of memory");
  } catch (const std::exception& e) {
    return Error(e.what());
  }
}

}  // namespace tw
