// The native client of the Tarnwick web service: the base address, one download operation, the
// pack installer and the cached systems guides.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tw/pack_check.hpp"
#include "tw/state.hpp"
#include "tw/version.hpp"

namespace tw {

// Sent as User-Agent with every request.
inline constexpr const char* kUserAgent = "TarnwickDesktop/" TW_VERSION;
// Bound on one request: connection, redirects and the whole body.
inline constexpr long kRequestTimeoutSeconds = 600;
// Redirects followed before a download fails.
inline constexpr int kMaxRedirects = 10;
// The largest body a download keeps: the largest thing downloaded is a data pack, and a larger
// pack is refused anyway.
inline constexpr std::size_t kDownloadCap = kPackSizeCap;
// The largest systems guide a download keeps: the guides are PDFs of a few MiB.
inline constexpr std::size_t kGuideDownloadCap = std::size_t{32} << 20;
// How long the connection to the service may take.
inline constexpr long kConnectTimeoutSeconds = 15;
// A transfer slower than kLowSpeedBytes per second for kLowSpeedSeconds (a silent or dripping
// server) fails.
inline constexpr long kLowSpeedBytes = 1024;
inline constexpr long kLowSpeedSeconds = 30;

// TARNWICK_API exactly as set, else the compiled-in address of the service (no trailing slash).
// Request paths begin with "/" and are appended as they are.
std::string base_url();

// The connect-src source a page needs to call the service at `base`: the origin of an http
// address ("http://127.0.0.1:8080"); nothing for an https address (the page policy allows https:
// already) or for text that is not a plain http(s) origin with an optional path, which the policy
// then keeps out.
std::string service_connect_source(std::string_view base);

// A status with its standard reason phrase, e.g. "404 Not Found"; the number alone for a status
// that has none.
std::string status_text(long status);

// Whether a redirect from one absolute URL to another may be followed: http(s) only, and never
// from https down to http.
bool redirect_allowed(std::string_view from, std::string_view to);

struct DownloadLimits {
  std::size_t cap = kDownloadCap;
  long connect_timeout_seconds = kConnectTimeoutSeconds;
  long low_speed_bytes = kLowSpeedBytes;
  long low_speed_seconds = kLowSpeedSeconds;
};

// GET base_url() + path with a fresh client. Answers the body of a 2xx answer; any other status
// fails with "download failed (HTTP <status_text>)", a transport failure (a stalled transfer
// included) with the client's message, a body over the cap with "The download is larger than
// <n> MiB". A redirect's body is never read. Memory stays under the cap whatever the server sends.
Result<std::string> download(std::string_view path, const DownloadLimits& limits = {});

// Writes bytes to path through a new temporary file in the same folder ("<stem>.XXXXXX.part"),
// flushed to disk and renamed over path, so readers see the old file or the whole new one. The
// folder must exist. On failure the temporary file is removed and path is untouched.
Status write_file_replacing(const std::filesystem::path& path, std::string_view bytes);

// Creates a folder with its missing parents; the error text is the operating system's.
Status make_folder(const std::filesystem::path& dir);

// Installs a checked pack image as the year's pack file (its folder made as needed). The file
// installed before, if any, first becomes the year's previous pack (previous_pack_path), in place
// of an older one; then the image replaces it as write_file_replacing does, so readers see the
// old pack or the whole new one.
Status install_pack_image(AppState& state, std::uint16_t year, std::string_view image);

// For each year in order: keeps an installed pack that loads (opening it when no year pack is
// open), else downloads it, checks it, installs it and opens it. The first failure ends the run.
Status install_missing_packs(AppState& state, const std::vector<std::uint16_t>& years);

// A systems guide slug: not empty, only "a"-"z", "0"-"9" and "-".
bool valid_guide_slug(std::string_view slug);

// data_dir / "guides" / (slug + ".pdf")
std::filesystem::path guide_path(const AppState& state, std::string_view slug);

// The cached guide's path as {"path": ...}, downloading it first when it is not cached yet.
Result<Json> systems_guide(AppState& state, std::string_view slug);

}  // namespace tw
