// Where the files shipped with the program live.
#pragma once

#include <filesystem>
#include <optional>

namespace tw {

// $TARNWICK_RESOURCES; else "resources" beside the running executable (the build tree); else the
// installed layout's <prefix>/share/tarnwick, seen from <prefix>/bin or <prefix>/libexec/tarnwick.
// When none of them exists, the folder beside the executable: what is missing there is reported
// by whoever opens a file in it.
std::filesystem::path resource_dir();

// The running program's own file (symbolic links resolved); nothing where /proc cannot say.
std::optional<std::filesystem::path> running_executable();

// The installed layout from an executable's folder: the first existing of the candidates above
// (the environment aside); the folder beside the executable when none exists.
std::filesystem::path resource_dir_from(const std::filesystem::path& exe_dir);

}  // namespace tw
