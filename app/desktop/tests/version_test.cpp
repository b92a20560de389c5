// One version: the interface's package.json and the service client's User-Agent say the version
// CMake writes from project(VERSION).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tw/context.hpp"
#include "tw/service_client.hpp"
#include "tw/version.hpp"
#include "tw/state.hpp"

namespace tw {
namespace {

TEST(Version, PackageJsonUserAgentAndContextAgree) {
  std::ifstream in(std::string(TW_SOURCE_DIR) + "/app/ui/package.json");
  ASSERT_TRUE(in) << "app/ui/package.json not found";
  std::stringstream text;
  text << in.rdbuf();
  Json package = Json::parse(text.str());
  EXPECT_EQ(package.at("version").get<std::string>(), kVersion);
  EXPECT_EQ(std::string(kUserAgent), std::string("TarnwickDesktop/") + kVersion);
  EXPECT_EQ(AppContext{}.version, kVersion);
}

}  // namespace
}  // namespace tw
