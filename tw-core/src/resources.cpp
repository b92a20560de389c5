#include "tw/resources.hpp"

#include <cstdlib>

namespace tw {

std::filesystem::path resource_dir() {
  const char* env = std::getenv("TARNWICK_RESOURCES");
  if (env != nullptr && *env != '\0') return std::filesystem::path(env);
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::path("resources");
  return exe.parent_path() / "resources";
}

}  // namespace tw
