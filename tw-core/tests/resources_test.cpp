/*
 * Checks resource_dir_from on real folders under a scratch root, one layout per row, including the
 * fallback when no candidate exists. The environment variable and the running executable play no
 * part.
 */
#include "tw/resources.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "tw/testing/temp_dir.hpp"

namespace fs = std::filesystem;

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
    // Each row gets its own root, so a folder made for one layout cannot satisfy the next.
    tw::testing::TempDir root("res");
    fs::create_directories(root.path / c.made);
    // Makes the executable's folder too, though only its path is passed on.
    fs::create_directories(root.path / c.exe_dir);
    EXPECT_EQ(tw::resource_dir_from(root.path / c.exe_dir), root.path / c.want) << c.why;
  }
}
