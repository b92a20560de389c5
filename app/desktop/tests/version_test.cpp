// One version: the service client's User-Agent and the context say the version CMake writes from
// project(VERSION), which it reads from the interface's package.json.
#include <gtest/gtest.h>

#include <string>

#include "tw/context.hpp"
#include "tw/service_client.hpp"
#include "tw/version.hpp"
#include "tw/state.hpp"

namespace tw {
namespace {

TEST(Version, UserAgentAndContextAgree) {
  EXPECT_EQ(std::string(kUserAgent), std::string("TarnwickDesktop/") + kVersion);
  EXPECT_EQ(AppContext{}.version, kVersion);
}

}  // namespace
}  // namespace tw
