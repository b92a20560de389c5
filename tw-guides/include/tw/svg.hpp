// A small SVG text writer shared by every drawing: elements are appended to one string with no
// separators between them, attributes in the order the caller writes them, numbers either with a
// fixed count of decimals or in their shortest exact form.
#pragma once

#include <string>
#include <string_view>

namespace tw::svg {

inline constexpr std::string_view kNamespace = "http://www.w3.org/2000/svg";

// Fixed notation with `decimals` digits after the point, correctly rounded from the exact binary
// value (exact ties go to the even digit); a negative value that rounds to zero keeps its sign
// ("-0.0"). Zero decimals writes a whole number without a point.
std::string fixed(double v, int decimals);

// The shortest decimal text that reads back as the same double, never with an exponent
// (696, 11.5, 340.3448275862069, 0.0000001).
std::string shortest(double v);

// Text for element content: drops control characters (below 32 and 127..159) and escapes
// "&", "<" and ">". Quotation marks are kept as they are.
std::string esc(std::string_view text);

// Appends elements to a string. Usage:
//   Writer w; w.open("path").attr("d", d).attr("stroke-width", 0.9, 2).leaf();
class Writer {
 public:
  Writer() = default;
  explicit Writer(std::string initial) : out_(std::move(initial)) {}

  // "<name"
  Writer& open(std::string_view name);
  // ' name="value"' with the value written as given.
  Writer& attr(std::string_view name, std::string_view value);
  Writer& attr(std::string_view name, const char* value) {
    return attr(name, std::string_view(value));
  }
  Writer& attr(std::string_view name, const std::string& value) {
    return attr(name, std::string_view(value));
  }
  // ' name="v"' in fixed notation with `decimals` digits.
  Writer& attr(std::string_view name, double v, int decimals);
  // ' name="v"' in shortest form.
  Writer& attr_short(std::string_view name, double v);
  // "/>" closing a leaf element.
  Writer& leaf();
  // ">" ending an opening tag that will hold content.
  Writer& body();
  // "</name>"
  Writer& close(std::string_view name);
  // Anything else, appended as it stands.
  Writer& raw(std::string_view text);
  // Escaped element content.
  Writer& text(std::string_view content);

  // The opening `svg` element: namespace, viewBox, width and height in that order.
  Writer& svg_open(std::string_view view_box, std::string_view width, std::string_view height);

  const std::string& str() const& { return out_; }
  std::string str() && { return std::move(out_); }
  std::string& buffer() { return out_; }

 private:
  std::string out_;
};

}  // namespace tw::svg
