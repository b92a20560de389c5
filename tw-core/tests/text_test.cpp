/*
 * Checks the text helpers on fixed inputs: hex digits, percent coding in both directions, UTF-8
 * reading forwards and backwards, character counting and trimming. Most tests walk a table of rows
 * and stream the row's input or reason into the failure message. They use EXPECT, not ASSERT, so
 * one bad row does not hide the rows after it. Many rows hold malformed input, because the helpers
 * must give a defined result for any bytes, not just for well-formed text.
 */
#include "tw/text.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

TEST(Text, HexDigitsInEitherCaseAndNothingElse) {
  struct Case {
    char c;
    // -1 marks a character that is no hex digit, since 0 is itself a digit's value.
    int want;
    const char* why;
  } cases[] = {
      {'0', 0, "first digit"},   {'9', 9, "last digit"},    {'a', 10, "lower case"},
      {'F', 15, "upper case"},   {'g', -1, "past f"},       {'G', -1, "past F"},
      {'/', -1, "just below 0"}, {':', -1, "just above 9"}, {'\0', -1, "NUL"},
  };
  for (const auto& c : cases) EXPECT_EQ(tw::hex_digit(c.c), c.want) << c.why;
}

// The lenient decoder never fails: a "%" without two hex digits after it is copied as it stands
// and reading goes on with the next byte.
TEST(Text, PercentDecodesTwoHexDigitsOnlyAndPlusStays) {
  struct Case {
    // Owning strings, so that the row with a decoded NUL can give its length (6); built from the
    // bare literal, the expected text would end at the NUL.
    std::string in, out;
  } cases[] = {
      {"%2FUsers%2Fme%2Fa%20b.txt", "/Users/me/a b.txt"},
      {"a+b.txt", "a+b.txt"},
      {"100%.txt", "100%.txt"},
      {"%zz", "%zz"},
      {"%", "%"},
      {"%4", "%4"},    // one digit at the end
      {"%%41", "%A"},  // the first "%" stays, the second starts an escape
      {"%c3%A9", "\xC3\xA9"},
      {"%FF", "\xFF"},
      {"x%00.txt", std::string("x\0.txt", 6)},
      {"%252F", "%2F"},  // decoded once only
  };
  for (const auto& c : cases) EXPECT_EQ(tw::percent_decode(c.in), c.out) << c.in;
}

