/*
 * Looks up files in a table of Brotli streams, decompresses them on request, and works out content
 * types and normalised paths. A lookup returns a pointer into the record array, and that pointer
 * then goes to bytes, which shares larger results through one process-wide cache. The cache is
 * keyed by record address, so the records must stay in place for as long as they can be requested.
 */
#include "tw/assets.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>

#include "tw/text.hpp"

namespace tw {

AssetTable::AssetTable(std::span<const AssetRecord> records, const unsigned char* blob,
                       std::span<const PageHashes> hashes)
    : records_(records), blob_(blob), hashes_(hashes) {}

// Binary search: the records must be sorted by path in byte order, or existing entries are missed.
const AssetRecord* AssetTable::find(std::string_view path) const {
  auto it = std::lower_bound(
      records_.begin(), records_.end(), path,
      [](const AssetRecord& r, std::string_view p) { return std::string_view(r.path) < p; });
  // lower_bound gives the first path not less than the one asked for: "/b" among "/a" and "/c"
  // lands on "/c", so equality still has to be checked.
  if (it == records_.end() || std::string_view(it->path) != path) return nullptr;
  return &*it;
}

namespace {

// Entries at least this large stay decompressed after their first request, up to kCacheBudget.
constexpr std::size_t kCacheMin = std::size_t{256} * 1024;
constexpr std::size_t kCacheBudget = std::size_t{192} * 1024 * 1024;

struct Cache {
  std::mutex mu;
  std::map<const AssetRecord*, std::shared_ptr<const std::string>> items;
  // Insertion order, oldest first. A hit does not move its entry, so eviction is first in, first
  // out.
  std::deque<const AssetRecord*> order;
  // Sum of raw_size over items; it must change together with items and order, under mu.
  std::size_t bytes = 0;
};

Cache& cache() {
  static Cache c;
  return c;
}

}  // namespace

std::shared_ptr<const std::string> AssetTable::bytes(const AssetRecord& rec) const {
  // An entry larger than the whole budget is not cached, since it would push out everything,
  // itself included.
  bool cacheable = rec.raw_size >= kCacheMin && rec.raw_size <= kCacheBudget;
  Cache& c = cache();
  if (cacheable) {
    std::lock_guard lock(c.mu);
    auto it = c.items.find(&rec);
    if (it != c.items.end()) return it->second;
  }
  // Runs outside the lock so that a slow decode does not block other requests. Two threads may
  // decode the same record; the first to insert wins and the other returns that copy.
  auto out = std::make_shared<const std::string>(decompress(rec));
  if (cacheable) {
    std::lock_guard lock(c.mu);
    auto [it, inserted] = c.items.emplace(&rec, out);
    if (inserted) {
      c.order.push_back(&rec);
      c.bytes += rec.raw_size;
      // With 190 MiB held, adding 10 MiB makes 200, so the oldest entries go until at most 192
      // remain. The new entry is last and fits the budget alone, so it survives and the iterator
      // stays valid. Callers holding an evicted string keep it alive.
      while (c.bytes > kCacheBudget && !c.order.empty()) {
        const AssetRecord* old = c.order.front();
        c.order.pop_front();
        c.bytes -= old->raw_size;
        c.items.erase(old);
      }
    }
    return it->second;
  }
  return out;
}

std::string AssetTable::decompress(const AssetRecord& rec) const {
  std::string out(rec.raw_size, '\0');
  // Passed in as the room available and returned as the bytes written, which exposes a stream
  // shorter than raw_size.
  std::size_t decoded = rec.raw_size;
  auto rc = BrotliDecoderDecompress(rec.size, blob_ + rec.offset, &decoded,
                                    reinterpret_cast<uint8_t*>(out.data()));
  // The table is generated at build time; a stream that does not decode is a broken build.
  if (rc != BROTLI_DECODER_RESULT_SUCCESS || decoded != rec.raw_size)
    throw std::logic_error(std::string("corrupt asset ") + rec.path);
  return out;
}

std::string_view AssetTable::page_hashes(std::string_view page) const {
  for (const auto& h : hashes_)
    if (page == h.page) return h.hashes;
  return {};
}

std::string_view content_type_for(std::string_view path) {
  static const std::pair<std::string_view, std::string_view> types[] = {
      {".html", "text/html"},
      {".htm", "text/html"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".css", "text/css"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".webp", "image/webp"},
      {".gif", "image/gif"},
      {".ico", "image/x-icon"},
      {".wasm", "application/wasm"},
      {".glb", "model/gltf-binary"},
      {".gltf", "model/gltf+json"},
      {".bin", "application/octet-stream"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".ttf", "font/ttf"},
      {".otf", "font/otf"},
      {".mp4", "video/mp4"},
      {".webm", "video/webm"},
      {".mp3", "audio/mpeg"},
      {".m4a", "audio/mp4"},
      {".wav", "audio/wav"},
      {".ogg", "audio/ogg"},
      {".txt", "text/plain"},
      {".md", "text/markdown"},
      {".csv", "text/csv"},
      {".pdf", "application/pdf"},
      {".xml", "application/xml"},
      {".topojson", "application/json"},
      {".laz", "application/octet-stream"},
  };
  auto slash = path.rfind('/');
  auto dot = path.rfind('.');
  // A dot before the last slash belongs to a directory: "/v1.2/readme" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return "application/octet-stream";
  std::string ext(path.substr(dot));
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [e, t] : types)
    if (ext == e) return t;
  return "application/octet-stream";
}

std::string normalise_asset_path(std::string_view p) {
  // Cut before decoding, so a '?' or '#' produced by percent_decode stays in the path.
  auto cut = p.find_first_of("?#");
  if (cut != std::string_view::npos) p = p.substr(0, cut);
  std::string out;
  out.reserve(p.size() + 1);
  if (p.empty() || p.front() != '/') out += '/';
  out += percent_decode(p);
  return out;
}

bool is_entry_page(std::string_view path) {
  return path == "/index.html" || path == "/mobile.html" || path == "/sim.html";
}

}  // namespace tw
