// Guide codes: "guide:state:<code>" and "guide:county:<code>".
#include <algorithm>

#include "tw/guide.hpp"

namespace tw::guide {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// True for an empty string, so callers check the length first.
bool all_digits(std::string_view s) { return std::all_of(s.begin(), s.end(), is_digit); }

// 4 or 5 digits (US county codes), or one of E, N, S, W and 8 digits (UK area codes).
bool is_county_code(std::string_view s) {
  if ((s.size() == 4 || s.size() == 5) && all_digits(s)) return true;
  // The size test comes first, so s[0] and substr(1) are within the text.
  return s.size() == 9 && std::string_view("ENSW").find(s[0]) != std::string_view::npos &&
         all_digits(s.substr(1));
}

}  // namespace

// Splits at exactly two colons and matches the first two parts case-sensitively. A state code is
// checked for length alone and upper-cased, so "guide:state:ca" gives "CA"; a county code must
// pass is_county_code() and is kept as written.
Result<Sku> parse_sku(std::string_view text) {
  auto refuse = [&] { return Error("unknown guide sku " + std::string(text)); };
  const auto first = text.find(':');
  if (first == std::string_view::npos) return refuse();
  const auto second = text.find(':', first + 1);
  if (second == std::string_view::npos) return refuse();
  if (text.find(':', second + 1) != std::string_view::npos)
    return refuse();  // more than three parts
  const std::string_view head = text.substr(0, first);
  const std::string_view kind = text.substr(first + 1, second - first - 1);
  const std::string_view code = text.substr(second + 1);
  if (head != "guide") return refuse();
  if (kind == "state") {
    if (code.size() != 2 && code.size() != 3) return refuse();
    std::string upper(code);
    // Only ASCII letters change, whatever the locale; other characters stay as they are.
    for (char& c : upper) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return Sku{Sku::Kind::State, std::move(upper)};
  }
  if (kind == "county" && is_county_code(code)) return Sku{Sku::Kind::County, std::string(code)};
  return refuse();
}

}  // namespace tw::guide
