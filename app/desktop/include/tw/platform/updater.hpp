// Self-update from a release manifest: check, download with progress, verify the minisign
// signature with the configured key, and replace the installed executable atomically.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "tw/context.hpp"
#include "tw/platform/minisign.hpp"
#include "tw/state.hpp"

namespace tw::platform {

// A release as the manifest describes it for this platform.
struct Release {
  std::string version;    // without a leading "v"
  std::string notes;      // may be empty
  std::string date;       // "pub_date", may be empty
  std::string url;        // the artefact
  std::string signature;  // minisign signature text (or its Base64)
};

// The manifest key of this machine's platform, such as "linux-x86_64".
std::string platform_key();

// Reads a manifest: {version, notes?, pub_date?, platforms: {<key>: {url, signature}}} or the
// same with url and signature at the top. The version must be a semantic version.
Result<Release> parse_manifest(std::string_view json_text, std::string_view platform);

// A release's signature names what it signs in its trusted comment, as whitespace-separated
// fields "version:<version>" and "platform:<platform key>" (other fields, such as minisign's own
// "timestamp:" and "file:", may stand beside them). The manifest itself is not signed, so the
// version it offers must be the one the signature names: an older signed build cannot be offered
// as a newer one. Fails with a text saying which field differs or is missing.
Status check_release_comment(std::string_view trusted_comment, std::string_view version,
                             std::string_view platform);

// Semantic-version order: -1, 0 or 1; build metadata is ignored, a pre-release sorts before
// its release. An unreadable version is an error.
Result<int> compare_versions(std::string_view a, std::string_view b);

// The addresses the updater will fetch: https, or http only to a loopback host.
Status check_update_url(std::string_view url);

// {event: "Started", data: {contentLength}} | {event: "Progress", data: {chunkLength}} |
// {event: "Finished"}
using UpdateEventFn = std::function<void(const Json&)>;

class Updater {
 public:
  // Fails when the key cannot be read or the endpoint is not an address the updater fetches.
  static Result<std::unique_ptr<Updater>> create(const UpdaterConfig& config,
                                                 std::string current_version,
                                                 std::filesystem::path install_target);

  // Fetches the manifest; a newer release is kept as the pending one and answered as
  // {version, currentVersion, notes, date}; otherwise null.
  Result<Json> check();

  // Downloads the pending release beside the install target, verifies its signature and
  // version, then renames it over the target. Nothing is replaced on any failure.
  Status download_and_install(const UpdateEventFn& on_event);

  // Stops a running check or download soon (it then fails); later calls fail at once.
  void cancel() { cancelled_ = true; }

  const std::string& current_version() const { return current_; }
  const std::filesystem::path& install_target() const { return target_; }

 private:
  Updater() = default;
  UpdaterConfig config_;
  MinisignKey key_;
  std::string current_;
  std::filesystem::path target_;
  std::mutex mu_;
  std::optional<Release> pending_;  // guarded by mu_
  std::atomic<bool> cancelled_{false};
};

// The setup step's update service: built only when the configured key is not blank (nothing is
// printed otherwise); a key or endpoint it cannot use is printed to err_out as
// "updater unavailable: <error>" and the application runs without updates. Runs the whole
// setup step and answers its state; `out` receives the updater when there is one.
Result<std::unique_ptr<AppState>> setup_with_updater(const AppContext& ctx, std::FILE* err_out,
                                                     const std::filesystem::path& install_target,
                                                     std::unique_ptr<Updater>& out);

}  // namespace tw::platform
