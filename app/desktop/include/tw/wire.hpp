// Page requests and command replies as they cross HTTP-like transports (the window's ipc scheme
// and the headless server): one set of rules for both.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "tw/commands.hpp"
#include "tw/json_read.hpp"

namespace tw {

// The largest JSON argument text a command takes (the reader's limit for arguments): the biggest
// real arguments (a whole plan) are a few hundred kilobytes.
inline constexpr std::size_t kJsonArgsCap = kArgsJsonLimits.max_bytes;
// The largest raw body (save_bytes, encode_aac): a long recording or a big export.
inline constexpr std::size_t kRawBodyCap = std::size_t{512} << 20;

// The response header that carries a failed reply's error code; the body stays the text alone.
inline constexpr const char* kErrorCodeHeader = "x-tarnwick-error-code";

struct IpcAnswer {
  int status = 200;
  std::string content_type = "application/json";
  std::string body;
  std::string error_code;  // sent as kErrorCodeHeader when not empty
};

// JSON text of a value; invalid UTF-8 in strings is replaced.
std::string json_text(const Json& v);

// The table request for a page request: JSON arguments when the content type is
// application/json (or the body is empty and no type is given), otherwise the raw body with the
// lower-cased headers. A JSON body that read_json refuses under kArgsJsonLimits (not JSON, too
// large, too deep) fails with "invalid JSON arguments" (code invalid_args); failure_answer turns
// that into the 400 reply.
Result<Request> make_request(std::string name, std::string_view content_type,
                             const std::map<std::string, std::string>& headers, std::string body);

// 200 with the JSON value or the raw bytes, 400 with the error text as a JSON string and the
// error's code.
IpcAnswer answer_of(const Response& res);

// 400 with the error's display text as a JSON string and its code, as answer_of gives a failed
// command.
IpcAnswer failure_answer(const Error& e);

// 404 with "Command <name> not found", code not_found.
IpcAnswer not_found_answer(const std::string& name);

}  // namespace tw
