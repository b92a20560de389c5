// The text of the guide document: compact JSON whose floats keep their kind.
#include <charconv>
#include <cmath>

#include "tw/guide.hpp"

namespace tw::guide {

namespace {

void write_float(std::string& out, double v) {
  if (!std::isfinite(v)) {  // JSON has no such number; row objects never hold one
    out += "null";
    return;
  }
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;  // shortest round-trip form
  const std::string_view text(buf, static_cast<std::size_t>(end - buf));
  out += text;
  // A REAL reads back as a float in the templates only when it shows a point or an exponent.
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void write(std::string& out, const Json& v) {
  switch (v.type()) {
    case Json::value_t::object: {
      // nlohmann's objects are std::map: keys iterate in byte-wise order.
      out += '{';
      bool first = true;
      for (const auto& [key, item] : v.items()) {
        if (!first) out += ',';
        first = false;
        out += Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
        out += ':';
        write(out, item);
      }
      out += '}';
      return;
    }
    case Json::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& item : v) {
        if (!first) out += ',';
        first = false;
        write(out, item);
      }
      out += ']';
      return;
    }
    case Json::value_t::number_float:
      write_float(out, v.get<double>());
      return;
    case Json::value_t::string:
      out += v.dump(-1, ' ', false, Json::error_handler_t::replace);
      return;
    default:  // null, booleans, integers
      out += v.dump();
      return;
  }
}

}  // namespace

std::string document_text(const Json& doc) {
  std::string out;
  write(out, doc);
  return out;
}

}  // namespace tw::guide
