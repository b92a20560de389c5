// Where the files shipped beside the executable live.
#pragma once

#include <filesystem>

namespace tw {

// $TARNWICK_RESOURCES, else "resources" beside the running executable.
std::filesystem::path resource_dir();

}  // namespace tw
