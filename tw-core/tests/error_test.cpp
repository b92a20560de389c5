#include "tw/error.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <system_error>

namespace tw {
namespace {

TEST(OsError, SaysTheSystemTextAndTheNumber) {
  struct Case {
    int e;
    const char* want;
  } cases[] = {
      {ENOENT, "No such file or directory (os error 2)"},
      {EISDIR, "Is a directory (os error 21)"},
      {EACCES, "Permission denied (os error 13)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(os_error(c.e).message(), c.want);
    // The file system calls' error codes read the same as the errno they carry.
    EXPECT_EQ(os_error(std::error_code(c.e, std::generic_category())).message(), c.want);
    EXPECT_TRUE(os_error(c.e).causes().empty());
  }
}

}  // namespace
}  // namespace tw
