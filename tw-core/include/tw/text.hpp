// Small text helpers: hexadecimal digits, hex and percent escapes for addresses, headers and
// tokens, and reading, repairing, counting and trimming UTF-8 text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

// The value of one hexadecimal digit (either case), or -1 for any other character.
constexpr int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

inline constexpr std::string_view kLowerHexDigits = "0123456789abcdef";
inline constexpr std::string_view kUpperHexDigits = "0123456789ABCDEF";

// The bytes as lower-case hexadecimal, two digits a byte.
std::string hex_encode(std::string_view bytes);

// The text with every byte for which `escape(byte)` is true written as "%XX" (upper-case
// digits), the form addresses and headers use.
template <class Escape>
std::string percent_encode(std::string_view text, Escape escape) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (escape(c)) {
      out += '%';
      out += kUpperHexDigits[c >> 4];
      out += kUpperHexDigits[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

// The text with each "%XX" escape (two hexadecimal digits, either case) turned into its byte. A
// "%" that does not start such an escape stays as it is.
std::string percent_decode(std::string_view text);

// The same, for names that must be spelled exactly: a "%" that does not start an escape makes
// the whole text invalid (nullopt).
std::optional<std::string> percent_decode_strict(std::string_view text);

// The replacement character U+FFFD, which stands for bytes that are not a character.
inline constexpr char32_t kReplacement = 0xFFFD;
inline constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// One character read from UTF-8 text.
struct Utf8Char {
  char32_t code_point = kReplacement;  // U+FFFD when the bytes are not a character
  // Bytes read: the whole sequence, or (when not valid) the maximal prefix of one that cannot
  // be completed, which is always at least one byte.
  std::size_t size = 1;
  bool valid = false;
};

// Reads the character that starts at s[at] (at < s.size()). Well-formed sequences are those
// Unicode allows: no overlong forms, no surrogate halves, nothing above U+10FFFF. A lead byte with
// too few or wrong continuation bytes, a stray continuation byte and a byte that never occurs in
// UTF-8 are read as one invalid run each; a run stops before the first byte that cannot continue
// it, so that byte starts the next read.
Utf8Char read_utf8(std::string_view s, std::size_t at);

// Reads the character that ends just before s[end] (0 < end <= s.size()): valid only when a
// well-formed sequence ends exactly there; otherwise the one byte before `end`, invalid.
Utf8Char read_utf8_before(std::string_view s, std::size_t end);

// The bytes as UTF-8 text, each maximal invalid sequence replaced by one U+FFFD.
std::string utf8_lossy(std::string_view bytes);

// The number of characters in UTF-8 text: every byte that does not continue a sequence counts.
std::size_t char_count(std::string_view s);

// Whether a code point has the Unicode White_Space property.
bool is_white_space(char32_t c);

// The text without Unicode white space at either end. Bytes that are not UTF-8 (and overlong
// forms of a space) are not white space and stay.
std::string_view trim_white_space(std::string_view s);

}  // namespace tw