// One bad escape refuses the whole text: "100%" and "%zz", which percent_decode returns unchanged,
// give nullopt here.
TEST(Text, StrictPercentDecodingRefusesAStrayPercent) {
  struct Case {
    std::string_view in;
    std::optional<std::string> out;
  } cases[] = {
      {"get%5Fpack", "get_pack"}, {"plain", "plain"},    {"100%", std::nullopt},
      {"%4", std::nullopt},       {"%zz", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(tw::percent_decode_strict(c.in), c.out) << c.in;
}

TEST(Text, HexAndPercentEncoding) {
  // The explicit length is needed because the first byte is NUL: a view made from the literal
  // alone would be empty.
  EXPECT_EQ(tw::hex_encode(std::string_view("\x00\x7f\xab\xff", 4)), "007fabff");
  EXPECT_EQ(tw::hex_encode(""), "");
  // True means "escape this byte". "%" has to be included for the round trip below: left bare, a
  // literal "%41" in the input would come back as "A". The unsigned parameter makes bytes from
  // 0x80 up compare above 0x7e.
  const auto outside_ascii = [](unsigned char c) { return c == '%' || c < 0x20 || c > 0x7e; };
  // Escapes use upper-case digits (%C3), while hex_encode writes lower case.
  EXPECT_EQ(tw::percent_encode("a b%\n\xc3\xa9", outside_ascii), "a b%25%0A%C3%A9");
  // What percent_encode writes, percent_decode reads back byte for byte.
  const std::string all = [] {
    std::string s;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end.
    for (int c = 0; c < 256; ++c) s += static_cast<char>(c);
    return s;
  }();
  EXPECT_EQ(tw::percent_decode(tw::percent_encode(all, outside_ascii)), all);
}

TEST(Text, ReadsTheUtf8CharacterBeforeAnOffset) {
  struct Case {
    std::string_view in;
    // Exclusive: the character sought ends just before this offset, so end 3 in the "three bytes"
    // row reads bytes 0 to 2 and ignores the "s".
    std::size_t end;
    char32_t cp;
    // On a failure this is 1 whatever the bytes are, so a caller walking backwards steps over one
    // byte at a time.
    std::size_t size;
    bool valid;
    const char* why;
  } cases[] = {
      {"ab", 2, U'b', 1, true, "ASCII"},
      {"a\xC3\xA9", 3, U'\u00E9', 2, true, "two bytes"},
      {"\xE2\x80\x99s", 3, U'\u2019', 3, true, "three bytes, text after"},
      {"\xF0\x9F\x8C\xB1", 4, U'\U0001F331', 4, true, "four bytes"},
      {"\xC3\xA9", 1, tw::kReplacement, 1, false, "ends inside a sequence"},
      {"a\xA9", 2, tw::kReplacement, 1, false, "a stray continuation byte"},
      {"\x80\x80\x80\x80", 4, tw::kReplacement, 1, false, "continuation bytes only"},
      {"\xC0\xAF", 2, tw::kReplacement, 1, false, "overlong form"},
  };
  for (const auto& c : cases) {
    const tw::Utf8Char ch = tw::read_utf8_before(c.in, c.end);
    EXPECT_EQ(ch.code_point, c.cp) << c.why;
    EXPECT_EQ(ch.size, c.size) << c.why;
    EXPECT_EQ(ch.valid, c.valid) << c.why;
  }
}

TEST(Text, ReadsOneUtf8CharacterOrTheRunThatIsNot) {
  struct Case {
    std::string_view in;
    char32_t cp;
    // For invalid input, the length of the run that could still have begun a character: E2 82
    // before "x" gives 2, but E0 80 gives 1, because 80 cannot follow E0.
    std::size_t size;
    // The code point alone cannot report an error: the bytes EF BF BD are a valid U+FFFD.
    bool valid;
    const char* why;
  } cases[] = {
      {"A", U'A', 1, true, "ASCII"},
      {std::string_view("\0x", 2), 0, 1, true, "NUL is a character"},
      {"\xC3\xA9x", U'é', 2, true, "two bytes"},
      {"\xC2\x80", 0x80, 2, true, "least two-byte value"},
      {"\xE2\x82\xAC", U'€', 3, true, "three bytes"},
      {"\xE0\xA0\x80", 0x800, 3, true, "least three-byte value"},
      {"\xED\x9F\xBF", 0xD7FF, 3, true, "just below the surrogates"},
      {"\xEE\x80\x80", 0xE000, 3, true, "just above the surrogates"},
      {"\xEF\xBF\xBD", 0xFFFD, 3, true, "a real replacement character"},
      {"\xF0\x9F\x98\x80", 0x1F600, 4, true, "four bytes"},
      {"\xF0\x90\x80\x80", 0x10000, 4, true, "least four-byte value"},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true, "greatest code point"},
      {"\xE2\x82", 0xFFFD, 2, false, "truncated at the end"},
      {"\xE2\x82x", 0xFFFD, 2, false, "truncated before ASCII, which is left to read"},
      {"\xF0\x9F\x98", 0xFFFD, 3, false, "three of four bytes"},
      {"\xC3\xC3\xA9", 0xFFFD, 1, false, "a lead byte cut short by another lead"},
      {"\x80", 0xFFFD, 1, false, "stray continuation byte"},
      {"\xFF", 0xFFFD, 1, false, "never in UTF-8"},
      {"\xC0\x80", 0xFFFD, 1, false, "overlong two bytes: C0 starts nothing"},
      {"\xC1\xBF", 0xFFFD, 1, false, "overlong two bytes: C1 starts nothing"},
      {"\xE0\x80\xA0", 0xFFFD, 1, false, "overlong three bytes"},
      {"\xF0\x8F\xBF\xBF", 0xFFFD, 1, false, "overlong four bytes"},
      {"\xED\xA0\x80", 0xFFFD, 1, false, "high surrogate half"},
      {"\xED\xBF\xBF", 0xFFFD, 1, false, "low surrogate half"},
      {"\xF4\x90\x80\x80", 0xFFFD, 1, false, "above U+10FFFF"},
      {"\xF5\x80\x80\x80", 0xFFFD, 1, false, "F5 starts nothing"},
  };
  for (const auto& c : cases) {
    const tw::Utf8Char ch = tw::read_utf8(c.in, 0);
    EXPECT_EQ(ch.code_point, c.cp) << c.why;
    EXPECT_EQ(ch.size, c.size) << c.why;
    EXPECT_EQ(ch.valid, c.valid) << c.why;
  }
}

TEST(Text, ReadsFromTheGivenOffset) {
  const std::string_view s = "a\xC3\xA9\xE2\x82";
  std::vector<std::size_t> sizes;
  std::vector<char32_t> points;
  // The offset moves by the size just read, 0, 1, 3, then 5; the loop ends only because a size is
  // never 0, even for the truncated tail.
  for (std::size_t at = 0; at < s.size();) {
    const tw::Utf8Char ch = tw::read_utf8(s, at);
    sizes.push_back(ch.size);
    points.push_back(ch.code_point);
    at += ch.size;
  }
  EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 2, 2}));
  EXPECT_EQ(points, (std::vector<char32_t>{U'a', U'é', 0xFFFD}));
}

