/*
 * Builds the application's settings and uses them to answer asset requests and size the window.
 * generate_context fills in the policy, updater, permissions and asset table; materialise_context
 * runs such a builder on its own thread and returns its result or error. serve_asset then resolves
 * a request against the table in that context and attaches a policy header to entry pages.
 */
#include "tw/context.hpp"

#include <pthread.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

namespace tw {

AppContext generate_context() {
  AppContext ctx;
  ctx.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.svg"};
  // csp_header matches "script-src", "connect-src" and "img-src" by name to add per-page sources,
  // so renaming one here loses those additions.
  ctx.csp = {
      {"default-src", {"'self'"}},
      {"img-src", {"'self'", "data:", "blob:", "https:"}},
      {"media-src", {"'self'", "blob:", "data:"}},
      {"style-src", {"'self'", "'unsafe-inline'"}},
      {"font-src", {"'self'", "data:"}},
      {"connect-src", {"'self'", "ipc:", "ipc://localhost", "blob:", "data:", "https:"}},
      {"script-src", {"'self'", "'wasm-unsafe-eval'"}},
      {"worker-src", {"'self'", "blob:"}},
  };
  ctx.updater.endpoint = TW_UPDATE_ENDPOINT;
  ctx.updater.pubkey = TW_UPDATE_PUBKEY;
  ctx.permissions.opener.urls = {"mailto:*", "tel:*", "http://*", "https://*"};
  ctx.permissions.opener.paths = {"$APPDATA/guides/**"};
  ctx.assets = &AssetTable::embedded();
  return ctx;
}

Result<AppContext> materialise_context(AppContext (*make)()) {
  // Lives on the caller's stack, which works because the thread is joined before this function
  // returns.
  struct Job {
    AppContext (*make)();
    AppContext ctx;
    std::optional<std::string> failure;
  } job{make, {}, std::nullopt};
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return Error("cannot prepare the context thread");
  pthread_attr_setstacksize(&attr, std::size_t{8} * 1024 * 1024);
  pthread_t thread;
  // pthread_create returns its error code directly instead of setting errno. On failure there is
  // no thread to join.
  int rc = pthread_create(
      &thread, &attr,
      [](void* p) -> void* {
        // An exception must not leave this thread: it becomes the caller's error.
        auto* j = static_cast<Job*>(p);
        try {
          j->ctx = j->make();
        } catch (const std::exception& e) {
          j->failure = e.what();
        } catch (...) {
          j->failure = "unknown failure";
        }
        return nullptr;
      },
      &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) return Error("cannot start the context thread: " + os_error(rc).message());
  pthread_join(thread, nullptr);
  if (job.failure) return Error(*job.failure);
  return std::move(job.ctx);
}

std::string csp_header(const AppContext& ctx, std::string_view script_hashes,
                       std::string_view extra_connect) {
  std::string out;
  for (const auto& [name, sources] : ctx.csp) {
    if (!out.empty()) out += "; ";
    out += name;
    for (const auto& s : sources) out += " " + s;
    // The hashes are appended as given, so several must already be separated by spaces.
    if (name == "script-src" && !script_hashes.empty()) out += " " + std::string(script_hashes);
    // The service's own plain-http address (the loopback stand-in) is fetched from and shows
    // members' pictures; https addresses are allowed already.
    if ((name == "connect-src" || name == "img-src") && !extra_connect.empty())
      out += " " + std::string(extra_connect);
  }
  return out;
}

std::optional<ServedAsset> serve_asset(const AppContext& ctx, std::string_view request_path,
                                       std::string_view extra_connect, bool decode) {
  const AssetTable& table = *ctx.assets;
  std::string path = normalise_asset_path(request_path);
  const AssetRecord* rec = table.find(path);
  // Tries the exact path, then "/about" as "/about.html", then as "/about/index.html", and finally
  // the root page. An unknown path therefore gets "/index.html", and nullopt means that even this
  // is absent.
  if (rec == nullptr) rec = table.find(path + ".html");
  if (rec == nullptr) {
    std::string dir = path;
    // Without this "/docs/" would become "/docs//index.html".
    if (!dir.empty() && dir.back() == '/') dir.pop_back();
    rec = table.find(dir + "/index.html");
  }
  if (rec == nullptr) rec = table.find("/index.html");
  if (rec == nullptr) return std::nullopt;
  ServedAsset out;
  // The record's path, not the requested one, decides content type and policy, so a fallback page
  // is served as HTML.
  out.path = rec->path;
  // Skipping this spares the decompression when the caller can use the stored Brotli bytes.
  if (decode) out.body = table.bytes(*rec);
  out.brotli = table.stored(*rec);
  out.content_type = std::string(content_type_for(out.path));
  if (out.content_type.rfind("text/", 0) == 0 || out.content_type == "application/json")
    out.content_type += "; charset=utf-8";
  if (is_entry_page(out.path))
    out.csp = csp_header(ctx, table.page_hashes(out.path), extra_connect);
  return out;
}

std::optional<std::pair<double, double>> fit_window(unsigned W, unsigned H, double scale) {
  // Written this way so that NaN is refused along with zero and negative scales.
  if (!(scale > 0)) return std::nullopt;
  double lw = static_cast<double>(W) / scale, lh = static_cast<double>(H) / scale;
  // 2560 by 1440 at scale 2 is 1280 by 720 logical; 94% and 90% give 1203.2 and 648, and the lower
  // limit raises the height to 700.
  double w = std::max(std::min(lw * 0.94, 1380.0), 1100.0);
  double h = std::max(std::min(lh * 0.90, 880.0), 700.0);
  // nullopt also means that the full 1380 by 880 fits, as on a 1920 by 1080 screen at scale 1.
  if (w < 1380 || h < 880) return std::make_pair(w, h);
  return std::nullopt;
}

}  // namespace tw
