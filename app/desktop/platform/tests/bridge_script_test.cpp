#include "../linux/bridge_script.hpp"

#include <gtest/gtest.h>

using tw::platform::bridge_script;

TEST(BridgeScript, TheServiceAddressIsOneStringLiteral) {
  struct Case {
    std::string base;
    std::string field;
    const char* why;
  } cases[] = {
      {"http://127.0.0.1:4123", "api: \"http://127.0.0.1:4123\",", "plain address"},
      {"https://x.test/\"+alert(1)+\"", "api: \"https://x.test/\\\"+alert(1)+\\\"\",",
       "quotes stay inside"},
      {"http://x.test/\\\n", "api: \"http://x.test/\\\\\\n\",", "backslash and line end escaped"},
      {std::string("http://x.test/\xff"), "api: \"http://x.test/\xef\xbf\xbd\",",
       "invalid UTF-8 replaced"},
  };
  for (const auto& c : cases) {
    std::string script = bridge_script(c.base);
    EXPECT_NE(script.find(c.field), std::string::npos) << c.why;
    EXPECT_EQ(script.find("API_BASE"), std::string::npos) << c.why;
  }
}
