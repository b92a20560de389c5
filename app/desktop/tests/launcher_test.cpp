// The program people start hands the window to the window program beside it; when that is
// missing or is the same program again it says so and stops instead of starting itself in turn.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tw/testing/capture.hpp"
#include "fixture_pack.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kLauncher = fs::path(TW_BINARY_DIR) / "bin" / "tarnwick";

// The program's standard error and output together, with "\nexit-failure\n" on a failed exit.
std::string run(const fs::path& program) {
  return tw::testing::capture({"sh", "-c", "exec \"$0\" 2>&1", program.string()});
}

TEST(Launcher, WithoutAWindowProgramBesideItSaysWhatIsMissing) {
  struct Case {
    const char* why;
    bool window_is_a_copy;  // a copy of the launcher stands where the window program belongs
    const char* says;
  } cases[] = {
      {"nothing beside it", false, "cannot start "},
      {"itself beside it", true, "is not the window program"},
  };
  for (const auto& c : cases) {
    tw::testing::TempDir dir;
    fs::copy_file(kLauncher, dir.path / "tarnwick");
    if (c.window_is_a_copy) fs::copy_file(kLauncher, dir.path / "tarnwick-window");
    std::string out = run(dir.path / "tarnwick");
    EXPECT_NE(out.find(c.says), std::string::npos) << c.why << ": " << out;
    EXPECT_NE(out.find((dir.path / "tarnwick-window").string()), std::string::npos)
        << c.why << ": " << out;
    EXPECT_NE(out.find("exit-failure"), std::string::npos) << c.why;
  }
}

}  // namespace
