/*
 * Builds SVG markup by appending to one string, with helpers that format numbers and escape text.
 * An element starts with open(), takes its attributes, and then ends with leaf() or goes on
 * through body(), its content and close(). The writer does not check this order or that the names
 * match, so callers must keep both.
 */
#include "tw/svg.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

namespace tw::svg {

namespace {

// Non-finite values have no decimal digits to round; write them the same way in both forms.
bool write_special(double v, std::string& out) {
  if (std::isnan(v)) {
    out += "NaN";
    return true;
  }
  if (std::isinf(v)) {
    out += v < 0 ? "-inf" : "inf";
    return true;
  }
  return false;
}

}  // namespace

// to_chars ignores the locale, so the decimal mark is a point. It rounds the exact binary value,
// with ties to even: 0.125 at 2 decimals gives "0.12".
std::string fixed(double v, int decimals) {
  std::string out;
  if (write_special(v, out)) return out;
  // A double below 2^1024 has at most 309 integer digits; the decimals add the rest.
  char buf[340 + 64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return out;  // decimals beyond the buffer; never asked for
  out.assign(buf, end);
  return out;
}

// Gives the fewest digits that read back as the same double, without an exponent, so 1e21 is
// written out in full.
std::string shortest(double v) {
  std::string out;
  if (write_special(v, out)) return out;
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (ec != std::errc()) return out;
  out.assign(buf, end);
  return out;
}

// Control characters are dropped, including tabs and line breaks. Quotes are not escaped, so the
// result suits element content rather than attribute values.
std::string esc(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 32 || c == 127) continue;
    // U+0080..U+009F arrive in UTF-8 as C2 80..C2 9F.
    if (c == 0xC2 && i + 1 < text.size()) {
      const unsigned char n = static_cast<unsigned char>(text[i + 1]);
      if (n >= 0x80 && n <= 0x9F) {
        ++i;
        continue;
      }
    }
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += static_cast<char>(c);
    }
  }
  return out;
}

Writer& Writer::open(std::string_view name) {
  out_ += '<';
  out_ += name;
  return *this;
}

// The value is written verbatim, so the caller must pass it already escaped and without double
// quotes.
Writer& Writer::attr(std::string_view name, std::string_view value) {
  out_ += ' ';
  out_ += name;
  out_ += "=\"";
  out_ += value;
  out_ += '"';
  return *this;
}

Writer& Writer::attr(std::string_view name, double v, int decimals) {
  return attr(name, fixed(v, decimals));
}

Writer& Writer::attr_short(std::string_view name, double v) { return attr(name, shortest(v)); }

Writer& Writer::leaf() {
  out_ += "/>";
  return *this;
}

Writer& Writer::body() {
  out_ += '>';
  return *this;
}

Writer& Writer::close(std::string_view name) {
  out_ += "</";
  out_ += name;
  out_ += '>';
  return *this;
}

Writer& Writer::raw(std::string_view text) {
  out_ += text;
  return *this;
}

Writer& Writer::text(std::string_view content) {
  out_ += esc(content);
  return *this;
}

// Leaves the root element open; the caller ends it with close("svg").
Writer& Writer::svg_open(std::string_view view_box, std::string_view width,
                         std::string_view height) {
  return open("svg")
      .attr("xmlns", kNamespace)
      .attr("viewBox", view_box)
      .attr("width", width)
      .attr("height", height)
      .body();
}

}  // namespace tw::svg
