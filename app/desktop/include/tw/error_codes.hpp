// The codes a failed command's reply carries for the failures the page tells apart. They are part
// of the reply convention: a reply's text may be reworded, its code may not.
#pragma once

namespace tw::error_code {

// A pack command while no data pack is open; the page shows its no-pack state.
inline constexpr const char* kNoPack = "no_pack";
// A command or service name nobody registered.
inline constexpr const char* kNotFound = "not_found";
// Arguments missing, of the wrong type, or not JSON; the command did not run.
inline constexpr const char* kInvalidArgs = "invalid_args";
// A download from the service got no answer (name lookup, connection, time-out, a transfer cut
// short) or a server-side failure (5xx); the page words it as the service out of reach.
inline constexpr const char* kUnreachable = "unreachable";

}  // namespace tw::error_code
