// The compiled-in configuration the shell starts with, and the window's size on a smaller monitor.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tw/assets.hpp"
#include "tw/error.hpp"
#include "tw/links.hpp"
#include "tw/version.hpp"

namespace tw {

struct WindowConfig {
  std::string label = "main";
  std::string url = "index.html";
  std::string title = "Tarnwick";
  double width = 1380, height = 880;
  double min_width = 1100, min_height = 700;
};

struct UpdaterConfig {
  std::string endpoint;  // ".../latest.json"
  std::string pubkey;    // base64 minisign public key; blank means no update service
};

struct OpenerScope {
  std::vector<std::string> urls;   // glob patterns: "mailto:*", "tel:*", "http://*", "https://*"
  std::vector<std::string> paths;  // "$APPDATA/guides/**"
  bool reveal = true;
};

struct Permissions {
  OpenerScope opener;
  bool dialog_message = true, dialog_open = true, dialog_save = true;
  bool process_restart = true;
  bool updater_check = true, updater_download = true, updater_install = true;
};

struct AppContext {
  std::string product = "Tarnwick";
  std::string version = kVersion;
  std::string identifier = "com.tarnwick.desktop";
  WindowConfig window;
  std::vector<std::string> icons;  // asset or resource names of the bundle icons
  // Page policy: directive name and its sources, in order.
  std::vector<std::pair<std::string, std::vector<std::string>>> csp;
  UpdaterConfig updater;
  Permissions permissions;
  links::LinkHosts link_hosts;                    // the sites of the guides' research links
  std::string site_url = "https://tarnwick.app";  // the product's web address printed on plans
  const AssetTable* assets = nullptr;
};

// Builds the context from the compiled-in values; cannot fail.
AppContext generate_context();

// Builds the context (with `make`, generate_context by default) on a thread of its own with an
// 8 MiB stack and waits for it; a failure to start that thread, or an exception inside it, is an
// error.
Result<AppContext> materialise_context(AppContext (*make)() = generate_context);

// The page policy as one header value, with extra script sources (the page's hashes) appended
// to script-src and the extra service source to connect-src and img-src.
std::string csp_header(const AppContext& ctx, std::string_view script_hashes,
                       std::string_view extra_connect = {});

// Finds a request's file with the fallbacks path, path + ".html", path + "/index.html", then
// "/index.html"; entry pages carry the page policy completed by their script hashes.
// `extra_connect` is added to connect-src and img-src (a plain-http service address). Without
// `decode` the body is left out (null) for a caller that sends the stored brotli bytes.
std::optional<ServedAsset> serve_asset(const AppContext& ctx, std::string_view request_path,
                                       std::string_view extra_connect = {}, bool decode = true);

// The window's logical size on a monitor of W × H physical pixels at scale s: 94 % of the
// monitor's logical width and 90 % of its logical height, each no larger than the configured
// 1380 × 880 and no smaller than 1100 × 700. Nothing (the window keeps 1380 × 880) when those
// shares reach the configured size in both directions, or when the scale is not positive.
std::optional<std::pair<double, double>> fit_window(unsigned W, unsigned H, double scale);

}  // namespace tw
