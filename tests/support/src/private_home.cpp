// Every test process runs in a home of its own: before main, HOME and the XDG folders are pointed
// into a private temporary folder, so nothing a test writes, nor a library under it (GTK's list
// of recent files, WebKit's caches, the app's data folder, dconf), lands in the real ones. A
// test that needs other folders sets them itself (ScopedEnv); programs a test starts inherit
// these. The folder goes with everything in it when the process ends.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "tw/testing/temp_dir.hpp"

namespace {

class PrivateHome {
 public:
  PrivateHome() {
    namespace fs = std::filesystem;
    const fs::path& home = dir_.path;
    const struct {
      const char* name;
      fs::path path;
    } folders[] = {
        {"HOME", home},
        {"XDG_DATA_HOME", home / ".local" / "share"},
        {"XDG_CONFIG_HOME", home / ".config"},
        {"XDG_CACHE_HOME", home / ".cache"},
        {"XDG_STATE_HOME", home / ".local" / "state"},
        {"XDG_RUNTIME_DIR", home / "run"},
    };
    for (const auto& f : folders) {
      fs::create_directories(f.path);
      ::setenv(f.name, f.path.c_str(), 1);
    }
    // The runtime folder must be the user's alone.
    fs::permissions(home / "run", fs::perms::owner_all, fs::perm_options::replace);
  }

 private:
  tw::testing::TempDir dir_{"home"};
};

const PrivateHome kPrivateHome;

}  // namespace
