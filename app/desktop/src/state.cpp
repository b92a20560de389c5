#include "tw/state.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace tw {

std::filesystem::path pack_path(const AppState& state, std::uint16_t year) {
  return state.data_dir / "packs" / ("us-" + std::to_string(year) + ".twpack");
}

Result<std::string> read_file(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return Error("Is a directory (os error 21)");
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    int e = errno;
    return Error(std::string(std::strerror(e)) + " (os error " + std::to_string(e) + ")");
  }
  std::string data;
  // One allocation of the whole size up front: growing by appends would copy a large pack
  // several times over into ever fresh memory.
  if (auto size = std::filesystem::file_size(path, ec); !ec) data.reserve(size);
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
  bool bad = std::ferror(f) != 0;
  int e = errno;
  std::fclose(f);
  if (bad) return Error(std::string(std::strerror(e)) + " (os error " + std::to_string(e) + ")");
  return data;
}

Result<Json> load_and_count(std::string_view image, Db& out) {
  auto conn = connection_from_image(image, true);
  if (!conn) return conn.error();
  Json counts = Json::object();
  for (const char* table : {"states", "counties", "cities"}) {
    auto n = count(conn->get(), table);
    if (!n) return n.error();
    counts[table] = *n;
  }
  out = std::move(*conn);
  return counts;
}

Result<Json> open_year(AppState& state, std::uint16_t year) {
  auto image = read_file(pack_path(state, year));
  if (!image) return image.error().context("The pack isn't downloaded yet");
  Db conn;
  auto counts = load_and_count(*image, conn);
  if (!counts) return counts.error();
  image->clear();
  image->shrink_to_fit();
  {
    std::lock_guard lock(state.pack_mutex);
    state.pack.reset();
    state.pack = OpenPack{std::move(conn), year, false};
  }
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
  auto image = read_file(path);
  if (!image) return image.error();
  Db conn;
  auto counts = load_and_count(*image, conn);
  if (!counts) return counts.error();
  image->clear();
  image->shrink_to_fit();
  const std::uint16_t year = meta_year(conn.get());
  std::lock_guard lock(state.pack_mutex);
  state.pack.reset();
  state.pack = OpenPack{std::move(conn), year, false};
  return {};
}

Status open_free(AppState& state) {
  if (!state.free_pack) return Error("no free pack bundled");
  auto image = read_file(*state.free_pack);
  if (!image) return image.error().context("read " + state.free_pack->string());
  auto conn = connection_from_image(*image, true);
  if (!conn) return conn.error();
  image->clear();
  image->shrink_to_fit();
  std::uint16_t year = meta_year(conn->get());
  std::lock_guard lock(state.pack_mutex);
  state.pack.reset();
  state.pack = OpenPack{std::move(*conn), year, true};
  return {};
}

void open_first_pack(AppState& state, std::FILE* err_out) {
  std::error_code ec;
  auto p2026 = pack_path(state, 2026);
  if (std::filesystem::status(p2026, ec).type() != std::filesystem::file_type::not_found && !ec) {
    (void)open_year(state, 2026);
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
