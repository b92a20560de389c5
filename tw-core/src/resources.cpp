/*
 * Picks the folder that holds the program's resources. A non-empty TARNWICK_RESOURCES is taken
 * unchecked; otherwise the target of /proc/self/exe leads to the folders tried around it.
 */
#include "tw/resources.hpp"

#include <array>
#include <cstdlib>

namespace tw {

namespace fs = std::filesystem;

fs::path resource_dir_from(const fs::path& exe_dir) {
  const std::array<fs::path, 3> candidates = {
      exe_dir / "resources",                                       // the build tree
      exe_dir.parent_path() / "share" / "tarnwick",                // <prefix>/bin
      exe_dir.parent_path().parent_path() / "share" / "tarnwick",  // <prefix>/libexec/tarnwick
  };
  for (const auto& dir : candidates) {
    // With an error_code a failed lookup answers false instead of throwing, so the next candidate
    // is tried.
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return dir;
  }
  // May name a folder that does not exist.
  return candidates.front();
}

std::optional<fs::path> running_executable() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return exe;
}

fs::path resource_dir() {
  const char* env = std::getenv("TARNWICK_RESOURCES");
  if (env != nullptr && *env != '\0') return fs::path(env);
  auto exe = running_executable();
  if (!exe) return fs::path("resources");
  return resource_dir_from(exe->parent_path());
}

}  // namespace tw
