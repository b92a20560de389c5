/*
 * Translates between the wire and the command types: make_request builds a Request from a name,
 * headers and body, and the answer functions turn a Response or an Error into a status, content
 * type and body.
 */
#include "tw/wire.hpp"

#include <cctype>

namespace tw {

std::string json_text(const Json& v) {
  // Invalid UTF-8 is replaced instead of making dump throw, so a text with stray bytes can still
  // be sent.
  return v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Result<Request> make_request(std::string name, std::string_view content_type,
                             const std::map<std::string, std::string>& headers, std::string body) {
  Request out;
  out.name = std::move(name);
  for (const auto& [k, v] : headers) {
    std::string lk = k;
    for (auto& c : lk) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Names differing only in case share one key, and the last in map order wins: "x-a" overrides
    // "X-A".
    out.headers[lk] = v;
  }
  std::string type(content_type);
  for (auto& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The prefix test lets "application/json; charset=utf-8" through. A missing type means JSON only
  // when the body is empty too.
  bool json = type.rfind("application/json", 0) == 0 || (type.empty() && body.empty());
  if (json) {
    out.raw = false;
    out.args = Json::object();
    if (!body.empty()) {
      Error invalid = Error("invalid JSON arguments").coded(error_code::kInvalidArgs);
      auto args = read_json(body, kArgsJsonLimits, "The arguments");
      if (!args) return invalid;
      out.args = std::move(*args);
    }
  } else {
    out.raw = true;
    out.body = std::move(body);
  }
  return out;
}

IpcAnswer failure_answer(const Error& e) {
  return IpcAnswer{400, "application/json", json_text(e.message()), e.code()};
}

IpcAnswer answer_of(const Response& res) {
  if (!res.ok) return failure_answer(Error(res.error).coded(res.code));
  if (res.bytes) return IpcAnswer{200, "application/octet-stream", *res.bytes, {}};
  if (res.text) return IpcAnswer{200, "application/json", *res.text, {}};
  return IpcAnswer{200, "application/json", json_text(res.value), {}};
}

IpcAnswer not_found_answer(const std::string& name) {
  return IpcAnswer{404, "application/json", json_text(not_found_text(name)), error_code::kNotFound};
}

}  // namespace tw
