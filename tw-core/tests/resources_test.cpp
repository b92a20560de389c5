#include "tw/resources.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

namespace fs = std::filesystem;

namespace {

// A fresh folder of this test's own, removed at the end.
struct Scratch {
  fs::path path;
  Scratch() {
    std::string templ = (fs::temp_directory_path() / "tw-res-XXXXXX").string();
    path = ::mkdtemp(templ.data());
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

}  // namespace

TEST(Resources, FoundInTheBuildTreeAndInTheInstalledLayout) {
  struct Case {
    const char* made;     // the folder that exists, under the scratch root
    const char* exe_dir;  // where the executable runs from
    const char* want;
    const char* why;
  } cases[] = {
      {"bin/resources", "bin", "bin/resources", "the build tree: beside the executable"},
      {"share/tarnwick", "bin", "share/tarnwick", "installed: <prefix>/bin"},
      {"share/tarnwick", "libexec/tarnwick", "share/tarnwick",
       "installed: the window program in libexec"},
      {"elsewhere", "bin", "bin/resources",
       "nothing found: beside the executable, to be reported missing"},
  };
  for (const auto& c : cases) {
    Scratch root;
    fs::create_directories(root.path / c.made);
    fs::create_directories(root.path / c.exe_dir);
    EXPECT_EQ(tw::resource_dir_from(root.path / c.exe_dir), root.path / c.want) << c.why;
  }
}
