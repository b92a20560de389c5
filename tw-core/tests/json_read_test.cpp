/*
 * Tests read_json against its two limits, size and depth, and against malformed text. Accepted
 * texts must give the same value as nlohmann's own parser; refused ones must give a fixed message
 * and code, built from the name the caller passes in. The place named in a syntax error is also
 * compared with the one in the library's exception.
 */
#include "tw/json_read.hpp"

#include <gtest/gtest.h>

#include <regex>

namespace tw {
namespace {

// At most 64 bytes and three open levels, small enough for the tables below to sit exactly on each
// limit and one step past it.
constexpr JsonLimits kSmall{64, 3};

TEST(ReadJson, ReadsTextWithinTheLimits) {
  struct Case {
    const char* why;
    std::string text;
  } cases[] = {
      {"a scalar is depth 0", "42"},
      {"exactly as deep as allowed", "[[[1]]]"},
      {"objects and arrays count alike", R"({"a":[{"b":1}]})"},
      {"brackets inside strings are text", R"(["[[[[[[[[", "{{{{{{"])"},
      {"closing levels frees them for siblings", "[[[1]],[[2]],[[3]]]"},
      {"exactly the size cap", std::string(62, ' ') + "[]"},
  };
  for (const auto& c : cases) {
    auto v = read_json(c.text, kSmall, "The plan");
    ASSERT_TRUE(v.ok()) << c.why << ": " << v.error().message();
    EXPECT_EQ(*v, nlohmann::json::parse(c.text)) << c.why;
  }
}

// The sixty open brackets stay under the 64-byte cap and are never closed, so depth must be
// reported before the missing ends. Sixty-three spaces and two brackets make 65 bytes, one too
// many. Columns count from 1 and, for a text cut short, point just past its end: the nine
// characters of the unfinished title object give column 10.
TEST(ReadJson, RefusesWithOurOwnWordsAndCode) {
  struct Case {
    const char* why;
    std::string text;
    std::string message;
    std::string code;
  } cases[] = {
      {"one level too deep", "[[[[1]]]]", "The plan is nested too deeply.", json_error::kTooDeep},
      {"too deep inside an object", R"({"a":{"b":{"c":{}}}})", "The plan is nested too deeply.",
       json_error::kTooDeep},
      {"too deep and unclosed", std::string(60, '['), "The plan is nested too deeply.",
       json_error::kTooDeep},
      {"one byte over the cap", std::string(63, ' ') + "[]", "The plan is larger than 64 bytes.",
       json_error::kTooLarge},
      {"cut short", R"({"title":)", "The plan is not valid JSON (line 1, column 10).",
       json_error::kInvalid},
      {"a bad literal on line 2", "[1,\n  tru]", "The plan is not valid JSON (line 2, column 6).",
       json_error::kInvalid},
      {"trailing text", "[1] x", "The plan is not valid JSON (line 1, column 5).",
       json_error::kInvalid},
      {"empty", "", "The plan is not valid JSON (line 1, column 1).", json_error::kInvalid},
  };
  for (const auto& c : cases) {
    auto v = read_json(c.text, kSmall, "The plan");
    ASSERT_FALSE(v.ok()) << c.why;
    EXPECT_EQ(v.error().message(), c.message) << c.why;
    EXPECT_EQ(v.error().code(), c.code) << c.why;
  }
}

// Our place agrees with the one the library's own message names, wherever reading stops.
TEST(ReadJson, NamesTheSamePlaceAsTheLibrary) {
  // Each text is broken in its own way, some across several lines, so that both the line and the
  // column count are exercised.
  const std::string texts[] = {"{\"a\":", "[1,2,,]", "{\n\n  \"k\" 1}", "\"abc",
                               "[1]\n]",  "nul",     "{\"a\":1,}"};
  const std::regex place(R"(line (\d+), column (\d+))");
  for (const auto& t : texts) {
    std::string theirs;
    try {
      const auto parsed = nlohmann::json::parse(t);
      // Reached only if a sample is valid JSON after all, which would leave no library message to
      // compare with.
      ADD_FAILURE() << t << " parsed as " << parsed.dump();
    } catch (const nlohmann::json::parse_error& e) {
      theirs = e.what();
    }
    std::smatch m;
    ASSERT_TRUE(std::regex_search(theirs, m, place)) << t;
    auto v = read_json(t, kArgsJsonLimits, "The text");
    ASSERT_FALSE(v.ok()) << t;
    // Only the "line L, column C" part has to agree; the wording around it is ours.
    EXPECT_NE(v.error().message().find(m.str(0)), std::string::npos)
        << t << ": ours " << v.error().message() << ", theirs " << theirs;
  }
}

// A text of nothing but opening brackets stops at the limit: the hostile case costs no more than
// a shallow one, and nothing deep is left for a later recursive walk.
TEST(ReadJson, StopsAHugeNestingAtTheLimit) {
  const std::string deep(std::size_t{2} << 20, '[');
  auto v = read_json(deep, kPlanJsonLimits, "The plan");
  ASSERT_FALSE(v.ok());
  EXPECT_EQ(v.error().message(), "The plan is nested too deeply.");
  // The 30000 brackets are inside a string, so the outer text is one level deep and passes. Only
  // reading that string as JSON in its own right meets the depth limit.
  std::string deep_inside = R"({"planJson":")" + std::string(30000, '[') + R"("})";
  auto args = read_json(deep_inside, kArgsJsonLimits, "The arguments");
  ASSERT_TRUE(args.ok());
  auto plan = read_json((*args)["planJson"].get<std::string>(), kPlanJsonLimits, "The plan");
  ASSERT_FALSE(plan.ok());
  EXPECT_EQ(plan.error().code(), json_error::kTooDeep);
}

}  // namespace
}  // namespace tw
