// The web interface compiled into the executable: a table of brotli-compressed files keyed by
// their path, served to the page with a content type and, for entry pages, the page policy.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

struct AssetRecord {
  const char* path;      // "/index.html"
  std::size_t offset;    // into the compressed blob
  std::size_t size;      // compressed size
  std::size_t raw_size;  // decompressed size
};

struct PageHashes {
  const char* page;    // "/index.html"
  const char* hashes;  // "'sha256-…' 'sha256-…'" (may be empty)
};

// One immutable table; records sorted by path (byte order).
class AssetTable {
 public:
  AssetTable(std::span<const AssetRecord> records, const unsigned char* blob,
             std::span<const PageHashes> hashes);

  // The table compiled into this executable.
  static const AssetTable& embedded();

  std::size_t size() const { return records_.size(); }
  std::span<const AssetRecord> records() const { return records_; }
  const AssetRecord* find(std::string_view path) const;
  // Decompressed bytes of one record; large entries are kept after the first request.
  std::shared_ptr<const std::string> bytes(const AssetRecord& rec) const;
  // Decompressed bytes, never cached.
  std::string decompress(const AssetRecord& rec) const;
  // The stored brotli bytes of one record, as they are.
  std::string_view stored(const AssetRecord& rec) const {
    return {reinterpret_cast<const char*>(blob_ + rec.offset), rec.size};
  }
  // The script hashes of an entry page ("" when it has none or is not an entry page).
  std::string_view page_hashes(std::string_view page) const;

 private:
  std::span<const AssetRecord> records_;
  const unsigned char* blob_;
  std::span<const PageHashes> hashes_;
};

struct ServedAsset {
  std::string path;                         // the table path that answered
  std::shared_ptr<const std::string> body;  // decompressed bytes (null when not asked for)
  std::string_view brotli;                  // the stored brotli bytes of the same file
  std::string content_type;
  std::optional<std::string> csp;  // set for entry pages
};

// The content type for a path's extension ("application/octet-stream" when unknown).
std::string_view content_type_for(std::string_view path);

// A request path made into a table path: query and fragment cut off, percent-escapes decoded,
// a leading "/" ensured.
std::string normalise_asset_path(std::string_view request_path);

// True for the pages that get the page policy ("/index.html", "/mobile.html", "/sim.html").
bool is_entry_page(std::string_view path);

}  // namespace tw
