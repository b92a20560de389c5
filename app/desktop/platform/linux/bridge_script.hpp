#pragma once

namespace tw::platform {

// Defines window.__TARNWICK__ on the application's own pages (its contract is documented in
// the script's opening comment).
extern const char* const kBridgeScript;

}  // namespace tw::platform
