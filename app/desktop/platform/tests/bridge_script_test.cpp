/*
 * Checks that values written into the page script stay inside their JavaScript string literals.
 * Each case searches the script for the exact escaped text, then checks that the placeholder it
 * replaces is gone.
 */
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
    // The searched text runs to the closing quote and comma, so a value that ended its literal
    // early would not be found.
    EXPECT_NE(script.find(c.field), std::string::npos) << c.why;
    EXPECT_EQ(script.find("API_BASE"), std::string::npos) << c.why;
  }
}

TEST(BridgeScript, TheRendererNameIsOneStringLiteralOrNull) {
  struct Case {
    std::optional<std::string> name;
    std::string literal;
    const char* why;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", "= \"llvmpipe (LLVM 15.0.6, 256 bits)\";", "plain name"},
      {"GPU\"; alert(1); \"", "= \"GPU\\\"; alert(1); \\\"\";", "quotes stay inside"},
      {std::nullopt, "= null;", "no name: the field is left out"},
  };
  for (const auto& c : cases) {
    std::string script = bridge_script("http://127.0.0.1:1", c.name);
    // The literal includes the semicolon, so a missing name has to appear as a bare null and not
    // as a quoted string.
    EXPECT_NE(script.find("const glRenderer " + c.literal), std::string::npos) << c.why;
    EXPECT_EQ(script.find("RENDERER_NAME"), std::string::npos) << c.why;
  }
}
