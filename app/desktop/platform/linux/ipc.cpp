/*
 * Works on strings alone to decide four things: whether an address belongs to the application,
 * which command a request names, which bytes a range header asks for, and which program opens a
 * target. The functions share no state, so they may be called in any order. Input they cannot
 * accept gives false, nothing, or, for a range, the whole resource.
 */
#include "tw/platform/ipc.hpp"

#include <cctype>

#include "tw/text.hpp"

namespace tw::platform {

bool is_app_url(std::string_view url) {
  std::string_view origin = kAppOrigin;
  if (url.size() < origin.size() || url.substr(0, origin.size()) != origin) return false;
  // The origin must be followed by the end or a slash, otherwise a longer host that merely begins
  // with it would pass.
  return url.size() == origin.size() || url[origin.size()] == '/';
}

std::optional<std::string> ipc_command_name(std::string_view uri) {
  std::string_view origin = kIpcOrigin;
  if (uri.substr(0, origin.size()) != origin || uri.size() <= origin.size() + 1 ||
      uri[origin.size()] != '/') {
    return std::nullopt;
  }
  std::string_view path = uri.substr(origin.size() + 1);
  path = path.substr(0, path.find_first_of("?#"));
  if (path.empty() || path.find('/') != std::string_view::npos) return std::nullopt;
  // A name is spelled exactly: a stray "%" or an escaped "/" or NUL makes it no name.
  std::optional<std::string> name = percent_decode_strict(path);
  // The length 2 is spelled out because the literal contains a NUL, where a plain C string would
  // end.
  if (!name || name->find_first_of(std::string_view("/\0", 2)) != std::string::npos)
    return std::nullopt;
  return name;
}

RangeAnswer parse_range(std::string_view h, std::size_t size, ByteRange& out) {
  auto trim = [](std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    return v;
  };
  h = trim(h);
  if (h.substr(0, 6) != "bytes=") return RangeAnswer::Whole;
  std::string_view spec = trim(h.substr(6));
  if (spec.find(',') != std::string_view::npos) return RangeAnswer::Whole;
  auto dash = spec.find('-');
  if (dash == std::string_view::npos) return RangeAnswer::Whole;
  auto number = [](std::string_view v, std::size_t& n) {
    // Eighteen digits stay below 10^18, so the sum cannot overflow a 64-bit size.
    if (v.empty() || v.size() > 18) return false;
    n = 0;
    for (char c : v) {
      if (c < '0' || c > '9') return false;
      n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    return true;
  };
  std::string_view a = trim(spec.substr(0, dash)), b = trim(spec.substr(dash + 1));
  std::size_t first = 0, last = 0;
  if (a.empty()) {
    std::size_t suffix = 0;
    if (!number(b, suffix)) return RangeAnswer::Whole;
    if (suffix == 0 || size == 0) return RangeAnswer::Unsatisfiable;
    // For 2000 bytes "bytes=-500" gives 1500 to 1999; for 300 bytes it gives 0 to 299.
    first = suffix >= size ? 0 : size - suffix;
    last = size - 1;
  } else {
    if (!number(a, first)) return RangeAnswer::Whole;
    if (b.empty()) {
      // An empty resource must not compute size - 1, which would wrap; the check on first below
      // then refuses it.
      last = size == 0 ? 0 : size - 1;
    } else {
      if (!number(b, last) || last < first) return RangeAnswer::Whole;
      if (last >= size) last = size == 0 ? 0 : size - 1;
    }
    if (first >= size) return RangeAnswer::Unsatisfiable;
  }
  // Both ends are inclusive, and out is written only with Partial.
  out = ByteRange{first, last};
  return RangeAnswer::Partial;
}

std::vector<std::string> opener_argv(const std::string& target, bool have_gio) {
  if (have_gio) return {"gio", "open", target};
  return {"xdg-open", target};
}

}  // namespace tw::platform
