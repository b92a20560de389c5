// The application state every command receives: the data directory, the free pack, the one
// open pack behind its lock, and the last exported plan.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tw/error.hpp"
#include "tw/error_codes.hpp"
#include "tw/links.hpp"
#include "tw/sqlite.hpp"

namespace tw {

using Json = nlohmann::json;

struct OpenPack {
  Db conn;
  std::uint16_t year = 0;
  bool free = false;
  // The guide composer's country-wide medians of this pack, kept from the first guide on.
  std::optional<Json> guide_medians = std::nullopt;
  // Answers worked out once per open pack: packs are read-only, so they hold until another
  // pack replaces this one. Guarded by the pack lock like the connection.
  std::optional<std::vector<std::string>> county_columns{};
  std::map<std::string, std::shared_ptr<const std::string>, std::less<>> metric_texts{};
};

// The audio converter: the program and its whole argument list, where the arguments "{in}" and
// "{out}" stand for the input and output files. Started without a shell.
struct ConverterSetting {
  std::string program = "/usr/bin/ffmpeg";
  std::vector<std::string> args = {"-nostdin", "-hide_banner", "-loglevel", "error", "-y",  "-f",
                                   "wav",      "-i",           "{in}",      "-c:a",  "aac", "-b:a",
                                   "192k",     "-f",           "adts",      "{out}"};
  // The converter's time-out: this much for any input, plus timeout_per_mib for each MiB of it
  // (the converter runs at many times real time; a large recording may take its while, a small
  // one never holds anything for long).
  std::chrono::milliseconds timeout{20'000};
  std::chrono::milliseconds timeout_per_mib{1'000};
};

// Which pack is open, without its connection.
struct OpenPackName {
  bool open = false;
  std::uint16_t year = 0;
  bool free = false;
};

// Hands an absolute file path to the system's default application; the error is the opener's.
using FileOpener = std::function<Status(const std::string& path)>;

struct AppState {
  std::filesystem::path data_dir;
  std::optional<std::filesystem::path> free_pack;
  std::mutex pack_mutex;
  std::optional<OpenPack> pack;  // guarded by pack_mutex
  // The open pack's name, set with it under both locks: the Library's status takes only
  // open_name_mutex, so a pack query running to its deadline under the pack lock never holds it.
  std::mutex open_name_mutex;
  OpenPackName open_name;  // guarded by open_name_mutex
  std::mutex last_plan_mutex;
  std::optional<std::string> last_plan;  // guarded by last_plan_mutex
  links::LinkHosts link_hosts;           // the research-link sites, from the context
  std::mutex saved_paths_mutex;
  std::vector<std::string>
      saved_paths;       // chosen in save dialogs this run; guarded by saved_paths_mutex
  FileOpener open_file;  // set by the window; empty where no opener is wired
  ConverterSetting converter;
  std::string site_url = "https://tarnwick.app";  // the product's web address printed on plans

  AppState(std::filesystem::path data, std::optional<std::filesystem::path> free)
      : data_dir(std::move(data)), free_pack(std::move(free)) {}
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;
};

// data_dir / "packs" / "us-<year>.twpack"; touches no file.
std::filesystem::path pack_path(const AppState& state, std::uint16_t year);

// data_dir / "packs" / "us-<year>.twpack.previous": the pack file the last install of that year
// replaced, kept so that the Library can go back to it; touches no file.
std::filesystem::path previous_pack_path(const AppState& state, std::uint16_t year);

// Reads a whole file, or its first `limit` bytes when it is longer (so a caller that refuses
// texts over a size reads one byte more than it allows, never the whole file); the error carries
// the operating system's message.
Result<std::string> read_file(const std::filesystem::path& path,
                              std::size_t limit = static_cast<std::size_t>(-1));

// The answer for a year pack whose file cannot be read.
inline constexpr const char* kNotDownloadedText = "The pack isn't downloaded yet";

// Reads a pack file: only a regular file under kPackSizeCap, checked before a byte is read (a
// pipe, a device or a huge sparse file is refused at once). A failure to open or read it carries
// the operating system's message, under io_context when that is not empty.
Result<std::string> read_pack_file(const std::filesystem::path& path,
                                   const std::string& io_context);

// Makes conn, a loaded pack that passed its checks, the open pack: the pack open before is
// dropped under the pack lock, so every reader sees the one or the other whole.
void swap_in(AppState& state, Db conn, std::uint16_t year, bool free);

// Which pack is open; never waits for the pack lock.
OpenPackName open_pack_name(AppState& state);

// Loads the year pack and swaps it in; answers {"counts": {...}, "year": year}.
Result<Json> open_year(AppState& state, std::uint16_t year);

// Loads the bundled free pack and swaps it in.
Status open_free(AppState& state);

// Loads an image read-only, checks it (check_pack) and counts its three core tables, without
// touching the open pack: what every pack passes before it is swapped in or written anywhere.
Result<Json> load_and_count(std::string_view image, Db& out);

// The year in a pack's meta table: the text value of key "year" when it is an unsigned 16-bit
// decimal number (digits, an optional leading "+"), else 2026. Never fails.
std::uint16_t meta_year(sqlite3* db);

// Runs op with the open pack while holding the pack lock.
template <class F>
auto with_open_pack(AppState& state, F&& op) -> decltype(op(std::declval<OpenPack&>())) {
  std::lock_guard lock(state.pack_mutex);
  if (!state.pack) return Error("No data pack is open").coded(error_code::kNoPack);
  return op(*state.pack);
}

// Runs op with the open pack's connection while holding the pack lock.
template <class F>
auto with_pack(AppState& state, F&& op) -> decltype(op(static_cast<sqlite3*>(nullptr))) {
  return with_open_pack(state, [&op](OpenPack& pack) { return op(pack.conn.get()); });
}

// Opens a pack file as the open pack without installing it; the file passes the checks of every
// pack first, and a file that fails them leaves the open pack as it was.
Status open_pack_file(AppState& state, const std::filesystem::path& path);

// The answer when a year has no previous pack to go back to.
inline constexpr const char* kNoPreviousText =
    "There is no earlier pack of this year to go back to";

// Goes back to the year's previous pack: the previous file passes the checks of every pack, then
// trades places with the installed one (so that going back again returns to it) and is opened.
// Answers as open_year; a failure leaves both files and the open pack as they were.
Result<Json> restore_previous_pack(AppState& state, std::uint16_t year);

// Start-up: the 2026 pack when its file exists, else the free pack; a failure of the free
// pack is printed to err_out as "free pack unavailable: " + the whole chain. A 2026 file that
// is there but no pack is renamed aside with one line on err_out.
void open_first_pack(AppState& state, std::FILE* err_out);

}  // namespace tw
