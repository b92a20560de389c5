#include "tw/platform/ipc.hpp"

#include <cctype>

namespace tw::platform {

namespace {

std::string json_text(const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool is_app_url(std::string_view url) {
  std::string_view origin = kAppOrigin;
  if (url.size() < origin.size() || url.substr(0, origin.size()) != origin) return false;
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
  std::string name;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '%') {
      if (i + 2 >= path.size()) return std::nullopt;
      int hi = hex_value(path[i + 1]), lo = hex_value(path[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      char c = static_cast<char>(hi * 16 + lo);
      if (c == '/' || c == '\0') return std::nullopt;
      name += c;
      i += 2;
    } else {
      name += path[i];
    }
  }
  return name;
}

std::optional<IpcAnswer> make_request(Request& out, std::string name, std::string_view content_type,
                                      const std::map<std::string, std::string>& headers,
                                      std::string body) {
  out.name = std::move(name);
  out.headers.clear();
  for (const auto& [k, v] : headers) {
    std::string lk = k;
    for (auto& c : lk) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    out.headers[lk] = v;
  }
  std::string type(content_type);
  for (auto& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  bool json = type.rfind("application/json", 0) == 0 || (type.empty() && body.empty());
  if (json) {
    out.raw = false;
    out.args = Json::object();
    if (!body.empty()) {
      out.args = Json::parse(body, nullptr, false);
      if (out.args.is_discarded()) return IpcAnswer{400, "application/json", json_text("invalid JSON arguments")};
    }
  } else {
    out.raw = true;
    out.body = std::move(body);
  }
  return std::nullopt;
}

IpcAnswer answer_of(const Response& res) {
  if (!res.ok) return IpcAnswer{400, "application/json", json_text(res.error)};
  if (res.bytes) return IpcAnswer{200, "application/octet-stream", *res.bytes};
  return IpcAnswer{200, "application/json", json_text(res.value)};
}

IpcAnswer not_found_answer(const std::string& name) {
  return IpcAnswer{404, "application/json", json_text(not_found_text(name))};
}

std::vector<std::string> opener_argv(const std::string& target, bool have_gio) {
  if (have_gio) return {"gio", "open", target};
  return {"xdg-open", target};
}

}  // namespace tw::platform
