// The one reader of JSON text that comes from outside the program: command arguments and the
// JSON inside their strings, files handed to the command-line tool, the service's replies and
// records stored in a pack or on disk.
//
// How it fails: the size is checked before a byte is parsed, the nesting while parsing (the
// parser stops at the first level too deep, so neither memory nor any later recursive walk of the
// value grows with a hostile text). Each failure is our own sentence about the subject named by
// the caller ("The plan is nested too deeply."); malformed text names the line and column where
// reading stopped. The parser's own wording never reaches the user. No state is kept between
// calls; any thread may call it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "tw/error.hpp"

namespace tw {

struct JsonLimits {
  std::size_t max_bytes;  // longest text read; longer is refused unread
  int max_depth;          // most arrays and objects open at once; a scalar alone is depth 0
};

// A plan document: a real one is under 10 deep and under 1 MiB.
inline constexpr JsonLimits kPlanJsonLimits{std::size_t{2} << 20, 32};
// A command's JSON arguments: a whole plan travels inside one of their strings, escaped (each
// quote then takes two bytes), so twice the plan's limit; a larger body is refused before it is
// read.
inline constexpr JsonLimits kArgsJsonLimits{2 * kPlanJsonLimits.max_bytes, 64};
// A record stored by the program or a pack (a setting, a cached reply, a metadata value).
inline constexpr JsonLimits kRecordJsonLimits{std::size_t{4} << 20, 64};

namespace json_error {
// The stable codes of the three failures (the texts may be reworded).
inline constexpr const char* kTooLarge = "json_too_large";
inline constexpr const char* kTooDeep = "json_too_deep";
inline constexpr const char* kInvalid = "json_invalid";
}  // namespace json_error

// Where reading stopped in a text: 1-based line, 1-based column in bytes.
struct TextPlace {
  std::size_t line = 1;
  std::size_t column = 1;
};
TextPlace place_of(std::string_view text, std::size_t offset);

// The value of `text`, or one of:
//   "<Subject> is larger than <n> MiB."         (json_too_large)
//   "<Subject> is nested too deeply."           (json_too_deep)
//   "<Subject> is not valid JSON (line L, column C)."   (json_invalid)
// `subject` starts with a capital: "The plan", "The arguments".
Result<nlohmann::json> read_json(std::string_view text, const JsonLimits& limits,
                                 std::string_view subject);

}  // namespace tw
