// Page requests and command replies as they cross HTTP-like transports (the window's ipc scheme
// and the headless server): one set of rules for both.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "tw/commands.hpp"

namespace tw {

struct IpcAnswer {
  int status = 200;
  std::string content_type = "application/json";
  std::string body;
};

// JSON text of a value; invalid UTF-8 in strings is replaced.
std::string json_text(const Json& v);

// Builds the table request: JSON arguments when the content type is application/json (or the
// body is empty and no type is given), otherwise the raw body with the lower-cased headers.
// A JSON body that does not parse is answered with 400 and "invalid JSON arguments".
std::optional<IpcAnswer> make_request(Request& out, std::string name, std::string_view content_type,
                                      const std::map<std::string, std::string>& headers,
                                      std::string body);

// 200 with the JSON value or the raw bytes, 400 with the error text as a JSON string.
IpcAnswer answer_of(const Response& res);

// 404 with "Command <name> not found".
IpcAnswer not_found_answer(const std::string& name);

}  // namespace tw
