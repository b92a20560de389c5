// Packs a built web interface into the asset table compiled into the executable.
//
//   assetpack <dist dir> <out.bin> <out.cpp>
//
// Every file is stored brotli-compressed under "/" + its path relative to <dist dir>. The blob
// holds the compressed entries back to back; the generated source embeds the blob with .incbin
// and lists the entries sorted by path. The SHA-256 hashes of the inline scripts of the entry
// pages go beside the table for the page policy. Outputs are rewritten only when the inputs
// changed, so an unchanged interface costs no recompile.
#include <brotli/encode.h>
#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool write_if_changed(const fs::path& p, const std::string& data) {
  std::error_code ec;
  if (fs::exists(p, ec) && fs::file_size(p, ec) == data.size() && read_all(p) == data) return false;
  fs::path tmp = p;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out) throw std::runtime_error("cannot write " + tmp.string());
  }
  fs::rename(tmp, p);
  return true;
}

bool already_compressed(const std::string& path) {
  static const char* exts[] = {".png", ".jpg", ".jpeg", ".webp",  ".gif",  ".mp4", ".webm", ".mp3",
                               ".m4a", ".aac", ".ogg",  ".woff2", ".woff", ".gz",  ".br",   ".zip"};
  std::string ext = fs::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
  for (const char* e : exts)
    if (ext == e) return true;
  return false;
}

std::string brotli(const std::string& in, int quality) {
  size_t out_size = BrotliEncoderMaxCompressedSize(in.size());
  if (out_size == 0) out_size = in.size() + 1024;
  std::string out(out_size, '\0');
  if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, in.size(),
                             reinterpret_cast<const uint8_t*>(in.data()), &out_size,
                             reinterpret_cast<uint8_t*>(out.data()))) {
    throw std::runtime_error("brotli failed");
  }
  out.resize(out_size);
  return out;
}

std::string sha256_b64(const std::string& data) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(data.data(), data.size(), md, &len, EVP_sha256(), nullptr);
  std::string b64(4 * ((len + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()), md, static_cast<int>(len));
  b64.resize(static_cast<size_t>(n));
  return b64;
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), ::tolower);
  return s;
}

// The contents of every <script> element without a src attribute.
std::vector<std::string> inline_scripts(const std::string& html) {
  std::vector<std::string> out;
  std::string low = lower(html);
  size_t pos = 0;
  while ((pos = low.find("<script", pos)) != std::string::npos) {
    size_t tag_end = low.find('>', pos);
    if (tag_end == std::string::npos) break;
    std::string tag = low.substr(pos, tag_end - pos);
    size_t close = low.find("</script", tag_end);
    if (close == std::string::npos) break;
    bool has_src = tag.find(" src=") != std::string::npos ||
                   tag.find("\tsrc=") != std::string::npos ||
                   tag.find("\nsrc=") != std::string::npos;
    if (!has_src) out.push_back(html.substr(tag_end + 1, close - tag_end - 1));
    pos = close;
  }
  return out;
}

std::string c_string(const std::string& s) {
  std::string o = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      o += '\\';
      o += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      o += buf;
    } else {
      o += static_cast<char>(c);
    }
  }
  return o + "\"";
}

struct Entry {
  std::string path;
  fs::path file;
  std::string compressed;
  size_t raw_size = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: assetpack <dist dir> <out.bin> <out.cpp>\n";
    return 2;
  }
  fs::path dist = argv[1], out_bin = argv[2], out_cpp = argv[3];
  std::vector<Entry> entries;
  std::ostringstream manifest;
  if (fs::is_directory(dist)) {
    for (const auto& de : fs::recursive_directory_iterator(dist)) {
      if (!de.is_regular_file()) continue;
      Entry e;
      e.path = "/" + fs::relative(de.path(), dist).generic_string();
      e.file = de.path();
      entries.push_back(std::move(e));
    }
  } else {
    std::cerr << "assetpack: warning: " << dist << " does not exist; the table is empty\n";
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.path < b.path; });
  for (const auto& e : entries) {
    manifest << e.path << ' ' << fs::file_size(e.file) << ' '
             << fs::last_write_time(e.file).time_since_epoch().count() << '\n';
  }
  fs::path stamp = out_bin;
  stamp += ".manifest";
  std::error_code ec;
  if (fs::exists(out_bin, ec) && fs::exists(out_cpp, ec) && fs::exists(stamp, ec) &&
      read_all(stamp) == manifest.str() + out_bin.string()) {
    return 0;
  }

  std::atomic<size_t> next{0};
  std::vector<std::thread> pool;
  unsigned n = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned t = 0; t < n; ++t) {
    pool.emplace_back([&] {
      for (size_t i; (i = next++) < entries.size();) {
        std::string raw = read_all(entries[i].file);
        entries[i].raw_size = raw.size();
        int quality = already_compressed(entries[i].path) ? 1 : (raw.size() > (4u << 20) ? 7 : 9);
        entries[i].compressed = brotli(raw, quality);
      }
    });
  }
  for (auto& t : pool) t.join();

  std::string blob;
  std::ostringstream cpp;
  cpp << "// Generated by assetpack from the built web interface. Do not edit.\n"
      << "#include \"tw/assets.hpp\"\n\n"
      << "__asm__(\".section .rodata.tw_assets,\\\"a\\\"\\n\"\n"
      << "        \".balign 16\\n\"\n"
      << "        \"tw_assets_blob:\\n\"\n"
      << "        \".incbin \\\"" << fs::absolute(out_bin).string() << "\\\"\\n\"\n"
      << "        \".byte 0\\n\"\n"
      << "        \".previous\\n\");\n"
      << "extern \"C\" const unsigned char tw_assets_blob[] __asm__(\"tw_assets_blob\");\n\n"
      << "namespace tw {\nnamespace {\n\nconst AssetRecord kRecords[] = {\n";
  for (const auto& e : entries) {
    cpp << "    {" << c_string(e.path) << ", " << blob.size() << "u, " << e.compressed.size()
        << "u, " << e.raw_size << "u},\n";
    blob += e.compressed;
  }
  if (entries.empty()) cpp << "    {\"\", 0u, 0u, 0u},\n";
  cpp << "};\n\nconst PageHashes kHashes[] = {\n";
  for (const char* page : {"/index.html", "/mobile.html", "/sim.html"}) {
    std::string hashes;
    for (const auto& e : entries) {
      if (e.path != page) continue;
      for (const auto& s : inline_scripts(read_all(e.file))) {
        if (!hashes.empty()) hashes += ' ';
        hashes += "'sha256-" + sha256_b64(s) + "'";
      }
    }
    cpp << "    {" << c_string(page) << ", " << c_string(hashes) << "},\n";
  }
  cpp << "};\n\n}  // namespace\n\n"
      << "const AssetTable& AssetTable::embedded() {\n"
      << "  static const AssetTable table(std::span<const AssetRecord>(kRecords, " << entries.size()
      << "u), tw_assets_blob, kHashes);\n"
      << "  return table;\n}\n\n}  // namespace tw\n";

  try {
    write_if_changed(out_bin, blob);
    write_if_changed(out_cpp, cpp.str());
    write_if_changed(stamp, manifest.str() + out_bin.string());
  } catch (const std::exception& ex) {
    std::cerr << "assetpack: " << ex.what() << "\n";
    return 1;
  }
  std::cerr << "assetpack: " << entries.size() << " files, " << blob.size()
            << " compressed bytes\n";
  return 0;
}
