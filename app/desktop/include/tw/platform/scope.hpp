// What the page may hand to the system opener: URL patterns and file path patterns of the
// window's permissions, checked natively before anything is started.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "tw/context.hpp"
#include "tw/error.hpp"

namespace tw::platform {

// Glob match: "*" matches any run of characters except "/", "**" any run including "/",
// "?" one character except "/". Everything else matches itself.
bool glob_match(std::string_view pattern, std::string_view text);

// A URL the opener may hand to the system: it must be well formed (a scheme of letters, digits,
// "+", "-", "."; no control characters or blanks), web URLs must have a host, and it must match
// one of the scope's URL patterns. The refusal names the URL.
Status check_url(const OpenerScope& scope, std::string_view url);

// A file the opener may open: an absolute path without NUL that resolves (symbolic links
// followed) to an existing regular file matching one of the scope's path patterns, where
// "$APPDATA" stands for the resolved application data directory. Answers the resolved path.
Result<std::filesystem::path> check_path(const OpenerScope& scope, std::string_view path,
                                         const std::filesystem::path& app_data);

// An item to reveal in its folder: an absolute path without NUL to an existing file or folder.
Result<std::filesystem::path> check_reveal(const OpenerScope& scope, std::string_view path);

}  // namespace tw::platform
