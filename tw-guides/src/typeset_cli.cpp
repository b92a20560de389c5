/*
 * Typesets one main source together with extra files and writes the resulting PDF. The main text
 * and the extra files are read into memory first, each extra under a virtual name, and handed to
 * typeset in one call. The output is opened only after that call succeeds, so a failed run leaves
 * an earlier PDF untouched.
 */
#include "tw/typeset_cli.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tw/typeset.hpp"

namespace tw {

namespace fs = std::filesystem;

namespace {

bool read_file_into(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return bool(in) || in.eof();
}

// The virtual name of `file`: its path below `root`, else its file name.
std::string name_below(const fs::path& file, const fs::path& root) {
  std::error_code ec;
  fs::path rel = fs::relative(fs::absolute(file, ec), fs::absolute(root, ec), ec);
  // With root "docs", "docs/img/a.png" becomes "img/a.png", while "other/b.png" would be
  // "../other/b.png" and so becomes "b.png".
  if (ec || rel.empty() || *rel.begin() == "..") return file.filename().generic_string();
  return rel.generic_string();
}

}  // namespace

int run_typeset_cli(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  if (args.size() < 2) {
    std::fprintf(err, "usage: twpipe typeset <main.typ> <out.pdf> [file|dir|name=path ...]\n");
    return 2;
  }
  fs::path main_path = args[0];
  fs::path out_path = args[1];
  std::string main;
  if (!read_file_into(main_path, main)) {
    std::fprintf(err, "cannot read %s\n", main_path.c_str());
    return 1;
  }
  // A bare "main.typ" has an empty parent path, so "." gives the virtual names a directory to
  // start from.
  fs::path root = main_path.parent_path().empty() ? fs::path(".") : main_path.parent_path();

  std::vector<VirtualFile> files;
  auto add = [&](const std::string& name, const fs::path& path) {
    VirtualFile f{name, {}};
    if (!read_file_into(path, f.bytes)) {
      std::fprintf(err, "cannot read %s\n", path.c_str());
      return false;
    }
    files.push_back(std::move(f));
    return true;
  };
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::error_code ec;
    // An existing file whose own name holds "=" is taken as a file. Otherwise the first "="
    // splits, so the path may hold more.
    if (auto eq = arg.find('='); eq != std::string::npos && !fs::exists(arg, ec)) {
      if (!add(arg.substr(0, eq), arg.substr(eq + 1))) return 1;
    } else if (fs::is_directory(arg, ec)) {
      std::vector<fs::path> found;
      for (const auto& e : fs::recursive_directory_iterator(arg, ec))
        if (e.is_regular_file()) found.push_back(e.path());
      // Directory iteration has no fixed order; sorting gives typeset the same sequence each run.
      std::sort(found.begin(), found.end());
      for (const auto& p : found)
        if (fs::absolute(p) != fs::absolute(main_path) && !add(name_below(p, root), p)) return 1;
    } else if (!add(name_below(arg, root), arg)) {
      return 1;
    }
  }

  auto r = typeset(main, files);
  if (!r) {
    std::fprintf(err, "%s\n", r.error().message().c_str());
    return 1;
  }
  std::ofstream o(out_path, std::ios::binary | std::ios::trunc);
  o.write(r->pdf.data(), std::streamsize(r->pdf.size()));
  o.close();
  // Closing flushes the buffer, so this also catches a disk that fills at the end.
  if (!o) {
    std::fprintf(err, "cannot write %s\n", out_path.c_str());
    return 1;
  }
  std::fprintf(out, "wrote %s (%u pages)\n", out_path.c_str(), r->pages);
  return 0;
}

}  // namespace tw
