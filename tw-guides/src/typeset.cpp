// typeset(): the caller's files, the fixed guide files, the optional dump, and the engine call.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "tw/typeset.hpp"
#include "tw/resources.hpp"
#include "typeset_failure.hpp"

namespace tw {

namespace fs = std::filesystem;

namespace {

// "<system text>: <path>", the text of a file that could not be read.
Error read_error(int e, const fs::path& path) {
  return Error(os_error(e).message() + ": " + path.string());
}

Result<std::string> read_whole(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return read_error(errno, path);
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      out.append(buf, std::size_t(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    int e = errno;
    ::close(fd);
    if (n < 0) return read_error(e, path);
    return out;
  }
}

// Writes `bytes` to `path`, replacing any file there; a symbolic link in its place is refused.
Status write_whole(const fs::path& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return os_error(errno);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      return os_error(e);
    }
    done += std::size_t(n);
  }
  if (::close(fd) != 0) return os_error(errno);
  return {};
}

// Writes every file of the run under `dir`, in order, creating parent directories.
Status dump(const fs::path& dir, const std::vector<const VirtualFile*>& files) {
  for (const auto* f : files) {
    fs::path target = dir / f->name;
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) return os_error(ec);
    auto st = write_whole(target, f->bytes);
    if (!st) return st;
  }
  return {};
}

Result<fs::path> find_node() {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr && *path != '\0' ? path : "/usr/local/bin:/usr/bin:/bin";
  std::stringstream ss(dirs);
  std::string dir;
  while (std::getline(ss, dir, ':')) {
    if (dir.empty() || dir[0] != '/') continue;
    fs::path candidate = fs::path(dir) / "node";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return Error("Node.js (node) was not found on the PATH");
}

}  // namespace

const std::vector<std::string>& system_picture_models() {
  static const std::vector<std::string> models = {
      "apple",      "beans",       "bed",       "beehives",  "blueberry",  "cattle", "cistern",
      "citrus",     "corn",        "ducks",     "earthship", "garlic",     "goats",  "grain",
      "greenhouse", "greens",      "hens",      "okra",      "oven",       "peach",  "pepper",
      "pigs",       "potato",      "rabbits",   "rampump",   "rootcellar", "sheep",  "solar400",
      "squash",     "sweetpotato", "tinyhouse", "tomato",    "wind",       "yurt"};
  return models;
}

Result<std::string> load_template(std::string_view name) {
  auto norm = normalise_virtual_name(name);
  if (!norm) return norm.error();
  auto text = read_whole(resource_dir() / "templates" / *norm);
  if (!text)
    return Error("template " + std::string(name) + " is missing: " + text.error().message());
  return text;
}

Result<std::string> normalise_virtual_name(std::string_view name) {
  auto refuse = [&] {
    return typesetting_failed("invalid file name \"" + std::string(name) + "\"");
  };
  if (name.empty() || name.find('\0') != std::string_view::npos || name.front() == '/')
    return refuse();
  std::string out;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part == "..") return refuse();
    if (!part.empty() && part != ".") {
      if (!out.empty()) out += '/';
      out += part;
    }
    start = end + 1;
  }
  if (out.empty()) return refuse();
  return out;
}

namespace {

// The folder of the guide's document module and chapters, which the main files import.
constexpr std::string_view kGuidePartsDir = "guide";

// The Typst files of the guide's folder under `dir`, as "guide/<name>.typ", sorted.
Result<std::vector<std::string>> guide_part_names(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir / kGuidePartsDir, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->path().extension() == ".typ")
      names.push_back(std::string(kGuidePartsDir) + "/" + it->path().filename().string());
  }
  if (ec) return typesetting_failed(os_error(ec).context("missing guide folder"));
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

Result<std::shared_ptr<const std::vector<VirtualFile>>> fixed_guide_files() {
  static std::mutex mutex;
  static std::shared_ptr<const std::vector<VirtualFile>> cached;
  std::lock_guard lock(mutex);
  if (cached) return cached;

  fs::path dir = resource_dir() / "templates";
  std::vector<std::string> names = {"atlas.typ",      "fit.typ",           "paper.jpg",
                                    "mark.svg",       "mark-cream.svg",    "systems-fit.json",
                                    "edition_us.typ", "edition_metric.typ"};
  for (const char* cc : {"ca", "au", "uk", "nz", "pt", "ie", "mx", "za", "it", "fr", "jp"})
    names.push_back(std::string("edition_") + cc + ".typ");
  for (const auto& m : system_picture_models()) names.push_back("systems/" + m + ".png");
  auto parts = guide_part_names(dir);
  if (!parts) return parts.error();
  names.insert(names.end(), parts->begin(), parts->end());
  auto files = std::make_shared<std::vector<VirtualFile>>();
  files->reserve(names.size());
  for (auto& name : names) {
    auto bytes = read_whole(dir / name);
    if (!bytes) return typesetting_failed(bytes.error().context("missing guide file"));
    files->push_back({std::move(name), std::move(*bytes)});
  }
  cached = std::move(files);
  return cached;
}

