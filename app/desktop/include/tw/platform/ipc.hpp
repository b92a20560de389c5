// The page-to-native requests of the window (ipc://localhost/<command>) as command-table
// requests, and command replies as HTTP-like answers: the same rules as the headless server.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tw/commands.hpp"
#include "tw/wire.hpp"

namespace tw::platform {

// The page's own origin, and the address that loads the main window.
inline constexpr const char* kAppScheme = "tarnwick";
inline constexpr const char* kAppOrigin = "tarnwick://localhost";
inline constexpr const char* kIpcScheme = "ipc";
inline constexpr const char* kIpcOrigin = "ipc://localhost";
// Names under this prefix reach the shell's own services instead of the command table.
inline constexpr const char* kShellPrefix = "shell:";

using tw::IpcAnswer;
using tw::json_text;

// True for an address on the application's own origin ("tarnwick://localhost/...").
bool is_app_url(std::string_view url);

// The command name of an ipc address: the one path segment after the host, percent-decoded;
// nothing for another host, an empty name, or more than one segment.
std::optional<std::string> ipc_command_name(std::string_view uri);

using tw::answer_of;
using tw::failure_answer;
using tw::make_request;
using tw::not_found_answer;

// A "Range" request header against a body of `size` bytes: a single range "bytes=a-b",
// "bytes=a-" or "bytes=-n" is served as 206 with that slice (end inclusive); a range past the
// end is unsatisfiable (416); anything else (no header, other units, several ranges) is
// answered with the whole body.
struct ByteRange {
  std::size_t first = 0, last = 0;
};
enum class RangeAnswer { Whole, Partial, Unsatisfiable };
RangeAnswer parse_range(std::string_view header, std::size_t size, ByteRange& out);

// The argument list that hands a URL or file to the system, without a shell: `gio open` when
// gio is available, else `xdg-open`.
std::vector<std::string> opener_argv(const std::string& target, bool have_gio);

}  // namespace tw::platform
