/*
 * Reads a JSON text in one pass: read_json checks the size, then lets the library's event parser
 * drive BoundedSax, which passes events on to the library's tree builder while counting open
 * containers. The handler also records why it stopped, and read_json turns that record into a
 * coded error or returns the finished value. For malformed text, place_of turns the parser's
 * position into a line and column.
 */
#include "tw/json_read.hpp"

#include <algorithm>

namespace tw {

namespace {

using Json = nlohmann::json;
using DomParser = nlohmann::detail::json_sax_dom_parser<Json>;

// Builds the value through the library's own tree builder, counting open arrays and objects on
// the way in. Returning false from a callback stops the parser at once, before the next level is
// allocated.
class BoundedSax {
 public:
  // The builder writes straight into root, so root must outlive this object.
  BoundedSax(Json& root, int max_depth) : dom_(root, /*allow_exceptions=*/false), max_(max_depth) {}

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& s) {
    return dom_.number_float(v, s);
  }
  bool string(Json::string_t& v) { return dom_.string(v); }
  bool binary(Json::binary_t& v) { return dom_.binary(v); }
  bool key(Json::string_t& v) { return dom_.key(v); }
  bool start_object(std::size_t n) { return enter() && dom_.start_object(n); }
  bool end_object() {
    // Closing lowers the count, so siblings don't add up: [[],[]] reaches depth 2, not 3.
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return enter() && dom_.start_array(n); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  // Also reached for a number too large for a double, such as 1e999.
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
    malformed_at_ = position;
    return false;
  }

  bool too_deep() const { return too_deep_; }
  // The parser's count of characters read when it gave up, or npos.
  std::size_t malformed_at() const { return malformed_at_; }

 private:
  // With max_ 32 the 32nd open container passes and the 33rd fails; the && in the callers then
  // skips the builder.
  bool enter() {
    if (++depth_ <= max_) return true;
    too_deep_ = true;
    return false;
  }

  DomParser dom_;
  int max_;
  int depth_ = 0;
  bool too_deep_ = false;
  std::size_t malformed_at_ = std::string::npos;
};

// Uses the largest unit that divides evenly: 3072 gives "3 KiB", 1536 gives "1536 bytes".
std::string size_text(std::size_t bytes) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  constexpr std::size_t kKiB = std::size_t{1} << 10;
  if (bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

TextPlace place_of(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  TextPlace p;
  const std::string_view before = text.substr(0, offset);
  const std::size_t last_newline = before.rfind('\n');
  p.line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  p.column = last_newline == std::string_view::npos ? offset + 1 : offset - last_newline;
  return p;
}

Result<Json> read_json(std::string_view text, const JsonLimits& limits, std::string_view subject) {
  const std::string who(subject);
  if (text.size() > limits.max_bytes) {
    return Error(who + " is larger than " + size_text(limits.max_bytes) + ".")
        .coded(json_error::kTooLarge);
  }
  Json value;
  BoundedSax sax(value, limits.max_depth);
  const bool ok = Json::sax_parse(text.begin(), text.end(), &sax);
  // Tested before ok, which is false here too: a depth stop records no position and would
  // otherwise be reported as invalid JSON at the end of the text.
  if (sax.too_deep()) return Error(who + " is nested too deeply.").coded(json_error::kTooDeep);
  if (!ok || value.is_discarded()) {
    // The parser counts the character it stopped on as read; the place names that character.
    const std::size_t at = sax.malformed_at() == std::string::npos || sax.malformed_at() == 0
                               ? text.size()
                               : sax.malformed_at() - 1;
    // In "[1,]" the parser stops on the fourth character, so at is 3 and the column 4.
    const TextPlace p = place_of(text, at);
    return Error(who + " is not valid JSON (line " + std::to_string(p.line) + ", column " +
                 std::to_string(p.column) + ").")
        .coded(json_error::kInvalid);
  }
  return value;
}

}  // namespace tw