TEST(Text, CountsEveryByteThatStartsACharacter) {
  struct Case {
    std::string_view in;
    // Counts the bytes that are not continuation bytes, without validating: a stray 80 adds
    // nothing here although read_utf8 gives it a size of 1, so the two can disagree on malformed
    // text.
    std::size_t want;
    const char* why;
  } cases[] = {
      {"", 0, "empty"},
      {"1234", 4, "ASCII"},
      {"\xC3\xA9t\xC3\xA9", 3, "two-byte characters count once"},
      {"\xF0\x9F\x98\x80", 1, "four bytes, one character"},
      {"\x80\x80", 0, "stray continuation bytes count for nothing"},
      {"\xFF\xFE", 2, "bytes that are never UTF-8 count one each"},
  };
  for (const auto& c : cases) EXPECT_EQ(tw::char_count(c.in), c.want) << c.why;
}

// White space is judged by whole decoded characters, not single bytes: C2 A0 is trimmed as U+00A0,
// while the A0 in the malformed C0 A0 stays.
TEST(Text, TrimsUnicodeWhiteSpaceOnly) {
  struct Case {
    std::string_view in;
    std::string_view want;
    const char* why;
  } cases[] = {
      {"", "", "empty"},
      {" \t\r\n\v\f", "", "nothing but ASCII white space"},
      {"  a b  ", "a b", "inner space stays"},
      {"\xC2\x85x\xC2\xA0", "x", "next line and no-break space"},
      {"\xE1\x9A\x80x\xE2\x80\x8A", "x", "ogham space mark, hair space"},
      {"\xE2\x80\xAFx\xE2\x81\x9F\xE3\x80\x80", "x",
       "narrow no-break, math and ideographic spaces"},
      {"\xE2\x80\x8Bx", "\xE2\x80\x8Bx", "a zero-width space is not white space"},
      {"\xC0\xA0x", "\xC0\xA0x", "an overlong space is not white space"},
      {" \xE2\x82 ", "\xE2\x82", "a truncated sequence stays whole"},
      {" \xFF", "\xFF", "an invalid byte at the end stays"},
  };
  for (const auto& c : cases) EXPECT_EQ(tw::trim_white_space(c.in), c.want) << c.why;
}
