// The one wording of a failed typesetting run, shared by the bridge and the engine: callers and
// the page see "typesetting failed: <what>" whatever step failed, with the step's own text after.
#pragma once

#include <string>
#include <string_view>

#include "tw/error.hpp"

namespace tw {

inline Error typesetting_failed(std::string_view what) {
  return Error("typesetting failed: " + std::string(what));
}

// The same around an error of an inner step: the step's message and the context it gathered
// on the way out ("<context>: ...: <message>") become the detail.
inline Error typesetting_failed(const Error& cause) { return typesetting_failed(cause.chain()); }

}  // namespace tw
