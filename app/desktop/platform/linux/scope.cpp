#include "tw/platform/scope.hpp"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace tw::platform {

namespace fs = std::filesystem;

bool glob_match(std::string_view p, std::string_view t) {
  // Iterative matcher with one back-tracking point per star kind; "**" may cross "/".
  std::size_t pi = 0, ti = 0;
  std::size_t star_p = std::string_view::npos, star_t = 0;
  bool star_deep = false;
  while (ti < t.size()) {
    if (pi < p.size() && p[pi] == '*') {
      star_deep = pi + 1 < p.size() && p[pi + 1] == '*';
      pi += star_deep ? 2 : 1;
      star_p = pi;
      star_t = ti;
      continue;
    }
    if (pi < p.size() && (p[pi] == t[ti] || (p[pi] == '?' && t[ti] != '/'))) {
      ++pi;
      ++ti;
      continue;
    }
    if (star_p != std::string_view::npos && (star_deep || t[star_t] != '/')) {
      pi = star_p;
      ti = ++star_t;
      continue;
    }
    return false;
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

namespace {

Error refused_url(std::string_view url) {
  return Error("Not allowed to open url " + std::string(url));
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The fields of a mailto: address a mail program may be handed. Others, such as "attach", make
// some mail programs add a local file to the message.
constexpr std::string_view kMailtoFields[] = {"subject", "body", "cc", "bcc"};

// Every field name in the query of a mailto: address is one of kMailtoFields (compared without
// regard to case; an escaped name is not decoded, so it matches none).
bool mailto_fields_allowed(std::string_view url) {
  auto q = url.find('?');
  if (q == std::string_view::npos) return true;
  std::string_view query = url.substr(q + 1);
  query = query.substr(0, query.find('#'));
  while (true) {
    auto amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    std::string name = lower(pair.substr(0, pair.find('=')));
    if (!name.empty() && std::find(std::begin(kMailtoFields), std::end(kMailtoFields), name) ==
                             std::end(kMailtoFields)) {
      return false;
    }
    if (amp == std::string_view::npos) return true;
    query.remove_prefix(amp + 1);
  }
}

}  // namespace

Status check_url(const OpenerScope& scope, std::string_view url) {
  if (url.empty()) return refused_url(url);
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return refused_url(url);
  }
  auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return refused_url(url);
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return refused_url(url);
  for (std::size_t i = 0; i < colon; ++i) {
    unsigned char c = url[i];
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return refused_url(url);
  }
  // The scheme is compared in lower case, the rest as given.
  std::string normal = lower(url.substr(0, colon)) + std::string(url.substr(colon));
  std::string scheme = lower(url.substr(0, colon));
  if (scheme == "http" || scheme == "https") {
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return refused_url(url);
    std::string_view authority = rest.substr(2);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    auto at = authority.rfind('@');
    std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    if (host.empty() || host[0] == ':') return refused_url(url);
  }
  if (scheme == "mailto" && !mailto_fields_allowed(url)) return refused_url(url);
  for (const auto& pattern : scope.urls) {
    // URL patterns treat "/" like any other character: "https://*" covers every path.
    std::string deep;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      if (pattern[i] == '*' && !(i + 1 < pattern.size() && pattern[i + 1] == '*') &&
          !(i > 0 && pattern[i - 1] == '*')) {
        deep += "**";
      } else {
        deep += pattern[i];
      }
    }
    if (glob_match(deep, normal)) return {};
  }
  return refused_url(url);
}

namespace {

Error refused_path(std::string_view path) {
  return Error("Not allowed to open path " + std::string(path));
}

bool plain_absolute(std::string_view path) {
  return !path.empty() && path[0] == '/' && path.find('\0') == std::string_view::npos;
}

}  // namespace

Result<fs::path> check_path(const OpenerScope& scope, std::string_view path,
                            const fs::path& app_data) {
  if (!plain_absolute(path)) return refused_path(path);
  std::error_code ec;
  fs::path real = fs::canonical(fs::path(std::string(path)), ec);
  if (ec) return refused_path(path);
  if (!fs::is_regular_file(real, ec) || ec) return refused_path(path);
  fs::path base = fs::weakly_canonical(app_data, ec);
  if (ec) return refused_path(path);
  std::string base_text = base.string();
  while (base_text.size() > 1 && base_text.back() == '/') base_text.pop_back();
  const std::string real_text = real.string();
  for (const auto& pattern : scope.paths) {
    // The data directory is a literal prefix: only the pattern's own rest is matched as a glob.
    const std::string var = "$APPDATA";
    if (pattern.rfind(var, 0) == 0) {
      if (real_text.size() > base_text.size() &&
          real_text.compare(0, base_text.size(), base_text) == 0 &&
          glob_match(pattern.substr(var.size()),
                     std::string_view(real_text).substr(base_text.size()))) {
        return real;
      }
    } else if (glob_match(pattern, real_text)) {
      return real;
    }
  }
  return refused_path(path);
}

Result<fs::path> check_reveal(const OpenerScope& scope, std::string_view path) {
  if (!scope.reveal || !plain_absolute(path))
    return Error("Not allowed to reveal " + std::string(path));
  std::error_code ec;
  fs::path real = fs::canonical(fs::path(std::string(path)), ec);
  if (ec) return Error("Not allowed to reveal " + std::string(path));
  return real;
}

}  // namespace tw::platform
