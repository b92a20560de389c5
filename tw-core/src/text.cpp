#include "tw/text.hpp"

namespace tw {

std::string hex_encode(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    out += kLowerHexDigits[c >> 4];
    out += kLowerHexDigits[c & 15];
  }
  return out;
}

namespace {

// Decodes the escapes; a "%" without two hexadecimal digits after it is kept when `lenient`,
// and makes the answer nullopt otherwise.
std::optional<std::string> decode_escapes(std::string_view text, bool lenient) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool escape = text[i] == '%' && i + 2 < text.size() && hex_digit(text[i + 1]) >= 0 &&
                        hex_digit(text[i + 2]) >= 0;
    if (escape) {
      out += static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2]));
      i += 2;
    } else if (text[i] == '%' && !lenient) {
      return std::nullopt;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string percent_decode(std::string_view text) { return *decode_escapes(text, true); }

std::optional<std::string> percent_decode_strict(std::string_view text) {
  return decode_escapes(text, false);
}

Utf8Char read_utf8(std::string_view s, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + at;
  const std::size_t n = s.size() - at;
  const unsigned char b = p[0];
  if (b < 0x80) return {b, 1, true};
  // The lead byte fixes the number of continuation bytes and the range of the first one; the
  // narrowed ranges after E0, ED, F0 and F4 are what rule out overlong forms, surrogate halves
  // and values above U+10FFFF without decoding first.
  std::size_t need = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  char32_t cp = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    need = 1;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    need = 2;
    cp = b & 0x0F;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    need = 3;
    cp = b & 0x07;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return {};  // a continuation byte, C0, C1 or F5..FF: never the start of a character
  }
  std::size_t i = 1;
  for (; i <= need && i < n; ++i) {
    const unsigned char c = p[i];
    if (c < (i == 1 ? lo : 0x80) || c > (i == 1 ? hi : 0xBF)) break;
    cp = (cp << 6) | (c & 0x3F);
  }
  if (i == need + 1) return {cp, i, true};
  return {kReplacement, i, false};
}

Utf8Char read_utf8_before(std::string_view s, std::size_t end) {
  // A sequence is at most four bytes: step back over up to three continuation bytes to its lead.
  std::size_t start = end - 1;
  while (start > 0 && end - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80)
    --start;
  const Utf8Char ch = read_utf8(s, start);
  if (ch.valid && start + ch.size == end) return ch;
  return {};
}

std::string utf8_lossy(std::string_view bytes) {
  // Plain ASCII, the common case, is copied as it is.
  std::size_t ascii = 0;
  while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
  if (ascii == bytes.size()) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const Utf8Char ch = read_utf8(bytes, at);
    if (ch.valid)
      out.append(bytes.substr(at, ch.size));
    else
      out += kReplacementUtf8;
    at += ch.size;
  }
  return out;
}

std::size_t char_count(std::string_view s) {
  std::size_t n = 0;
  for (const char ch : s) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
  return n;
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::string_view trim_white_space(std::string_view s) {
  // One pass forwards: the first and the end of the last character that is not white space.
  // An invalid run is never white space.
  std::size_t begin = s.size(), end = 0;
  for (std::size_t at = 0; at < s.size();) {
    const Utf8Char ch = read_utf8(s, at);
    if (!ch.valid || !is_white_space(ch.code_point)) {
      if (begin == s.size()) begin = at;
      end = at + ch.size;
    }
    at += ch.size;
  }
  if (begin >= end) return {};
  return s.substr(begin, end - begin);
}

}  // namespace tw
