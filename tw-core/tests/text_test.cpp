#include "tw/text.hpp"

#include <gtest/gtest.h>

TEST(Text, HexDigitsInEitherCaseAndNothingElse) {
  struct Case {
    char c;
    int want;
    const char* why;
  } cases[] = {
      {'0', 0, "first digit"},   {'9', 9, "last digit"},    {'a', 10, "lower case"},
      {'F', 15, "upper case"},   {'g', -1, "past f"},       {'G', -1, "past F"},
      {'/', -1, "just below 0"}, {':', -1, "just above 9"}, {'\0', -1, "NUL"},
  };
  for (const auto& c : cases) EXPECT_EQ(tw::hex_digit(c.c), c.want) << c.why;
}
