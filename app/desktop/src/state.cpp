#include "tw/state.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tw/pack_check.hpp"

namespace tw {

std::filesystem::path pack_path(const AppState& state, std::uint16_t year) {
  return state.data_dir / "packs" / ("us-" + std::to_string(year) + ".twpack");
}

std::filesystem::path previous_pack_path(const AppState& state, std::uint16_t year) {
  auto path = pack_path(state, year);
  path += ".previous";
  return path;
}

Result<std::string> read_file(const std::filesystem::path& path, std::size_t limit) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return os_error(EISDIR);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    return os_error(errno);
  }
  std::string data;
  // One allocation of the whole size up front: growing by appends would copy a large pack
  // several times over into ever fresh memory.
  if (auto size = std::filesystem::file_size(path, ec); !ec) data.reserve(std::min(size, limit));
  char buf[1 << 16];
  size_t n;
  while (data.size() < limit &&
         (n = std::fread(buf, 1, std::min(sizeof buf, limit - data.size()), f)) > 0)
    data.append(buf, n);
  bool bad = std::ferror(f) != 0;
  int e = errno;
  std::fclose(f);
  if (bad) return os_error(e);
  return data;
}

namespace {

// Closes a descriptor at the end of a scope.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

Result<std::string> read_pack_file(const std::filesystem::path& path,
                                   const std::string& io_context) {
  auto io = [&](int e) {
    Error error = os_error(e);
    return io_context.empty() ? error : error.context(io_context);
  };
  // Non-blocking, so that a pipe at the path cannot stall the open; a regular file reads the
  // same either way.
  Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (f.fd < 0) return io(errno);
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) return io(errno);
  if (S_ISDIR(st.st_mode)) return io(EISDIR);
  if (!S_ISREG(st.st_mode)) return Error("The pack file is not a regular file");
  if (static_cast<std::uint64_t>(st.st_size) > kPackSizeCap) return Error(kPackTooLargeText);
  std::string data(static_cast<size_t>(st.st_size), '\0');
  size_t got = 0;
  while (got < data.size()) {
    ssize_t n = ::read(f.fd, data.data() + got, data.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return io(errno);
    if (n == 0) break;  // the file shrank while it was read
    got += static_cast<size_t>(n);
  }
  data.resize(got);
  return data;
}

Result<Json> load_and_count(std::string_view image, Db& out) {
  auto conn = connection_from_image(image, true);
  if (!conn) return conn.error();
  if (auto st = check_pack(conn->get()); !st) return st.error();
  Json counts = Json::object();
  for (PackTable table : {PackTable::States, PackTable::Counties, PackTable::Cities}) {
    auto n = count(conn->get(), table);
    if (!n) return n.error();
    counts[std::string(table_name(table))] = *n;
  }
  out = std::move(*conn);
  return counts;
}

void swap_in(AppState& state, Db conn, std::uint16_t year, bool free) {
  std::lock_guard lock(state.pack_mutex);
  state.pack.reset();
  state.pack = OpenPack{std::move(conn), year, free};
  std::lock_guard name_lock(state.open_name_mutex);
  state.open_name = OpenPackName{true, year, free};
}

OpenPackName open_pack_name(AppState& state) {
  std::lock_guard lock(state.open_name_mutex);
  return state.open_name;
}

namespace {

// Reads a pack file and opens its checked in-memory copy into `conn`, answering its counts; the
// file's bytes go when this returns, before the caller swaps the copy in.
Result<Json> load_pack_file(const std::filesystem::path& path, const std::string& io_context,
                            Db& conn) {
  auto image = read_pack_file(path, io_context);
  if (!image) return image.error();
  return load_and_count(*image, conn);
}

}  // namespace

Result<Json> open_year(AppState& state, std::uint16_t year) {
  Db conn;
  auto counts = load_pack_file(pack_path(state, year), kNotDownloadedText, conn);
  if (!counts) return counts.error();
  swap_in(state, std::move(conn), year, false);
  return Json{{"counts", *counts}, {"year", year}};
}

Result<Json> restore_previous_pack(AppState& state, std::uint16_t year) {
  const auto previous = previous_pack_path(state, year);
  const auto installed = pack_path(state, year);
  Db conn;
  auto counts = load_pack_file(previous, kNoPreviousText, conn);
  if (!counts) return counts.error();
  // One step for both names, so no moment lacks either file; with no installed file left there
  // is nothing to trade, and the previous one simply takes its place.
  if (::renameat2(AT_FDCWD, previous.c_str(), AT_FDCWD, installed.c_str(), RENAME_EXCHANGE) != 0) {
    if (errno != ENOENT || ::rename(previous.c_str(), installed.c_str()) != 0)
      return os_error(errno);
  }
  swap_in(state, std::move(conn), year, false);
  return Json{{"counts", *counts}, {"year", year}};
}

namespace {

// The decimal year of a meta value: digits with an optional leading "+", at most 65535.
std::optional<std::uint16_t> parse_u16(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  std::uint32_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<std::uint32_t>(c - '0');
    if (v > 65535) return std::nullopt;
  }
  return static_cast<std::uint16_t>(v);
}

}  // namespace

