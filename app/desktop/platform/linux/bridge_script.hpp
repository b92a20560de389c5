#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tw::platform {

// The script that defines window.__TARNWICK__ on the application's own pages (its contract is
// documented in the script's opening comment), with `api_base`, the service's address, as its
// `api` field and `gl_renderer`, when there is one, as its `glRenderer` field.
std::string bridge_script(std::string_view api_base,
                          const std::optional<std::string>& gl_renderer = std::nullopt);

}  // namespace tw::platform