namespace {

// The line each face sets: figures, punctuation and the accents the guides print.
constexpr std::string_view kWarmUpLine = "Warm-up 0123456789 · “\\$12,400” — 3½ % é ñ ü";

// A Typst string literal of `text` (quotes and backslashes escaped).
std::string typst_string(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

bool ends_with(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

}  // namespace

std::string warm_up_main(std::string_view faces, const std::vector<VirtualFile>& fixed) {
  std::string main;
  // The modules that stand alone: those of a folder (the guide's chapters) need a job's data.json.
  for (const auto& f : fixed)
    if (ends_with(f.name, ".typ") && f.name.find('/') == std::string::npos)
      main += "#import " + typst_string(f.name) + "\n";
  main += "#set page(width: 12cm, height: auto, margin: 8pt)\n";
  std::size_t start = 0;
  while (start < faces.size()) {
    std::size_t end = faces.find('\n', start);
    if (end == std::string_view::npos) end = faces.size();
    std::string_view line = faces.substr(start, end - start);
    start = end + 1;
    // family, style, weight, stretch (per mille)
    std::vector<std::string_view> part;
    for (std::size_t at = 0; part.size() < 4;) {
      std::size_t tab = line.find('\t', at);
      part.push_back(line.substr(at, tab == std::string_view::npos ? line.npos : tab - at));
      if (tab == std::string_view::npos) break;
      at = tab + 1;
    }
    if (part.size() != 4) continue;
    int weight = std::atoi(std::string(part[2]).c_str());
    int stretch = std::atoi(std::string(part[3]).c_str());
    if (weight <= 0 || stretch <= 0) continue;
    main += "#text(font: " + typst_string(part[0]) + ", style: " + typst_string(part[1]) +
            ", weight: " + std::to_string(weight) + ", stretch: " + std::to_string(stretch / 10) +
            "%)[" + std::string(kWarmUpLine) + "]\n";
  }
  for (const auto& f : fixed) {
    if (ends_with(f.name, ".json"))
      main += "#let _ = json(" + typst_string(f.name) + ")\n";
    else if (ends_with(f.name, ".png") || ends_with(f.name, ".jpg") || ends_with(f.name, ".svg"))
      main += "#image(" + typst_string(f.name) + ", width: 1cm)\n";
  }
  return main;
}

Result<TypesetEngineConfig> TypesetEngineConfig::from_resources() {
  fs::path res = resource_dir();
  TypesetEngineConfig cfg;
  auto node = find_node();
  if (!node) return typesetting_failed(node.error());
  cfg.node = *node;
  cfg.script = res / "typeset" / "engine" / "typeset.mjs";
  cfg.fonts = res / "typeset" / "fonts";
  std::error_code ec;
  if (!fs::is_regular_file(cfg.script, ec))
    return typesetting_failed("the typesetting helper is not installed at " + cfg.script.string());
  if (!fs::is_directory(cfg.fonts, ec))
    return typesetting_failed("the fonts are not installed at " + cfg.fonts.string());
  return cfg;
}

Result<TypesetEngine*> default_typeset_engine() {
  static std::mutex mutex;
  // Kept for the life of the process: the helper ends when the process closes its connection.
  static TypesetEngine* engine = nullptr;
  std::lock_guard lock(mutex);
  if (engine != nullptr) return engine;
  auto cfg = TypesetEngineConfig::from_resources();
  if (!cfg) return cfg.error();
  engine = new TypesetEngine(std::move(*cfg));
  return engine;
}

Result<Rendered> typeset_with(TypesetEngine& engine, std::string_view main,
                              const std::vector<VirtualFile>& files, TypesetPriority priority) {
  // Bounded before anything else: a job's time and memory grow with what it is given.
  std::size_t size = main.size();
  for (const auto& f : files) size += f.name.size() + f.bytes.size();
  if (size > kTypesetInputCap) return Error(kTypesetTooLargeText);
  // The caller's names in normal form; pack data reaches them, so nothing may climb out.
  std::vector<VirtualFile> renamed;  // caller files whose name changes in normal form
  renamed.reserve(files.size());
  std::vector<const VirtualFile*> caller;
  caller.reserve(files.size());
  for (const auto& f : files) {
    auto name = normalise_virtual_name(f.name);
    if (!name) return name.error();
    if (*name == f.name) {
      caller.push_back(&f);
    } else {
      renamed.push_back({std::move(*name), f.bytes});
      caller.push_back(&renamed.back());
    }
  }
  auto fixed = fixed_guide_files();
  if (!fixed) return fixed.error();

  const char* dump_dir = std::getenv("TW_GUIDE_DUMP");
  if (dump_dir != nullptr && *dump_dir != '\0') {
    VirtualFile main_file{"main.typ", std::string(main)};
    std::vector<const VirtualFile*> order = caller;
    order.push_back(&main_file);
    for (const auto& f : **fixed) order.push_back(&f);
    auto st = dump(fs::path(dump_dir), order);
    if (!st) return st.error();
  }

  // Lookup order: the caller's files, then the fixed files; a later file replaces an earlier
  // one of the same name, so a caller's file can never stand in for a fixed one.
  std::map<std::string_view, std::size_t> slot;
  std::vector<const VirtualFile*> order;
  auto add = [&](const VirtualFile* f) {
    auto [it, fresh] = slot.try_emplace(f->name, order.size());
    if (fresh)
      order.push_back(f);
    else
      order[it->second] = f;
  };
  for (const auto* f : caller) add(f);
  for (const auto& f : **fixed) add(&f);
  return engine.run(main, order, priority);
}

Result<Rendered> typeset(std::string_view main, const std::vector<VirtualFile>& files,
                         TypesetPriority priority) {
  auto engine = default_typeset_engine();
  if (!engine) return engine.error();
  return typeset_with(**engine, main, files, priority);
}

}  // namespace tw