std::uint16_t meta_year(sqlite3* db) {
  auto stmt = prepare(db, "SELECT value FROM meta WHERE key = 'year'");
  if (!stmt) return 2026;
  if (sqlite3_step(stmt->get()) != SQLITE_ROW) return 2026;
  if (sqlite3_column_type(stmt->get(), 0) != SQLITE_TEXT) return 2026;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt->get(), 0));
  int len = sqlite3_column_bytes(stmt->get(), 0);
  return parse_u16(std::string_view(text, static_cast<size_t>(len))).value_or(2026);
}

Status open_pack_file(AppState& state, const std::filesystem::path& path) {
  Db conn;
  auto counts = load_pack_file(path, "", conn);
  if (!counts) return counts.error();
  const std::uint16_t year = meta_year(conn.get());
  swap_in(state, std::move(conn), year, false);
  return {};
}

Status open_free(AppState& state) {
  if (!state.free_pack) return Error("no free pack bundled");
  auto image = read_pack_file(*state.free_pack, "read " + state.free_pack->string());
  if (!image) return image.error();
  auto conn = connection_from_image(*image, true);
  if (!conn) return conn.error();
  image->clear();
  image->shrink_to_fit();
  std::uint16_t year = meta_year(conn->get());
  swap_in(state, std::move(*conn), year, true);
  return {};
}

namespace {

// Moves a pack that failed its checks out of the way under a name of its own, never over
// another file; answers the new path.
Result<std::filesystem::path> set_aside(const std::filesystem::path& path) {
  for (int i = 0; i < 100; ++i) {
    std::filesystem::path to = path;
    to += i == 0 ? ".damaged" : ".damaged-" + std::to_string(i);
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return to;
    if (errno != EEXIST) return os_error(errno);
  }
  return os_error(EEXIST);
}

}  // namespace

void open_first_pack(AppState& state, std::FILE* err_out) {
  std::error_code ec;
  auto p2026 = pack_path(state, 2026);
  if (std::filesystem::symlink_status(p2026, ec).type() != std::filesystem::file_type::not_found &&
      !ec) {
    auto opened = open_year(state, 2026);
    // A file that could not be read may be fine later; one that was read and is no pack is set
    // aside (kept for the user, never deleted), so that every later start is not refused again.
    if (!opened && err(opened.error()) != kNotDownloadedText) {
      auto moved = set_aside(p2026);
      std::string where =
          moved ? "moved to " + moved->filename().string() : "not moved: " + err(moved.error());
      std::fprintf(err_out, "damaged pack %s skipped (%s), %s\n", p2026.c_str(),
                   err(opened.error()).c_str(), where.c_str());
      std::fflush(err_out);
    }
  }
  {
    std::lock_guard lock(state.pack_mutex);
    if (state.pack) return;
  }
  auto st = open_free(state);
  if (!st) {
    std::fprintf(err_out, "free pack unavailable: %s\n", st.error().chain().c_str());
    std::fflush(err_out);
  }
}

}  // namespace tw
